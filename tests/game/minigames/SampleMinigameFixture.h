// A game fixture with one sample minigame of data/: its layout and the models it draws
// from, started from the scene root, with the scene's pick ray and the left button in the
// test's hand. For the edges of one minigame's rules, faster than a program session.
#pragma once

#include <string>
#include <vector>

#include "../GameTestSupport.h"
#include "game_scene/source/object/ControlInput.h"
#include "minigames/MinigameSupport.h"
#include "minigames/cMinigame.h"
#include "sound/source/dsound/cSoundResource.h"
#include "sound/source/dsound/cSoundVoice.h"
#include "support/DemoContent.h"

class SampleMinigame : public GameFixture {
 protected:
  // Starts the minigame of that registration name, with the sounds of data/ it names, on
  // its sample layout or on the test's own objects; none runs when it was refused.
  cMinigame* Start(const std::string& name, const std::vector<std::string>& sounds = {},
                   const std::string& objects = "") {
    WriteFileText(mWork.File("game_pack/models/demo.gscene"), DemoGSceneBytes());
    WriteFileText(mWork.File("game_pack/models/mg.gscene"), MinigameGSceneBytes());
    for (const std::string& sound : sounds)
      WriteFileText(mWork.File("game_pack/" + sound + ".wav"),
                    ReadFileText(VELMORA_SOURCE_DIR "/data/audio_pack/" + sound + ".wav"));
    if (objects.empty())
      WriteFileText(mWork.File("game_pack/" + name + ".resource"),
                    ReadFileText(VELMORA_SOURCE_DIR "/data/game_pack/scenes/" + name + ".resource"));
    else
      AddScene(name, objects);
    AddScene("form", "<object name=\"part\"/>");
    AddScene("games_panel", panelObjects);
    CreateProfile(u"Tester");
    StartGame({"-form", "form"});
    if (bonusGame)
      game->StartBonusMinigame(name);
    else
      game->StartMinigame(nullptr, name);
    return cMinigame::GetRunning();
  }
  // The objects of a sample layout of data/ (the inside of its resource), for a test to
  // change before it starts the minigame on them.
  static std::string SampleObjects(const std::string& name) {
    const std::string layout = ReadFileText(VELMORA_SOURCE_DIR "/data/game_pack/scenes/" + name + ".resource");
    const std::size_t first = layout.find('>', layout.find("<resource ")) + 1;
    return layout.substr(first, layout.rfind("</resource>") - first);
  }
  // Starts it on the objects and expects it refused: the part named once in the log,
  // nothing running, the game not modal, no minigame name left in the record.
  void ExpectRefused(const std::string& name, const std::string& objects, const std::string& lacks) {
    EXPECT_EQ(Start(name, {}, objects), nullptr);
    EXPECT_EQ(game->GetCurrentMinigame(), nullptr);
    EXPECT_EQ(Record()->mCurrentMinigame, "");
    EXPECT_TRUE(cGameScene::Instance()->GetModalStack().empty()) << "a levelled one went modal";
    EXPECT_EQ(RootChild(name.c_str()), nullptr);
    const std::string line = "Minigame '" + name + "' lacks '" + lacks + "'";
    EXPECT_EQ(CountOf(LogText(), line), 1) << LogText();
  }
  // Starts it and runs frames until it works.
  cMinigame* StartWorking(const std::string& name, const std::vector<std::string>& sounds = {},
                          const std::string& objects = "") {
    cMinigame* minigame = Start(name, sounds, objects);
    EXPECT_NE(minigame, nullptr) << LogText();
    for (int i = 0; minigame && i < 20 && minigame->GetState() != cPopupWindow::kWorking; ++i) Frame(0.05f);
    return minigame;
  }
  // The pointer at that point of the scene (x and y; the ray looks along +z).
  static void PointAt(float x, float y) {
    cSegment& ray = cGameScene::Instance()->GetPickRay();
    ray.origin = cVector3(x, y, -1000);
    ray.vector = cVector3(0, 0, 2000);
  }
  static void PointAt(cGameObject* object) {
    const cVector3 at = WorldPosition(object);
    PointAt(at.x, at.y);
  }
  // The left button down (or up) for the next frame.
  void Press(float dt = 0.02f) {
    platform::InjectMouseButton(0, true);
    Frame(dt);
  }
  void Release(float dt = 0.02f) {
    platform::InjectMouseButton(0, false);
    Frame(dt);
  }
  void Click(float dt = 0.02f) {
    Press(dt);
    Release(dt);
  }
  void ClickOn(cGameObject* object, float dt = 0.02f) {
    ASSERT_NE(object, nullptr);
    PointAt(object);
    Click(dt);
  }
  // The effect of that name plays now.
  static bool Playing(const char* sound) {
    cSoundPtr handle;
    handle.SetByName(sound);
    return handle && cSnd::Instance()->GetEffects().IsPlaying(handle.Get());
  }
  // Voices of that effect started so far: they stay in the group while no device pulls
  // them, so a count tells how often it sounded.
  static int EffectPlays(const char* sound) {
    cSoundPtr handle;
    handle.SetByName(sound);
    int count = 0;
    for (const cSoundVoice* voice : cSnd::Instance()->GetEffects().GetVoices())
      count += handle && voice->GetResource() == handle.Get() ? 1 : 0;
    return count;
  }
  void Frames(float seconds, float dt = 0.05f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) Frame(dt);
  }

  // The game panel's layout; a test that needs more of the panel (its exit) sets it
  // before Start.
  std::string panelObjects = "<object name=\"note\" marker=\"*\"/>";
  // Started as the extras' bonus page starts it: on a record of its own, whose best levels
  // the player's record takes when it ends.
  bool bonusGame = false;
};
