// A minigame of the sample data built in a game fixture: its layout from data/ with the
// demo model, started on the bonus road (under the scene root) and run until it works;
// the pick ray aimed by hand and the left button pressed through the platform's input.
// No device: nothing is drawn.
#pragma once

#include <string>

#include "../GameTestSupport.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/MinigameSupport.h"
#include "minigames/cMinigame.h"
#include "support/DemoContent.h"

class SampleMinigameFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // No viewport left by an earlier test: the pick ray is the test's own, not the
    // default camera's from the mouse.
    StoredViewport() = platform::Viewport{};
  }
  // The sample layout of that name, built by the factory.
  void UseSample(const std::string& name, cGame::cMinigameFactory factory) {
    WriteFileText(mWork.File("game_pack/models/demo.gscene"), DemoGSceneBytes());
    WriteFileText(mWork.File("game_pack/" + name + ".resource"),
                  ReadFileText(VELMORA_SOURCE_DIR "/data/game_pack/scenes/" + name + ".resource"));
    minigames.push_back({name, factory});
  }
  // Started and worked up to working; null when it was refused.
  template <typename T>
  T* StartWorking(const std::string& name) {
    CreateProfile(u"Tester");
    AddScene("form", "<object name=\"part\"/>");
    StartGame({"-form", "form"});
    game->StartMinigame(nullptr, name);
    if (!cMinigame::GetRunning()) return nullptr;
    for (int i = 0; i < 6; ++i) Frame(0.1f);
    EXPECT_EQ(cMinigame::GetRunning()->GetState(), cPopupWindow::kWorking);
    return dynamic_cast<T*>(cMinigame::GetRunning());
  }
  static void Aim(float x, float y) {
    cSegment& ray = cGameScene::Instance()->GetPickRay();
    ray.origin = cVector3(x, y, -1000);
    ray.vector = cVector3(0, 0, 2000);
  }
  static void Aim(const cGameObject* object) {
    const cVector3 at = WorldPosition(object);
    Aim(at.x, at.y);
  }
  // Down for a frame, up for a frame; the next press comes after the double-click time.
  void LeftClick() {
    Press(0.1f);
    Release(0.3f);
  }
  void Press(float dt = 0.1f) {
    platform::InjectMouseButton(0, true);
    Frame(dt);
  }
  void Release(float dt = 0.1f) {
    platform::InjectMouseButton(0, false);
    Frame(dt);
  }
};
