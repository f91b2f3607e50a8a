#include "GameSession.h"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <utility>
#include <vector>

#include "basic/source/cFileStream.h"
#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/Folders.h"
#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cService.h"
#include "basic/source/win32/cThread.h"
#include "basic/source/win32/cWin32Data.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/cMessageBox.h"
#include "game_scene/source/cPopupWindow.h"
#include "game_scene/source/cSceneLoaderBase.h"
#include "game_scene/source/object/cCameraObject.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "platform/audio/audio.h"
#include "platform/gfx/gfx_math.h"
#include "platform/input/input.h"
#include "platform/sys/sys.h"
#include "platform/window/window.h"
#include "sound/source/dsound/cDirectSound8.h"
#include "sources/cComicsWindow.h"
#include "sources/cGame.h"
#include "sources/cGameLocation.h"
#include "sources/cGameMenuWindow.h"
#include "sources/cGamePanel.h"
#include "sources/cIspyManager.h"
#include "sources/cLoadingScreen.h"
#include "support/HangBound.h"

namespace {

std::int64_t gNow = 0;
std::int64_t SessionCounter() { return gNow; }

constexpr int kAudioFramesPerFrame = platform::kMixRate / 30;

// What a step threw, thrown again by Run once the program has closed. A fatal check in a
// step ends the test by an exception (the test main's listener); through the main loop it
// would skip the program's close and leave its services half torn down for the next test.
std::exception_ptr gStepException;

// Runs the step; false when it threw (kept for Run), else `done` is its answer.
template <typename Step>
bool RunStep(Step& step, bool* done) {
  try {
    *done = step();
    return true;
  } catch (...) {
    gStepException = std::current_exception();
    return false;
  }
}

// The centre of the object's world bounds in client pixels, through the default camera.
bool ClientPoint(cGameObject* object, float* x, float* y) {
  const cBox& bounds = object->GetWorldBounds();
  if (bounds.IsEmpty()) return false;
  cVector3 centre((bounds.min.x + bounds.max.x) * 0.5f, (bounds.min.y + bounds.max.y) * 0.5f,
                  (bounds.min.z + bounds.max.z) * 0.5f);
  // Bounds without end (an inventory slot has no shape of its own): its origin.
  if (bounds.max.x - bounds.min.x > 1e30f) {
    const cMatrix& world = object->GetWorldMatrix();
    centre = cVector3(world.m[3][0], world.m[3][1], world.m[3][2]);
  }
  cCamera& camera = cGameScene::Instance()->GetDefaultCamera()->GetCamera();
  platform::GfxVector4 clip;
  platform::Vec3Transform(&clip, &centre, &camera.GetViewProjection());
  if (clip.w == 0.0f) return false;
  const platform::Viewport& viewport = StoredViewport();
  float backX = viewport.x + (clip.x / clip.w + 1.0f) * 0.5f * viewport.width;
  float backY = viewport.y + (1.0f - clip.y / clip.w) * 0.5f * viewport.height;
  int clientWidth = 0, clientHeight = 0;
  platform::GetClientSize(cWin32Data::Instance()->GetWindow(), &clientWidth, &clientHeight);
  const cRect screen = cDirectGraphics::Instance()->GetVirtualScreen();
  *x = backX * clientWidth / static_cast<float>(screen.Width());
  *y = backY * clientHeight / static_cast<float>(screen.Height());
  return true;
}

}  // namespace

GameSession::GameSession() {
  mPreviousAppData = GetAppDataPath();
  mPreviousViewport = StoredViewport();
  mDataRoot = mFolder.File("appdata") + "/";
  CreateDirectoryRecursive(mDataRoot);
  CreateDirectoryRecursive(mFolder.File("runtime/"));
  // Its own single-instance lock, so sessions and program tests may run side by side.
  mEnvironment.Set("XDG_RUNTIME_DIR", mFolder.File("runtime").c_str());
  platform::SetAudioMode(platform::AudioMode::PullOnly);
  platform::SetCounterSource(&SessionCounter);
  platform::ResetInputForTests();
  platform::SetTestFocus(1);
}

GameSession::~GameSession() {
  platform::SetTestFocus(-1);
  platform::ResetInputForTests();
  platform::ClearInjectedCursorPosition();
  platform::SetCounterSource(nullptr);
  platform::SetAudioMode(platform::AudioMode::Device);
  SetAppDataPath(mPreviousAppData);
  StoredViewport() = mPreviousViewport;
}

// --- Steps ------------------------------------------------------------------------------

void GameSession::Frames(int count) {
  auto left = std::make_shared<int>(count);
  mSteps.push_back([left]() { return --*left < 0; });
}

void GameSession::FrameLengths(std::vector<double> seconds) {
  mSteps.push_back([this, seconds]() {
    mFrameLengths = seconds;
    mNextFrameLength = 0;
    return true;
  });
}

void GameSession::WaitUntil(const std::string& what, std::function<bool()> done, int maxFrames) {
  auto left = std::make_shared<int>(maxFrames);
  auto until = std::make_shared<std::chrono::steady_clock::time_point>();
  mSteps.push_back([this, what, done, left, until]() {
    if (done()) return true;
    const auto now = std::chrono::steady_clock::now();
    if (*until == std::chrono::steady_clock::time_point()) *until = now + kHangBound;
    // A load runs on its own thread, as slow as the machine is busy: its frames give it
    // wall-clock time, and only the hang bound limits them.
    if (IsSceneLoading()) {
      if (now < *until) {
        SleepMs(2);
        return false;
      }
    } else if (--*left >= 0) {
      return false;
    }
    Fail("waited in vain: " + what);
    return true;
  });
}

void GameSession::WaitForLog(const std::string& text, int maxFrames) {
  WaitUntil("the log line '" + text + "'", [this, text]() { return LogText().find(text) != std::string::npos; },
            maxFrames);
}

void GameSession::ClickAt(float x, float y) {
  PointTo(x, y);
  PressAndReleaseLeftButton();
}

void GameSession::PointTo(float x, float y) {
  mSteps.push_back([x, y]() {
    PlacePointer(x, y);
    return true;
  });
}

void GameSession::PlacePointer(float x, float y) {
  int clientWidth = 0, clientHeight = 0;
  platform::GetClientSize(cWin32Data::Instance()->GetWindow(), &clientWidth, &clientHeight);
  const cRect screen = cDirectGraphics::Instance()->GetVirtualScreen();
  platform::InjectCursorPosition(x * clientWidth / screen.Width(), (screen.Height() - y) * clientHeight / screen.Height());
}

void GameSession::PressLeft() {
  mSteps.push_back([]() {
    platform::InjectMouseButton(0, true);
    return true;
  });
}

void GameSession::ReleaseLeft() {
  mSteps.push_back([]() {
    platform::InjectMouseButton(0, false);
    return true;
  });
}

void GameSession::RightClick() {
  mSteps.push_back([]() {
    platform::InjectMouseButton(1, true);
    return true;
  });
  mSteps.push_back([]() {
    platform::InjectMouseButton(1, false);
    return true;
  });
}

bool GameSession::AimAt(cGameObject* object) {
  float x = 0, y = 0;
  if (!object || !ClientPoint(object, &x, &y)) return false;
  platform::InjectCursorPosition(x, y);
  return true;
}

void GameSession::SetLeftButton(bool down) { platform::InjectMouseButton(0, down); }

void GameSession::ClickHidden(const std::string& path) {
  PointAt(path, [path]() { return Find(path); }, false);
  PressAndReleaseLeftButton();
}

// One frame with the left button down, the next with it up.
void GameSession::PressAndReleaseLeftButton() {
  PressLeft();
  ReleaseLeft();
}

void GameSession::ClickObject(const std::string& path) {
  ClickFound(path, [path]() { return Find(path); });
}

void GameSession::ClickFound(const std::string& what, std::function<cGameObject*()> find) {
  PointAt(what, std::move(find));
  PressAndReleaseLeftButton();
}

void GameSession::HoverObject(const std::string& path) {
  HoverFound(path, [path]() { return Find(path); });
}

void GameSession::HoverFound(const std::string& what, std::function<cGameObject*()> find) {
  PointAt(what, std::move(find));
  Frames(1);
}

void GameSession::PointAt(const std::string& what, std::function<cGameObject*()> find, bool shownOnly) {
  mSteps.push_back([this, what, find, shownOnly]() {
    cGameObject* object = find();
    if (!object) {
      Fail("no object " + what);
      return true;
    }
    if (shownOnly && (!object->IsVisibleInTree() || !object->IsEnabledInTree())) {
      Fail("not clickable: " + what);
      return true;
    }
    float x = 0, y = 0;
    if (!ClientPoint(object, &x, &y)) {
      Fail("no bounds: " + what);
      return true;
    }
    platform::InjectCursorPosition(x, y);
    return true;
  });
}

void GameSession::Key(std::uint8_t scanCode) {
  mSteps.push_back([scanCode]() {
    platform::InjectKey(scanCode, true);
    return true;
  });
  mSteps.push_back([scanCode]() {
    platform::InjectKey(scanCode, false);
    return true;
  });
}

void GameSession::TypeText(const std::u16string& text) {
  constexpr std::uint8_t kLetterKey = 0x1E;
  for (char16_t c : text) {
    mSteps.push_back([c]() {
      platform::InjectTypedCharacters(kLetterKey, std::u16string(1, c));
      platform::InjectKey(kLetterKey, true);
      return true;
    });
    mSteps.push_back([]() {
      platform::InjectKey(kLetterKey, false);
      return true;
    });
  }
}

void GameSession::Do(std::function<void()> action) {
  mSteps.push_back([action]() {
    action();
    return true;
  });
}

void GameSession::QuitFromTheMainMenu() {
  ClickObject("main_menu\\exit");
  WaitUntil("the exit question", []() {
    return GetCurrentMessageBox() == GetMessageBoxYesNo() && GetMessageBoxYesNo()->GetState() == cPopupWindow::kWorking;
  }, 60);
  Do([]() { platform::InjectKey(0x1C, true); });
  Frames(30);
}

void GameSession::MainMenuFromTheGame() {
  ClickObject("games_panel\\menu");
  WaitUntil("the in-game menu", []() { return IsWorking(cGameMenuWindow::Current()); }, 60);
  ClickObject("window_game_menu\\exit");
  WaitUntil("the main menu", []() {
    return !gGame->IsInGame() && IsWorking(gGame->GetMainMenuHolder().GetWindow());
  }, 300);
}

void GameSession::NameFirstProfile(const std::u16string& name) {
  constexpr std::uint8_t kEnterKey = 0x1C;
  WaitUntil("the name box", []() {
    return GetCurrentMessageBox() == GetMessageBoxInput() && GetMessageBoxInput()->GetState() == cPopupWindow::kWorking;
  }, 300);
  TypeText(name);
  WaitUntil("the typed name", [name]() { return GetMessageInputText() == name; }, 10);
  Key(kEnterKey);
  WaitUntil("the working menu", []() { return IsOpenWindow("main_menu") && !IsMessageBoxShown(); }, 180);
}

void GameSession::ChooseTheDifficulty() {
  WaitUntil("the difficulty window", []() { return IsOpenWindow("window_difficulty"); }, 300);
  Frames(2);
  ClickObject("window_difficulty\\ok");
}

void GameSession::FindInTheRound(const std::string& location, const std::vector<std::string>& things) {
  for (const std::string& thing : things) {
    WaitUntil("no penalty before " + thing, []() {
      return !Ispy()->GetWrongWindow() || !Ispy()->GetWrongWindow()->IsOpen();
    }, 120);
    ClickObject(location + "\\" + thing);
    WaitUntil("the find of " + thing, [thing]() {
      for (cGameObject* left : Ispy()->GetClickables())
        if (left->GetName() == cNameId(thing.c_str())) return false;
      return true;
    }, 10);
  }
}

cGameObject* GameSession::Find(const std::string& path) {
  if (!cGameScene::IsCreated()) return nullptr;
  return cGameScene::Instance()->GetRoot()->FindByPath(path);
}

bool GameSession::IsOpenWindow(const std::string& path) {
  auto* window = dynamic_cast<cPopupWindow*>(Find(path));
  return window && window->IsOpen() && window->GetState() == cPopupWindow::kWorking;
}

bool GameSession::IsWorking(cPopupWindow* window) { return window && window->GetState() == cPopupWindow::kWorking; }

cPopupWindow* GameSession::ComicPage() {
  auto* comics = gGame ? dynamic_cast<cComicsWindow*>(gGame->GetComicsHolder().GetWindow()) : nullptr;
  if (!IsWorking(comics)) return nullptr;
  cPopupWindow* page = comics->GetPageHolder().GetWindow();
  return IsWorking(page) ? page : nullptr;
}

cGameLocation* GameSession::Current() { return gGame ? gGame->GetCurrentLocation() : nullptr; }

cGamePanel* GameSession::Panel() { return gGame ? gGame->GetGamePanel() : nullptr; }

cIspyManager* GameSession::Ispy() {
  return Panel() ? static_cast<cIspyManager*>(Panel()->GetIspyManager()) : nullptr;
}

bool GameSession::IsCurrent(const char* name) {
  return Current() && Current()->GetName() == cNameId(name) && Current()->GetState() == cPopupWindow::kWorking &&
         gGame->GetLoadingScreen()->GetState() == cPopupWindow::kHidden && gGame->GetLocations().size() == 1;
}

cGameObject* GameSession::SlotOf(const char* item) {
  if (!Panel()) return nullptr;
  for (cInventory* slot : Panel()->GetInventory().GetBar())
    if (slot->GetItemName() == item && slot->GetCount() > 0) return slot;
  return nullptr;
}

// Through the engine's files: the log's path is written the engine's way.
std::string GameSession::LogText() const {
  cFileStream file(GetLogPath(), cFile::kOpenExisting, cFile::kRead, cFile::kRead | cFile::kWrite);
  if (!file.IsOpen()) return std::string();
  cMemoryStream memory;
  memory.LoadFile(file);
  const char* data = reinterpret_cast<const char*>(memory.GetBuffer());
  return std::string(data, data + memory.Size());
}

// --- The run ----------------------------------------------------------------------------

int GameSession::Run(const std::string& commandLine, int frameBudget) {
  mBudget = frameBudget;
  // The program starts without services: one an earlier test left would stand in for the
  // program's own, made before its window and device.
  std::string left;
  for (int i = 0; i < cService::Count(); ++i) left += (left.empty() ? "" : ", ") + std::string(cService::At(i)->GetTypeName());
  if (!left.empty()) Fail("services left by an earlier test: " + left);
  DestroyServices();
  SetAppDataPath(mDataRoot);
  InitLog(GetPlayerFolder());
  SRand(1);
  PushCurrentFolder(mContentFolder);
  cWin32StartInfo startInfo;
  startInfo.commandLine = commandLine.c_str();
  int result = ApplicationMain(startInfo, this);
  DestroyServices();
  PopCurrentFolder();
  if (gStepException) std::rethrow_exception(std::exchange(gStepException, nullptr));
  if (!mSteps.empty()) Fail("steps left when the program ended");
  return result;
}

cAppInterface* GameSession::Attach(cGame* game) {
  mGame = game;
  return this;
}

bool GameSession::IsDeviceReady() { return mGame->IsDeviceReady(); }

bool GameSession::Update(float frameTime) {
  // The next frame is measured one fixed step later; the audio of this one is drained.
  mFrameLength = kFrameSeconds;
  if (!mFrameLengths.empty()) mFrameLength = mFrameLengths[mNextFrameLength++ % mFrameLengths.size()];
  gNow += mFrameLengths.empty() ? platform::CounterFrequency() / 30
                                : static_cast<std::int64_t>(mFrameLength * static_cast<double>(platform::CounterFrequency()));
  std::vector<std::int16_t> audio(static_cast<std::size_t>(kAudioFramesPerFrame) * 2);
  if (cDirectSound8::Get() && cDirectSound8::Get()->GetOutput())
    cDirectSound8::Get()->GetOutput()->Mix(audio.data(), kAudioFramesPerFrame);
  if (!mSteps.empty() && mFailure.empty()) {
    // A step that did its part lets the frame run before the next one.
    bool done = false;
    if (!RunStep(mSteps.front(), &done)) Fail("a step ended by an exception");
    else if (done) mSteps.pop_front();
  }
  ++mFrames;
  if (IsSceneLoading()) ++mLoadingFrames;
  bool more = mGame->Update(frameTime);
  if (mFrameWatch) mFrameWatch();
  if (!mFailure.empty() || mSteps.empty()) return false;
  // The frames a load takes depend on the machine, not on the game: the waits bound them.
  if (mFrames - mLoadingFrames >= mBudget) {
    Fail("frame budget spent");
    return false;
  }
  return more;
}

void GameSession::UpdateIdle(float frameTime) { mGame->UpdateIdle(frameTime); }

// Drawing changes nothing the player's steps look at; every tenth frame keeps the drawing
// road in the session without paying for each frame on the software renderer. Nobody
// looks at these frames (a step that looks draws its own), so they fill no pixel: filling
// them at full size cost the longest sessions nine tenths of their time.
void GameSession::Render() {
  if (mFrames % 10 != 1) return;
  platform::SetTestFillNoPixels(true);
  mGame->Render();
  platform::SetTestFillNoPixels(false);
}
