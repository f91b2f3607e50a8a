// A game fixture for the card edges of one built minigame: its sample layout from
// data/game_pack/scenes (or a test's own), the demo and minigame models made here, the
// sounds it names from data/audio_pack, started on the bonus road (under the scene root)
// and worked frame by frame; clicks go down the scene's pick ray through a part's centre.
#pragma once

#include <string>
#include <vector>

#include "../GameTestSupport.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "minigames/cMinigame.h"
#include "sound/source/dsound/cSoundResource.h"
#include "support/DemoContent.h"

class MinigameFixture : public GameFixture {
 protected:
  // A program session earlier in the process leaves its viewport behind, and with one the
  // camera would aim the pick ray at the mouse every frame instead of where a test aims it.
  void SetUp() override {
    GameFixture::SetUp();
    mViewport = StoredViewport();
    StoredViewport() = platform::Viewport{};
  }
  void TearDown() override {
    GameFixture::TearDown();
    StoredViewport() = mViewport;
  }
  // The layout of that name from the sample data unless the test gives its objects.
  void Start(const std::string& name, const std::vector<std::string>& sounds = {}, const std::string& objects = "") {
    WriteFileText(mWork.File("game_pack/models/demo.gscene"), DemoGSceneBytes());
    WriteFileText(mWork.File("game_pack/models/mg.gscene"), MinigameGSceneBytes());
    for (const std::string& sound : sounds)
      WriteFileText(mWork.File("game_pack/" + sound + ".wav"),
                    ReadFileText(std::string(VELMORA_SOURCE_DIR) + "/data/audio_pack/" + sound + ".wav"));
    if (objects.empty())
      WriteFileText(mWork.File("game_pack/" + name + ".resource"),
                    ReadFileText(std::string(VELMORA_SOURCE_DIR) + "/data/game_pack/scenes/" + name + ".resource"));
    else
      AddScene(name, objects);
    AddScene("form", "<object name=\"part\"/>");
    AddScene("games_panel", "<object name=\"note\" marker=\"*\"/><object name=\"hint\" marker=\"*\"/>");
    CreateProfile(u"Tester");
    StartGame({"-form", "form"});
    game->StartMinigame(nullptr, name);
  }
  // Started, then frames until it works.
  template <typename Minigame>
  Minigame* Working(const std::string& name, const std::vector<std::string>& sounds = {}) {
    Start(name, sounds);
    auto* minigame = dynamic_cast<Minigame*>(cMinigame::GetRunning());
    if (!minigame) return nullptr;
    Frames(0.6f);
    EXPECT_EQ(minigame->GetState(), cPopupWindow::kWorking);
    return minigame;
  }
  void Frames(float seconds, float dt = 0.1f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) Frame(dt);
  }
  // The pick ray straight down the view axis through the part's bounds centre (its
  // origin when it has no bounds).
  void AimAt(cGameObject* part) {
    const cBox& bounds = part->GetWorldBounds();
    const cMatrix& world = part->GetWorldMatrix();
    const float x = bounds.IsEmpty() ? world.m[3][0] : (bounds.min.x + bounds.max.x) / 2;
    const float y = bounds.IsEmpty() ? world.m[3][1] : (bounds.min.y + bounds.max.y) / 2;
    AimAtPoint(x, y);
  }
  void AimAtPoint(float x, float y) {
    cSegment& ray = cGameScene::Instance()->GetPickRay();
    ray.origin = cVector3(x, y, -1790);
    ray.vector = cVector3(0, 0, 3000);
  }
  // The left button down for one frame, up the next.
  void LeftClick() {
    platform::InjectMouseButton(0, true);
    Frame();
    platform::InjectMouseButton(0, false);
    Frame();
  }
  void Click(cGameObject* part) {
    ASSERT_NE(part, nullptr);
    AimAt(part);
    LeftClick();
  }
  bool Playing(const char* sound) {
    cSoundPtr handle;
    handle.SetByName(sound);
    return handle && cSnd::Instance()->GetEffects().IsPlaying(handle.Get());
  }

 private:
  platform::Viewport mViewport{};
};
