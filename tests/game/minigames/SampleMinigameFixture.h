// A game fixture with one sample minigame of data/: its layout and the models it draws
// from, started from the scene root, with the scene's pick ray and the left button in the
// test's hand. For the edges of one minigame's rules, faster than a program session.
#pragma once

#include <string>

#include "../GameTestSupport.h"
#include "game_scene/source/object/ControlInput.h"
#include "minigames/MinigameSupport.h"
#include "minigames/cMinigame.h"
#include "support/DemoContent.h"

class SampleMinigame : public GameFixture {
 protected:
  // Starts the minigame of that registration name (its sample layout, or the text given)
  // and runs frames until it works.
  cMinigame* StartWorking(const std::string& name, const std::string& layout = "") {
    Launch(name, layout);
    cMinigame* minigame = cMinigame::GetRunning();
    EXPECT_NE(minigame, nullptr) << LogText();
    for (int i = 0; minigame && i < 20 && minigame->GetState() != cPopupWindow::kWorking; ++i) Frame(0.05f);
    return minigame;
  }
  // Writes the content and starts it: a refused one leaves nothing running.
  void Launch(const std::string& name, const std::string& layout) {
    WriteFileText(mWork.File("game_pack/models/demo.gscene"), DemoGSceneBytes());
    WriteFileText(mWork.File("game_pack/models/mg.gscene"), MinigameGSceneBytes());
    WriteFileText(mWork.File("game_pack/" + name + ".resource"),
                  layout.empty() ? ReadFileText(VELMORA_SOURCE_DIR "/data/game_pack/scenes/" + name + ".resource")
                                 : layout);
    AddScene("form", "<object name=\"part\"/>");
    AddScene("games_panel", "<object name=\"note\" marker=\"*\"/>");
    CreateProfile(u"Tester");
    StartGame({"-form", "form"});
    game->StartMinigame(nullptr, name);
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
};
