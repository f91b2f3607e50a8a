// A game fixture for one sample minigame as the data has it: its layout, the demo and
// minigame models and the sounds it names, started under the scene root and run until it
// works. The pick ray is aimed straight into the view at a point or at a part's centre, as
// the pointer would be; a click is one frame with the left button down and one with it up.
#pragma once

#include <string>
#include <vector>

#include "../GameTestSupport.h"
#include "minigames/MinigameSupport.h"
#include "minigames/cMinigame.h"
#include "support/DemoContent.h"

class SampleMinigame : public GameFixture {
 protected:
  // The layout of that name from the data, with the wave files of those sounds.
  void UseLayout(const std::string& name, const std::vector<std::string>& sounds) {
    UseLayoutText(name, ReadFileText(std::string(VELMORA_SOURCE_DIR) + "/data/game_pack/scenes/" + name + ".resource"));
    for (const std::string& sound : sounds) {
      WriteFileText(mWork.File("game_pack/" + sound + ".wav"),
                    ReadFileText(std::string(VELMORA_SOURCE_DIR) + "/data/audio_pack/" + sound + ".wav"));
    }
  }
  // A layout of that name as given (a changed copy of the sample's).
  void UseLayoutText(const std::string& name, const std::string& text) {
    WriteFileText(mWork.File("game_pack/models/demo.gscene"), DemoGSceneBytes());
    WriteFileText(mWork.File("game_pack/models/mg.gscene"), MinigameGSceneBytes());
    WriteFileText(mWork.File("game_pack/" + name + ".resource"), text);
    AddScene("games_panel", "<object name=\"note\" marker=\"*\"/>");
    AddScene("form", "<object name=\"part\"/>");
  }
  // The game on a fresh profile and the minigame started with the root as its parent,
  // shown and (unless it was refused) working.
  cMinigame* Start(const std::string& name) {
    CreateProfile(u"Tester");
    StartGame({"-form", "form"});
    game->StartMinigame(nullptr, name);
    cMinigame* minigame = cMinigame::GetRunning();
    if (minigame) Frames(0.6f);
    return minigame;
  }
  void Frames(float seconds, float dt = 0.1f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) Frame(dt);
  }
  void AimAt(float x, float y) {
    cSegment& ray = cGameScene::Instance()->GetPickRay();
    ray.origin = cVector3(x, y, -1799);
    ray.vector = cVector3(0, 0, 2000);
  }
  // The centre of the part's world bounds, shown or not.
  void AimAt(cGameObject* part) {
    ASSERT_NE(part, nullptr);
    const cBox& bounds = part->GetWorldBounds();
    AimAt((bounds.min.x + bounds.max.x) * 0.5f, (bounds.min.y + bounds.max.y) * 0.5f);
  }
  void Click() {
    platform::InjectMouseButton(0, true);
    Frame();
    platform::InjectMouseButton(0, false);
    Frame();
  }
  void ClickOn(cGameObject* part) {
    AimAt(part);
    Click();
  }
};
