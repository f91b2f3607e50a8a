// A sample minigame of the data folder in a game fixture: its layout taken from data/
// (or changed on the way in), the models it draws on, a small game panel, a profile; the
// minigame starts on the bonus road (under the scene root). Clicks aim the scene's pick
// ray straight at an object's origin, one frame with the button down, one with it up.
#pragma once

#include <string>

#include "../GameTestSupport.h"
#include "minigames/MinigameSupport.h"
#include "minigames/cMinigame.h"
#include "support/DemoContent.h"

class SampleMinigame : public GameFixture {
 public:
  static std::string SampleLayout(const std::string& name) {
    return ReadFileText(VELMORA_SOURCE_DIR "/data/game_pack/scenes/" + name + ".resource");
  }

 protected:
  void SetUp() override {
    GameFixture::SetUp();
    WriteFileText(mWork.File("game_pack/models/demo.gscene"), DemoGSceneBytes());
    WriteFileText(mWork.File("game_pack/models/mg.gscene"), MinigameGSceneBytes());
    AddScene("form", "<object name=\"part\"/>");
    AddScene("games_panel", "<object name=\"note\" marker=\"*\"/>");
  }
  // The sample layout of that name, as it is or as the test changed it.
  void UseLayout(const std::string& name) { UseLayout(name, SampleLayout(name)); }
  void UseLayout(const std::string& name, const std::string& text) {
    WriteFileText(mWork.File("game_pack/" + name + ".resource"), text);
  }
  void Begin() {
    CreateProfile(u"Tester");
    StartGame({"-form", "form"});
  }
  // Started (Show included); none when it was refused or is of another class.
  template <typename Minigame>
  Minigame* Start(const char* name) {
    game->StartMinigame(nullptr, name);
    return dynamic_cast<Minigame*>(cMinigame::GetRunning());
  }
  // Started, then frames until the game panel shown with it has appeared and passes on
  // the clicks.
  template <typename Minigame>
  Minigame* StartWorking(const char* name) {
    Minigame* minigame = Start<Minigame>(name);
    Frames(0.6f);
    return minigame;
  }
  void Frames(float seconds, float dt = 0.1f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) Frame(dt);
  }
  void AimAt(cGameObject* object) {
    const cVector3 at = WorldPosition(object);
    cSegment& ray = cGameScene::Instance()->GetPickRay();
    ray.origin = cVector3(at.x, at.y, -1500);
    ray.vector = cVector3(0, 0, 3000);
  }
  void ClickOn(cGameObject* object) {
    AimAt(object);
    platform::InjectMouseButton(0, true);
    Frame();
    platform::InjectMouseButton(0, false);
    Frame();
  }
};

