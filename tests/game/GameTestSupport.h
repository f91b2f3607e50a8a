// A game object over a work folder of its own: the content pack "game_pack" that a test
// writes (scenes, scripts, texts), the profiles under a temporary application-data root,
// input through the platform's test switches, one frame at a time.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "basic/source/win32/Folders.h"
#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cThread.h"
#include "game_scene/source/cSceneLoaderBase.h"
#include "basic/source/win32/cService.h"
#include "basic/source/win32/cWin32Input.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/cMessageBox.h"
#include "game_scene/source/cProfileManager.h"
#include "graphics/source/scene/cGSceneResource.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "script/source/cScriptServer.h"
#include "sound/source/dsound/cSnd.h"
#include "sources/cDiaryButton.h"
#include "sources/cGame.h"
#include "sources/cGameLocation.h"
#include "sources/cGameProfile.h"
#include "sources/cLoadingScreen.h"
#include "support/GSceneWriter.h"
#include "support/HangBound.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

// A gscene of one still motion with the named clips (0.5 s each): for parts whose
// animations only need to play and end.
inline std::string ClipsGScene(const std::string& motionName, const std::vector<std::string>& clips) {
  GSceneWriter w;
  GSceneMotion motion{};
  motion.name = w.Name(motionName);
  motion.keyTimes = w.AddKeyTimes({0.0f, 1.0f});
  motion.scaleKeys = w.AddVec3s({{0, 0, 0}, {0, 0, 0}});
  motion.rotationKeys = {0, 0};
  motion.translationKeys = w.AddVec3s({{0, 0, 0}, {0, 0, 0}});
  motion.colorKeys = w.AddVec4s({{1, 1, 1, 1}, {1, 1, 1, 1}});
  motion.clips.first = w.Count(kGSceneClips);
  for (const std::string& clip : clips) w.Add(kGSceneClips, GSceneClip{w.Name(clip), 0, 1, 0.5f, 0});
  motion.clips.end = w.Count(kGSceneClips);
  w.Add(kGSceneMotions, motion);
  return w.Bytes();
}

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (cGameScene::IsCreated()) delete cGameScene::Peek();
    DestroyServices();
    platform::ResetInputForTests();
    platform::SetTestFocus(1);
    platform::SetAudioMode(platform::AudioMode::PullOnly);
    mLog = std::make_unique<LogCapture>();
    mPreviousAppData = GetAppDataPath();
    CreateDirectoryRecursive(mWork.File("appdata/"));
    SetAppDataPath(mWork.File("appdata") + "/");
    CreateDirectoryRecursive(mWork.File("game_pack/models/"));
    WriteFileText(mWork.File("game_pack/models/samples.gscene"), SampleGSceneBytes());
    PushCurrentFolder(mWork.Path());
    // The message boxes and the loading screen, as plain parts.
    const std::string texts = "<object name=\"title\" marker=\"*\"/><object name=\"message\" marker=\"*\"/>";
    AddScene("window_ok", texts + "<object name=\"ok\" marker=\"*\"/>");
    AddScene("window_yn", texts + "<object name=\"yes\" marker=\"*\"/><object name=\"no\" marker=\"*\"/>");
    AddScene("loading_screen", "<object name=\"picture\"/>");
  }
  void TearDown() override {
    // A load still building queues into the live scene; the scene deletes what arrives.
    cThread::StopAll();
    if (game) {
      game->CloseAll();
      game.reset();
    }
    if (cGameScene::IsCreated()) delete cGameScene::Peek();
    DestroyServices();
    PopCurrentFolder();
    SetAppDataPath(mPreviousAppData);
    platform::SetAudioMode(platform::AudioMode::Device);
    platform::SetTestFocus(-1);
    platform::ResetInputForTests();
    mLog.reset();
  }

  // A scene resource: the XML of the objects inside it.
  void AddScene(const std::string& name, const std::string& objects) {
    WriteFileText(mWork.File("game_pack/" + name + ".resource"),
                  "<resources>\n\t<resource name=\"" + name + "\" type=\"resource_scene\">\n" + objects +
                      "\n\t</resource>\n</resources>\n");
  }
  void AddScript(const std::string& name, const std::string& text) {
    WriteFileText(mWork.File("game_pack/" + name + ".lua"), text);
  }
  // A location "name" of one object with a script that logs its calls.
  void AddLocation(const std::string& name, const std::string& extraScript = "") {
    AddScene(name, "<object name=\"thing\"/>");
    AddScript(name, "function onLoadLocation(h) log(\"" + name + ": load \", h, \"\\n\") end\n"
                    "function onRunLocation(h) log(\"" + name + ": run \", h, \"\\n\") end\n" + extraScript);
  }

  // The services as the program starts them, then the game object and its Start.
  void StartGame(const std::vector<std::string>& tokens = {}) {
    RegisterGSceneResource();
    cGameScene::Instance();
    RegisterDiaryButtonType();
    cScriptServer::Instance();
    // Before the packs open, as the settings make it in the program: it names the sound files.
    cSnd::Instance();
    cWin32Input::Instance()->InitDevices();
    game = std::make_unique<cGame>();
    for (const auto& factory : minigames) game->GetMinigameRegistry()[cNameId(factory.first)] = factory.second;
    CreateMessageBoxes();
    started = game->Start(tokens);
  }
  void Frame(float dt = 0.1f) { game->Update(dt); }
  // Frames until no loader task is left (the worker needs wall-clock time).
  void FinishLoads(float dt = 0.1f) {
    // A location's completion can wait for the frame after the scene's flag has cleared.
    StepUntil([this]() {
      return !IsSceneLoading() && cGameScene::Instance()->GetQueuedCount() == 0 &&
             !(game && game->IsLocationLoadPending());
    }, [this, dt]() { Frame(dt); });
    ASSERT_FALSE(IsSceneLoading());
  }
  // A profile of that name, made current before the game starts.
  void CreateProfile(const std::u16string& name) {
    cProfileManager* manager = cProfileManager::Instance();
    manager->Init("Nimbrel", "Kelvarin_OskamereWQ", &CreateGameProfile, nullptr, 1);
    manager->Create(name);
    manager->Select(name);
  }
  cGameProfile* Record() const { return cGameProfile::Current(); }
  std::string LogText() const { return mLog->Text(); }
  void ClearLog() { mLog->Clear(); }
  cGameObject* RootChild(const char* name) { return cGameScene::Instance()->GetRoot()->FindChild(name); }

  std::unique_ptr<cGame> game;
  bool started = false;
  std::vector<std::pair<std::string, cGame::cMinigameFactory>> minigames;
  TempFolder mWork;

 private:
  std::unique_ptr<LogCapture> mLog;
  std::string mPreviousAppData;
};
