// The minigames whose pieces are poses (books, ribbons, clay, crab) in a game fixture: a
// layout (the sample one or a test's own) started under the scene root until it works,
// the scene's pick ray aimed at a part, clicks of one frame down and one up, and the
// effect sounds counted by name (voices stay in the group while no device pulls them).
#pragma once

#include <string>
#include <vector>

#include "../GameTestSupport.h"
#include "minigames/cMinigame.h"
#include "sound/source/dsound/cSoundVoice.h"
#include "support/DemoContent.h"

class PoseMinigameFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    WriteFileText(mWork.File("game_pack/models/demo.gscene"), DemoGSceneBytes());
    WriteFileText(mWork.File("game_pack/models/mg.gscene"), MinigameGSceneBytes());
    AddScene("form", "<object name=\"part\"/>");
    AddScene("games_panel", "<object name=\"note\" marker=\"*\"/>");
  }

  // The sample layout of that name and its sounds into the pack.
  void UseSample(const std::string& name, const std::vector<std::string>& sounds) {
    WriteFileText(mWork.File("game_pack/" + name + ".resource"),
                  ReadFileText(VELMORA_SOURCE_DIR "/data/game_pack/scenes/" + name + ".resource"));
    for (const std::string& sound : sounds)
      WriteFileText(mWork.File("game_pack/" + sound + ".wav"),
                    ReadFileText(VELMORA_SOURCE_DIR "/data/audio_pack/" + sound + ".wav"));
  }

  // The game, then the minigame of that name until it works (null when it was refused).
  template <typename Minigame>
  Minigame* Start(const std::string& name) {
    CreateProfile(u"Tester");
    StartGame({"-form", "form"});
    game->StartMinigame(nullptr, name);
    auto* minigame = dynamic_cast<Minigame*>(cMinigame::GetRunning());
    for (int i = 0; minigame && i < 20 && minigame->GetState() != cPopupWindow::kWorking; ++i) Frame();
    return minigame;
  }

  // The pick ray straight down the view axis through that point of the screen.
  static void AimAt(float x, float y) {
    cSegment& ray = cGameScene::Instance()->GetPickRay();
    ray.origin = cVector3(x, y, -1700);
    ray.vector = cVector3(0, 0, 1900);
  }
  // Through the middle of the object's bounds.
  static void AimAt(cGameObject* object) {
    const cBox& bounds = object->GetWorldBounds();
    AimAt((bounds.min.x + bounds.max.x) * 0.5f, (bounds.min.y + bounds.max.y) * 0.5f);
  }
  void Press() {
    platform::InjectMouseButton(0, true);
    Frame();
  }
  void Release() {
    platform::InjectMouseButton(0, false);
    Frame();
  }
  void Click() {
    Press();
    Release();
  }
  void ClickOn(cGameObject* object) {
    AimAt(object);
    Click();
  }
  // Frames until nothing of the minigame moves (at most two seconds).
  void Settle() {
    for (int i = 0; i < 20 && cMinigame::GetRunning()->GetAnimationController().IsAnyPlaying(); ++i) Frame();
  }

  // Voices of that sound started on the effects group so far.
  static int Plays(const char* sound) {
    cSoundPtr resource;
    resource.SetByName(sound);
    int count = 0;
    for (const cSoundVoice* voice : cSnd::Instance()->GetEffects().GetVoices())
      count += resource && voice->GetResource() == resource.Get() ? 1 : 0;
    return count;
  }
};
