#include <gtest/gtest.h>

#include <stddef.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "basic/source/win32/Folders.h"
#include "basic/source/win32/cWin32Data.h"
#include "basic/source/win32/cAppInterface.h"
#include "platform/sys/sys.h"
#include "platform/window/window.h"
#include "support/AbstractSocket.h"
#include "support/ForeignHolder.h"
#include "support/LogCapture.h"
#include "support/LoginFolders.h"
#include "support/TempFolder.h"

namespace {

// The frame clock reads this instead of the real counter.
std::int64_t gNow = 0;
std::int64_t FakeCounter() { return gNow; }
constexpr std::int64_t kSecond = 1000000000LL;

// An application whose frames run a script: each call may advance the clock, post
// messages or ask to quit.
class cScriptedApplication : public cAppInterface {
 public:
  struct Call {
    char kind;  // 'U' update, 'I' idle update, 'R' render
    float time;
  };
  std::vector<Call> calls;
  std::function<bool(int frame)> onUpdate = [](int) { return true; };
  std::function<void(int idle)> onIdle = [](int) {};

  bool IsDeviceReady() override { return true; }
  bool Update(float time) override {
    calls.push_back({'U', time});
    return onUpdate(updates++);
  }
  void UpdateIdle(float time) override {
    calls.push_back({'I', time});
    onIdle(idles++);
  }
  void Render() override { calls.push_back({'R', 0}); }

  std::string Kinds() const {
    std::string kinds;
    for (const Call& call : calls) kinds += call.kind;
    return kinds;
  }
  std::vector<float> UpdateTimes() const {
    std::vector<float> times;
    for (const Call& call : calls)
      if (call.kind == 'U') times.push_back(call.time);
    return times;
  }

 private:
  int updates = 0;
  int idles = 0;
};

class Win32DataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gNow = 0;
    platform::SetCounterSource(&FakeCounter);
    // The quit message posted when an earlier test's window went away.
    platform::Message stale;
    while (platform::PeekMessage(&stale)) platform::GetMessage(&stale);
    data_ = cWin32Data::Instance();
    ASSERT_TRUE(data_->Create(cWin32StartInfo(), "VelmoraTest", false));
  }
  void TearDown() override {
    DestroyServices();
    platform::SetCounterSource(nullptr);
  }
  void Post(platform::WindowMessage message, std::uintptr_t wParam = 0) {
    platform::PostMessage(data_->GetWindow(), message, wParam, 0);
  }

  cWin32Data* data_ = nullptr;
};

// The inactive loop sleeps until a message comes, as when the display repaints a window
// now and then: this stands for the display, for as long as it lives.
class RepaintingDisplay {
 public:
  explicit RepaintingDisplay(platform::WindowHandle window)
      : poster_([this, window] {
          while (running_) {
            platform::PostMessage(window, platform::WindowMessage::Paint, 0, 0);
            platform::SleepMs(1);
          }
        }) {}
  ~RepaintingDisplay() {
    running_ = false;
    poster_.join();
  }
  RepaintingDisplay(const RepaintingDisplay&) = delete;
  RepaintingDisplay& operator=(const RepaintingDisplay&) = delete;

 private:
  std::atomic<bool> running_{true};
  std::thread poster_;
};

TEST_F(Win32DataTest, WindowStartsHiddenAsLoading) {
  EXPECT_FALSE(platform::IsWindowVisible(data_->GetWindow()));
  EXPECT_EQ(platform::GetWindowCaption(data_->GetWindow()), u"Loading...");
  data_->SetVideoMode(0, 0, 640, 480, false);
  EXPECT_TRUE(platform::IsWindowVisible(data_->GetWindow()));
  int width = 0, height = 0;
  platform::GetClientSize(data_->GetWindow(), &width, &height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  data_->SetCaption("caf\xC3\xA9");
  EXPECT_EQ(platform::GetWindowCaption(data_->GetWindow()), u"caf\u00E9");
}

TEST_F(Win32DataTest, LongFrameIsReportedWholeButClampedForUpdate) {
  cScriptedApplication app;
  app.onUpdate = [](int frame) {
    gNow += frame == 0 ? 2 * kSecond : kSecond / 10;
    return frame < 2;
  };
  gNow = kSecond;  // the loop starts its clock here
  data_->Run(&app);
  // frame 0 measured 0 s, frame 1 took 2 s, frame 2 took 0.1 s
  EXPECT_EQ(app.UpdateTimes(), (std::vector<float>{0.0f, 0.5f, 0.1f}));
  EXPECT_FLOAT_EQ(data_->GetFrameTime(), 0.1f);
}

TEST_F(Win32DataTest, RoundingLossIsCarriedIntoTheNextFrame) {
  cScriptedApplication app;
  constexpr int kFrames = 3000;
  app.onUpdate = [](int frame) {
    gNow += 16666667;  // a sixtieth of a second, not exact in float
    return frame < kFrames;
  };
  data_->Run(&app);
  long double sum = 0;
  for (float time : app.UpdateTimes()) sum += time;
  long double total = static_cast<long double>(kFrames) * 16666667 / kSecond;
  // Without the carry the float rounding of 3000 frames drifts by about 1e-6 s.
  EXPECT_NEAR(static_cast<double>(sum), static_cast<double>(total), 1e-8);
}

TEST_F(Win32DataTest, RenderRunsOnceMoreAfterUpdateAsksToQuit) {
  cScriptedApplication app;
  app.onUpdate = [](int frame) { return frame < 1; };
  data_->Run(&app);
  EXPECT_EQ(app.Kinds(), "URUR");
  EXPECT_TRUE(data_->IsQuitRequested());
}

TEST_F(Win32DataTest, RunReturnsTheValueOfTheLastMessageTaken) {
  cScriptedApplication app;
  Post(platform::WindowMessage::Paint, 7);
  app.onUpdate = [](int) { return false; };
  EXPECT_EQ(data_->Run(&app), 7);
  EXPECT_EQ(app.Kinds(), "UR");
}

TEST_F(Win32DataTest, InactivePeriodDoesNotCount) {
  cScriptedApplication app;
  app.onUpdate = [this](int frame) {
    if (frame == 0) Post(platform::WindowMessage::ActivateApp, 0);
    gNow += kSecond / 100;
    return frame < 1;
  };
  app.onIdle = [this](int idle) {
    gNow += 30 * kSecond;  // a long time away
    if (idle == 1) Post(platform::WindowMessage::ActivateApp, 1);
  };
  {
    RepaintingDisplay display(data_->GetWindow());
    data_->Run(&app);
  }
  EXPECT_EQ(app.Kinds(), "URIRIRUR");
  for (const auto& call : app.calls) EXPECT_TRUE(call.kind != 'I' || call.time == 0.0f);
  // The frame after reactivation is measured from the end of the last idle render.
  EXPECT_FLOAT_EQ(app.UpdateTimes().back(), 0.0f);
}

TEST_F(Win32DataTest, ResetFrameClockForgetsAStall) {
  cScriptedApplication app;
  app.onUpdate = [this](int frame) {
    gNow += 5 * kSecond;  // a long load inside the frame
    data_->ResetFrameClock();
    gNow += kSecond / 50;
    return frame < 1;
  };
  data_->Run(&app);
  EXPECT_FLOAT_EQ(app.UpdateTimes().back(), 0.02f);
}

struct ActivationCounter {
  std::vector<bool> states;
  void OnActivate(bool active) { states.push_back(active); }
};

TEST_F(Win32DataTest, ListenersHearActivationChangesOnceEach) {
  ActivationCounter counter;
  data_->AddActivationListener(MakeDelegate(&counter, &ActivationCounter::OnActivate));
  data_->AddActivationListener(MakeDelegate(&counter, &ActivationCounter::OnActivate));
  cScriptedApplication app;
  app.onIdle = [this](int idle) {
    if (idle == 0) Post(platform::WindowMessage::ActivateApp, 0);  // no change: not told
    if (idle == 1) Post(platform::WindowMessage::ActivateApp, 1);
    if (idle == 2) data_->Quit();
  };
  app.onUpdate = [this](int frame) {
    if (frame == 0) Post(platform::WindowMessage::ActivateApp, 0);
    return frame < 1;
  };
  {
    RepaintingDisplay display(data_->GetWindow());
    data_->Run(&app);
  }
  EXPECT_EQ(counter.states, (std::vector<bool>{false, true}));
  data_->RemoveActivationListener(MakeDelegate(&counter, &ActivationCounter::OnActivate));
  data_->RemoveActivationListener(MakeDelegate(&counter, &ActivationCounter::OnActivate));
}

TEST_F(Win32DataTest, CloseDestroysTheWindowAndEndsTheLoopWithZero) {
  cScriptedApplication app;
  app.onUpdate = [this](int frame) {
    if (frame == 0) Post(platform::WindowMessage::Close);
    return true;
  };
  EXPECT_EQ(data_->Run(&app), 0);
  EXPECT_TRUE(data_->IsQuitRequested());
}

TEST_F(Win32DataTest, F10AndAltAreSwallowedButAltF4Closes) {
  cScriptedApplication app;
  app.onUpdate = [this](int frame) {
    if (frame == 0) {
      Post(platform::WindowMessage::SysKeyDown, platform::kVkF10);
      Post(platform::WindowMessage::SysKeyDown, platform::kVkMenu);
    }
    if (frame == 3) Post(platform::WindowMessage::SysKeyDown, platform::kVkF4);
    return frame < 10;
  };
  data_->Run(&app);
  // Alt+F4 went through default processing, closed the window and ended the loop early.
  EXPECT_EQ(app.UpdateTimes().size(), 4u);
}

TEST(Win32DataInstance, ALaterWindowServiceInTheProcessDoesNotInheritTheQuit) {
  // The first window goes away with its service, as at the end of a program's run.
  ASSERT_TRUE(cWin32Data::Instance()->Create(cWin32StartInfo(), "VelmoraFirstRun", false));
  DestroyServices();
  ASSERT_TRUE(cWin32Data::Instance()->Create(cWin32StartInfo(), "VelmoraSecondRun", false));
  cScriptedApplication app;
  app.onUpdate = [](int frame) { return frame < 2; };
  cWin32Data::Instance()->Run(&app);
  EXPECT_EQ(app.UpdateTimes().size(), 3u) << "the first window's quit ended the second run";
  DestroyServices();
}

// Each file and folder under the folder, by path.
std::string TreeOf(const std::string& folder) {
  std::string tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    tree += entry.path().string().substr(folder.size()) + "\n";
  return tree;
}

// Points the guard's folders somewhere else for one test: the user's and the data root the
// program entry sets, which an earlier test in the process may have left set.
class LockFolders {
 public:
  LockFolders(const char* runtime, const std::string& data) : mAppData(GetAppDataPath()) {
    Keep("XDG_RUNTIME_DIR", runtime);
    Keep("XDG_DATA_HOME", data.c_str());
    SetAppDataPath(data + "\\");
  }
  ~LockFolders() {
    SetAppDataPath(mAppData);
    for (auto& [name, value] : mSaved) {
      if (value.first)
        setenv(name.c_str(), value.second.c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

 private:
  void Keep(const char* name, const char* value) {
    const char* old = getenv(name);
    mSaved.push_back({name, {old != nullptr, old ? old : ""}});
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  std::string mAppData;
  std::vector<std::pair<std::string, std::pair<bool, std::string>>> mSaved;
};

// A copy of this user's holds the guard: the start is refused before any window and writes
// no log; a start after the holder let go runs.
TEST(Win32DataInstance, ASecondCopyOfThisUsersIsRefused) {
  TempFolder data, runtime;
  LockFolders folders(runtime.Path().c_str(), data.Path());
  platform::InstanceLock other;
  ASSERT_EQ(other.Acquire(platform::InstanceLock::NameFor("VelmoraLockTest")),
            platform::InstanceLock::Result::kAcquired);
  LogCapture log;
  EXPECT_FALSE(cWin32Data::Instance()->Create(cWin32StartInfo(), "VelmoraLockTest", true, "Nimbrel/Game"));
  EXPECT_TRUE(cWin32Data::Instance()->IsOtherInstanceRunning());
  EXPECT_EQ(cWin32Data::Instance()->GetWindow(), nullptr);
  EXPECT_EQ(log.Text(), "");
  DestroyServices();
  other.Release();
  EXPECT_TRUE(cWin32Data::Instance()->Create(cWin32StartInfo(), "VelmoraLockTest", true, "Nimbrel/Game"));
  EXPECT_FALSE(cWin32Data::Instance()->IsOtherInstanceRunning());
  DestroyServices();
  EXPECT_TRUE(std::filesystem::is_empty(data.Path()));
}

// Whatever the login's runtime folder (one, none, or one that is gone, as after su or
// sudo), the guard is the user's in that login, and it writes nothing anywhere. A start
// without one is in the login whose folder the system keeps for the user, where there is one.
TEST(Win32DataInstance, TheGuardIsTheLoginsWhateverItsRuntimeFolderAndWritesNothing) {
  TempFolder data, runtime, logins;
  const std::string login = logins.File(std::to_string(geteuid()));
  const struct {
    const char* what;
    std::string runtime;  // empty: none
    bool systemLogin;     // the system keeps a folder for the user's login
    std::string named;    // the folder the guard is named after
  } cases[] = {{"a runtime folder", runtime.Path(), false, runtime.Path()},
               {"no runtime folder", "", false, ""},
               {"no runtime folder, and the system's for the login", "", true, login},
               {"a runtime folder that is gone", data.File("gone"), true, data.File("gone")}};
  LoginFolders system(logins.Path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(login);
    if (c.systemLogin) mkdir(login.c_str(), 0700);
    LockFolders folders(c.runtime.empty() ? nullptr : c.runtime.c_str(), data.Path());
    LogCapture log;
    EXPECT_TRUE(cWin32Data::Instance()->Create(cWin32StartInfo(), "VelmoraUserLock", true, "Nimbrel/Game"));
    EXPECT_TRUE(std::filesystem::is_empty(data.Path()));
    EXPECT_TRUE(std::filesystem::is_empty(runtime.Path()));
    platform::InstanceLock other;
    EXPECT_EQ(other.Acquire(platform::InstanceLock::NameFor(static_cast<std::uint32_t>(geteuid()), c.named,
                                                            "VelmoraUserLock")),
              platform::InstanceLock::Result::kRunning);
    DestroyServices();
    EXPECT_EQ(log.Text(), "");
  }
}

// A name held by no copy of this user's (here a socket that binds it and takes no
// connection, as a process of any user may) keeps no start from running: the start goes
// on without the guard and its log says so, and which saves are at stake.
TEST(Win32DataInstance, ANameHeldByNoCopyOfThisUsersLetsTheStartRunAndSaysSo) {
  TempFolder data, runtime;
  LockFolders folders(runtime.Path().c_str(), data.Path());
  const std::string name = platform::InstanceLock::NameFor("VelmoraSquatted");
  const int squatter = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(squatter, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  memcpy(address.sun_path + 1, name.data(), name.size());
  ASSERT_EQ(bind(squatter, reinterpret_cast<const sockaddr*>(&address),
                 static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size())),
            0);
  LogCapture log;
  EXPECT_TRUE(cWin32Data::Instance()->Create(cWin32StartInfo(), "VelmoraSquatted", true, "Nimbrel/Game"));
  EXPECT_FALSE(cWin32Data::Instance()->IsOtherInstanceRunning());
  EXPECT_NE(cWin32Data::Instance()->GetWindow(), nullptr);
  DestroyServices();
  close(squatter);
  EXPECT_NE(log.Text().find("This copy runs without the single-instance guard: its name is held by a process that "
                            "does not answer as a running copy does (Connection refused)"),
            std::string::npos)
      << log.Text();
  EXPECT_NE(log.Text().find("Nimbrel"), std::string::npos) << log.Text();
}

// A process of another user whose queue is full (it takes no connection, and someone filled
// it) is still known for whose it is: the start runs without the guard and its log names
// the user, whose process the kernel's table of sockets does not give.
TEST(Win32DataInstance, AFullQueueOfAnotherUsersIsNamedByItsUser) {
  TempFolder data, runtime;
  LockFolders folders(runtime.Path().c_str(), data.Path());
  ForeignHolder holder(platform::InstanceLock::NameFor("VelmoraFullSquat"), 65534);
  if (holder.Pid() == 0) GTEST_SKIP() << "not root: no process of another user can be made here";
  ASSERT_TRUE(holder.Holds());
  const FullQueue waiting(platform::InstanceLock::NameFor("VelmoraFullSquat"));
  LogCapture log;
  EXPECT_TRUE(cWin32Data::Instance()->Create(cWin32StartInfo(), "VelmoraFullSquat", true, "Nimbrel/Game"));
  EXPECT_FALSE(cWin32Data::Instance()->IsOtherInstanceRunning());
  DestroyServices();
  EXPECT_NE(log.Text().find("This copy runs without the single-instance guard: a process of another user (user "
                            "65534) holds its name."),
            std::string::npos)
      << log.Text();
}

// The folder moved away, replaced or deleted while the program runs: the guard is a name,
// which holds as it was, with nothing re-checked in the loop and no folder made anew.
TEST(Win32DataInstance, TheGuardHoldsWhateverBefallsTheFolderAndMakesNone) {
  TempFolder data, runtime;
  LockFolders folders(runtime.Path().c_str(), data.Path());
  const std::string mine = data.File("Nimbrel/Game");
  const struct {
    const char* what;
    std::function<void()> befall;
  } cases[] = {
      {"moved away", [&]() { std::filesystem::rename(mine, mine + ".old"); }},
      {"moved away and a copy put back",
       [&]() {
         std::filesystem::rename(mine, mine + ".old");
         std::filesystem::copy(mine + ".old", mine, std::filesystem::copy_options::recursive);
       }},
      {"deleted", [&]() { std::filesystem::remove_all(mine); }},
      {"its parent moved away", [&]() { std::filesystem::rename(data.File("Nimbrel"), data.File("Nimbrel.old")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : std::filesystem::directory_iterator(data.Path())) std::filesystem::remove_all(entry);
    std::filesystem::create_directories(mine);
    WriteFileText(mine + "/slot0.slot", "saved");
    LogCapture log;
    ASSERT_TRUE(cWin32Data::Instance()->Create(cWin32StartInfo(), "VelmoraFollow", true, "Nimbrel/Game"));
    c.befall();
    const std::string left = TreeOf(data.Path());
    cScriptedApplication app;
    app.onUpdate = [](int frame) { return frame < 2; };
    cWin32Data::Instance()->Run(&app);
    EXPECT_EQ(TreeOf(data.Path()), left) << "the loop made or changed a folder";
    platform::InstanceLock other;
    EXPECT_EQ(other.Acquire(platform::InstanceLock::NameFor("VelmoraFollow")),
              platform::InstanceLock::Result::kRunning);
    DestroyServices();
    EXPECT_EQ(log.Text(), "");
  }
}

TEST(Win32DataInstance, ScreenSizeIsTheOneTakenAtCreation) {
  platform::SetTestScreenSize(1440, 960);
  ASSERT_TRUE(cWin32Data::Instance()->Create(cWin32StartInfo(), "VelmoraScreenTest", false));
  platform::SetTestScreenSize(1280, 1024);  // a later change is not seen
  EXPECT_EQ(cWin32Data::Instance()->GetScreenWidth(), 1440);
  EXPECT_EQ(cWin32Data::Instance()->GetScreenHeight(), 960);
  EXPECT_EQ(platform::GetWorkArea().right, 1280);
  EXPECT_EQ(platform::GetWorkArea().bottom, 1024);
  DestroyServices();
  platform::SetTestScreenSize(0, 0);
  int width = 0, height = 0;
  platform::GetScreenSize(&width, &height);
  EXPECT_FALSE(width == 1280 && height == 1024) << "the display's size again";
}

TEST(Win32DataInstance, ClassRegisteringFailureIsLoggedWithTheSystemText) {
  LogCapture log;
  ASSERT_TRUE(platform::RegisterWindowClass("VelmoraTakenClass", nullptr));
  EXPECT_FALSE(cWin32Data::Instance()->Create(cWin32StartInfo(), "VelmoraTakenClass", false));
  EXPECT_NE(log.Text().find("cWin32Data.cpp("), std::string::npos);
  EXPECT_NE(log.Text().find("Win32Error( 0x11) File exists\r\n Class registering failed\n"), std::string::npos)
      << log.Text();
  DestroyServices();
  platform::UnregisterWindowClass("VelmoraTakenClass");
}

TEST(Win32DataInstance, WindowLeftForTheExitHandlersIsDestroyedCleanly) {
  // main returns without DestroyServices: the exit handlers destroy the window service
  // after the platform layer's own statics may be gone.
  EXPECT_EXIT(
      {
        if (!cWin32Data::Instance()->Create(cWin32StartInfo(), "VelmoraExitTest", false)) std::exit(3);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
