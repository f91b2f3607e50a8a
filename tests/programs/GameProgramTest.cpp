// Runs the game program itself, headless, as a user would start it.
#include "ProgramTest.h"
#include "XRelay.h"
#include "support/AbstractSocket.h"
#include "support/ForeignHolder.h"
#include "support/ThreadSleep.h"

#include <errno.h>
#include <sched.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>

namespace {

class GameProgramTest : public ProgramTest {
 protected:
  GameProgramTest() : ProgramTest(std::string(VELMORA_BUILD_DIR) + "/sources/Kelvarin_OskamereWQ",
                                     "Velmora") {}
  // Starts the game on the sample shore for a first player; the log once the shore runs.
  std::string StartOnTheShore(pid_t* pid, const std::vector<std::string>& extra = {});
};

const std::string kData = std::string(VELMORA_SOURCE_DIR) + "/data";

TEST_F(GameProgramTest, RunsUntilTerminatedAndEndsByTheSignal) {
  pid_t pid = StartAt(kData);
  ASSERT_TRUE(WaitUntilStarted(pid));
  EXPECT_EQ(WaitFor(pid, std::chrono::milliseconds(1500)), -1) << "ended by itself";
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitFor(pid), 128 + SIGTERM);
}

// The file of that name anywhere under the folder; empty when there is none.
std::string FindFile(const std::string& folder, const std::string& name) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.path().filename() == name) return entry.path().string();
  return std::string();
}

std::string GameProgramTest::StartOnTheShore(pid_t* pid, const std::vector<std::string>& extra) {
  *pid = StartAt(kData, extra, {"-location", "demo_shore"});
  if (!WaitUntilStarted(*pid)) return std::string();
  std::string log;
  PollUntil([&]() {
    std::ifstream file(FindFile(data_.Path(), "log.txt"));
    log.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return log.find("shore: run") != std::string::npos;
  }, std::chrono::milliseconds(50));
  return log;
}

TEST_F(GameProgramTest, PlaysTheSampleShoreForAFirstPlayerAndSavesItAtTheEnd) {
  pid_t pid = 0;
  const std::string log = StartOnTheShore(&pid);
  EXPECT_NE(log.find("shore: run"), std::string::npos) << log;
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitFor(pid), 128 + SIGTERM);
  EXPECT_NE(FindFile(data_.Path(), "slot0.slot"), "");
}

// A hang-up (the terminal or the session went) saves as a close does, then ends by it.
TEST_F(GameProgramTest, AHangupSavesThePlayerAndTheSettingsThenEndsByTheSignal) {
  pid_t pid = 0;
  const std::string log = StartOnTheShore(&pid);
  ASSERT_NE(log.find("shore: run"), std::string::npos) << log;
  ASSERT_EQ(FindFile(data_.Path(), "config.xml"), "") << "the settings are written only at the end";
  kill(pid, SIGHUP);
  EXPECT_EQ(WaitFor(pid), 128 + SIGHUP);
  EXPECT_NE(FindFile(data_.Path(), "slot0.slot"), "");
  EXPECT_NE(FindFile(data_.Path(), "config.xml"), "");
}

// The log also goes to standard error; a reader that went (a "| head", a launcher that
// closed) costs neither the game nor its saves.
TEST_F(GameProgramTest, WithItsOutputIntoAClosedPipeItRunsOnAndSavesAtTheSignal) {
  ClosedPipe output;
  ASSERT_GE(output.Writer(), 0);
  outputPipe_ = output.Writer();
  pid_t pid = 0;
  const std::string log = StartOnTheShore(&pid);
  ASSERT_NE(log.find("shore: run"), std::string::npos) << log;
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitFor(pid, std::chrono::seconds(20)), 128 + SIGTERM);
  EXPECT_NE(FindFile(data_.Path(), "slot0.slot"), "");
  EXPECT_NE(FindFile(data_.Path(), "config.xml"), "");
}

// What the display does to the game on the shore: it destroys the window, as `xdotool
// windowclose` asks it to (not a close request), or the server ends.
enum class DisplayLoss { WindowDestroyed, ServerGone };
const char* NameOf(DisplayLoss loss) { return loss == DisplayLoss::ServerGone ? "ServerGone" : "WindowDestroyed"; }
void PrintTo(DisplayLoss loss, std::ostream* out) { *out << NameOf(loss); }

class GameDisplayLossTest : public GameProgramTest, public ::testing::WithParamInterface<DisplayLoss> {};

// Either ends the game as its close button does, saved, rather than by Xlib's exit in the
// middle of a frame.
TEST_P(GameDisplayLossTest, EndsAsACloseWithThePlayerAndTheSettingsSaved) {
  OwnXServer server;
  if (server.Display().empty()) GTEST_SKIP() << "no Xvfb to show a window on";
  std::string display = "DISPLAY=" + server.Display();
  pid_t pid = 0;
  const std::string log = StartOnTheShore(&pid, {display, "SDL_VIDEODRIVER=x11"});
  ASSERT_NE(log.find("shore: run"), std::string::npos) << log;
  ASSERT_EQ(FindFile(data_.Path(), "config.xml"), "") << "the settings are written only at the end";
  if (GetParam() == DisplayLoss::ServerGone) {
    server.Stop();
  } else {
    // The search needs a pattern of its own to pass the window found on to the next command.
    ASSERT_TRUE(RunXTool(server.Display(),
                         {"xdotool", "search", "--sync", "--pid", std::to_string(pid), "--name", ".", "windowclose"}));
  }
  EXPECT_EQ(WaitFor(pid), 0);
  EXPECT_NE(FindFile(data_.Path(), "slot0.slot"), "");
  EXPECT_NE(FindFile(data_.Path(), "config.xml"), "");
  // The log says why the game closed.
  const std::string why = GetParam() == DisplayLoss::ServerGone ? "The connection to the X display broke; closing"
                                                                : "The display destroyed window 0x";
  const std::string ended = ReadFileText(FindFile(data_.Path(), "log.txt"));
  EXPECT_NE(ended.find(why), std::string::npos) << ended;
}

INSTANTIATE_TEST_SUITE_P(Display, GameDisplayLossTest,
                         ::testing::Values(DisplayLoss::WindowDestroyed, DisplayLoss::ServerGone),
                         [](const ::testing::TestParamInfo<DisplayLoss>& info) { return NameOf(info.param); });

// The display goes the moment the game has begun to run, with the start's own ending no
// longer there: the close after the loss must meet neither GL nor Xlib on the dead
// connection, and it saves and ends as a close does.
TEST_F(GameProgramTest, ADisplayLostAsTheGameBeginsToRunEndsItAsAClose) {
  OwnXServer server;
  if (server.Display().empty()) GTEST_SKIP() << "no Xvfb to show a window on";
  errorOutput_ = work_.File("errors.txt");
  const std::string hold = work_.File("held");
  pid_t pid = StartAt(kData,
                      {"DISPLAY=" + server.Display(), "SDL_VIDEODRIVER=x11", "VELMORA_HOLD_AT=running",
                       "VELMORA_HOLD_FILE=" + hold},
                      {"-load"});
  ASSERT_TRUE(PollUntil([&]() { return FileExists(hold) || HasEnded(pid); },
                        std::chrono::milliseconds(5)));
  ASSERT_TRUE(FileExists(hold)) << "it never began to run: " << ReadFileText(errorOutput_);
  server.Stop();
  std::remove(hold.c_str());
  EXPECT_EQ(WaitFor(pid), 0) << ReadFileText(errorOutput_);
  EXPECT_NE(ReadFileText(errorOutput_).find("The connection to the X display broke; closing"), std::string::npos);
  const std::string log = ReadFileText(FindFile(data_.Path(), "log.txt"));
  EXPECT_NE(log.find("The connection to the X display broke; closing"), std::string::npos) << log;
  EXPECT_NE(FindFile(data_.Path(), "config.xml"), "");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data_.Path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name.find("_crash") == std::string::npos && name.find(".dmp") == std::string::npos) << name;
  }
}

// SDL keeps a second connection to the display, over which it wakes a thread waiting in
// SDL for events when another thread posts one; a loss first met there would end the
// program in Xlib, unsaved. A window pumped as the inactive game pumps, with a thread
// posting all the while, never uses that connection (seen through a relay), and so closes
// as on any other loss.
class PumpChildTest : public ProgramTest {
 protected:
  PumpChildTest() : ProgramTest(std::string(VELMORA_BUILD_DIR) + "/tests/pump_child", "none") {}
};

TEST_F(PumpChildTest, APostingThreadDuringTheDisplaysLossLeavesTheCloseToTheWindow) {
  OwnXServer server;
  if (server.Display().empty()) GTEST_SKIP() << "no Xvfb to show a window on";
  XRelay relay(server.Display());
  ASSERT_FALSE(relay.Display().empty());
  pid_t pid = Start({"DISPLAY=" + relay.Display(), "SDL_VIDEODRIVER=x11"});
  auto made = [&](const char* name) {
    return PollUntil([&]() { return FileExists(work_.File(name)) || HasEnded(pid); },
                     std::chrono::milliseconds(10)) &&
           FileExists(work_.File(name));
  };
  ASSERT_TRUE(made("shown"));
  ASSERT_GE(relay.Connections(), 2u) << "SDL opened no second connection";
  const std::size_t wakeups = relay.BytesFrom(1);
  ASSERT_TRUE(made("posted"));
  ASSERT_EQ(relay.BytesFrom(1), wakeups) << "a post woke the pump over SDL's second connection";
  server.Stop();
  EXPECT_EQ(WaitFor(pid), 0);
}

// An X error about a window of another client, as a window manager's frame destroyed just
// before a request on it, is no fault of the program's: it is named once and the program
// goes on, never ended by Xlib's own handler (which exits with 1).
TEST_F(PumpChildTest, AnXErrorOnAnotherClientsWindowIsNamedOnceAndTheProgramGoesOn) {
  OwnXServer server;
  if (server.Display().empty()) GTEST_SKIP() << "no Xvfb to show a window on";
  errorOutput_ = work_.File("errors.txt");
  const pid_t pid = Start({"DISPLAY=" + server.Display(), "SDL_VIDEODRIVER=x11"}, {"foreign-error"});
  EXPECT_EQ(WaitFor(pid), 0) << ReadFileText(errorOutput_);
  EXPECT_TRUE(FileExists(work_.File("survived")));
  const std::string errors = ReadFileText(errorOutput_);
  const std::string line = "not a window of ours; the program goes on";
  const std::size_t first = errors.find(line);
  EXPECT_NE(first, std::string::npos) << errors;
  EXPECT_EQ(errors.find(line, first + 1), std::string::npos) << errors;
}

// The inactive game sleeps in its wait until a message comes: a thread's posted message
// or a termination signal ends that wait with the message, never a wait that ends empty,
// on the display's connection as without one. The child stretches the wait's own looks
// beyond the hang bound, so a wait that the wake-up does not end fails the test.
enum class WaitEnd { Signal, Post };
struct WaitCase {
  WaitEnd end;
  bool onX;
};
std::string NameOf(const WaitCase& c) {
  return std::string(c.end == WaitEnd::Signal ? "Signal" : "Post") + (c.onX ? "OnX" : "Offscreen");
}
void PrintTo(const WaitCase& c, std::ostream* out) { *out << NameOf(c); }

class WaitChildTest : public ProgramTest, public ::testing::WithParamInterface<WaitCase> {
 protected:
  WaitChildTest() : ProgramTest(std::string(VELMORA_BUILD_DIR) + "/tests/wait_child", "none") {}
};

TEST_P(WaitChildTest, TheWaitEndsWithTheMessage) {
  const WaitCase c = GetParam();
  std::unique_ptr<OwnXServer> server;
  std::vector<std::string> environment;
  if (!OwnDisplayIf(c.onX, &server, &environment)) GTEST_SKIP() << "no Xvfb to show a window on";
  pid_t pid = Start(environment, {c.end == WaitEnd::Signal ? "signal" : "post"});
  ASSERT_TRUE(PollUntil([&]() { return FileExists(work_.File("waiting")) || HasEnded(pid); },
                        std::chrono::milliseconds(10)));
  ASSERT_TRUE(FileExists(work_.File("waiting")));
  if (c.end == WaitEnd::Signal) {
    ASSERT_TRUE(PollUntil([&] { return SleepsInPoll(pid, pid); })) << "never waited";
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitFor(pid), 128 + SIGTERM) << "4: a wait ended with nothing to take";
  } else {
    EXPECT_EQ(WaitFor(pid), 0) << "4: a wait ended with nothing to take";
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, WaitChildTest,
                         ::testing::Values(WaitCase{WaitEnd::Signal, false}, WaitCase{WaitEnd::Post, false},
                                           WaitCase{WaitEnd::Signal, true}, WaitCase{WaitEnd::Post, true}),
                         [](const ::testing::TestParamInfo<WaitCase>& info) { return NameOf(info.param); });

// The display goes while the inactive program sleeps in its wait: the pump finds the loss
// on the connection itself before any Xlib call meets it, and the window closes as on any
// other loss. A libX11 before 1.7 (the test switch stands for one) has no exit handler to
// return from: the first call of its that met the broken connection would end the process.
class WaitLossTest : public ProgramTest {
 protected:
  WaitLossTest() : ProgramTest(std::string(VELMORA_BUILD_DIR) + "/tests/wait_child", "none") {}
};

TEST_F(WaitLossTest, TheLossIsFoundBeforeAnXlibCallMeetsIt) {
  OwnXServer server;
  if (server.Display().empty()) GTEST_SKIP() << "no Xvfb to show a window on";
  pid_t pid = Start({"DISPLAY=" + server.Display(), "SDL_VIDEODRIVER=x11", "VELMORA_TEST_XLIB_EXITS=1"}, {"signal"});
  ASSERT_TRUE(PollUntil([&]() { return FileExists(work_.File("waiting")) || HasEnded(pid); },
                        std::chrono::milliseconds(10)));
  ASSERT_TRUE(FileExists(work_.File("waiting")));
  // Only once it sleeps in the wait: a server gone in the middle of an Xlib call is met there.
  ASSERT_TRUE(PollUntil([&] { return SleepsInPoll(pid, pid); })) << "never waited";
  server.Stop();
  EXPECT_EQ(WaitFor(pid), 0) << "1: Xlib ended the process";
}

// The second start of a player's game in one login ends at once with 0 and says why on
// standard error, in one line.
TEST_F(GameProgramTest, SecondStartEndsAtOnceWithZeroAndSaysTheGameRuns) {
  pid_t first = StartAt(kData);
  ASSERT_TRUE(WaitUntilStarted(first));
  // In a folder of its own, so that only its own log could be found there.
  TempFolder secondWork, output;
  errorOutput_ = output.File("errors.txt");
  pid_t second = StartIn(secondWork);
  EXPECT_EQ(WaitFor(second), 0);
  EXPECT_EQ(ReadFileText(errorOutput_), "Kelvarin_OskamereWQ already runs for this user in this login; this start ends.\n");
  // It wrote no log, in its working folder or anywhere else.
  EXPECT_FALSE(FileExists(secondWork.File("log.txt")));
  EXPECT_EQ(WaitFor(first, std::chrono::milliseconds(100)), -1) << "the first one must keep running";
  kill(first, SIGTERM);
  EXPECT_EQ(WaitFor(first), 128 + SIGTERM);
}

// The sample data in the work folder, by links, so that the work folder holds only what
// the game itself writes there.
void LinkTheData(const TempFolder& work) {
  for (const auto& entry : std::filesystem::directory_iterator(kData))
    std::filesystem::create_symlink(entry.path(), work.File(entry.path().filename().string()));
}

std::string ReadAll(const std::string& path) {
  std::ifstream file(path);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

const char kPlayerFolder[] = "Nimbrel/Kelvarin_OskamereWQ";

// The login a start is in, by its XDG_RUNTIME_DIR.
enum class Login {
  kTests,   // the test's own runtime folder
  kOther,   // a runtime folder of its own: another login
  kNone,    // none, as cron, env -i or su leave it
  kSystem,  // the folder the system keeps for the user's login, /run/user/<uid>
};

// How a second start reaches the player's data home, or what else holds the guard's name.
struct TwoStarts {
  const char* what;
  // The data home of the first start, made or not; of the second, and what befalls the
  // folders once the first runs. Paths are under `home`; the first start's data home is
  // relative to its working folder where it does not begin with '/'.
  std::function<void(const TempFolder& home, std::string* first, std::string* second)> arrange;
  std::function<bool(const TempFolder& home)> befall;  // false: the case cannot be made here
  Login first = Login::kTests;
  Login second = Login::kTests;
  bool foreignHolder = false;  // a process of another user holds the name first
  bool relativeHome = false;   // HOME relative and no XDG_DATA_HOME: the data home by HOME
};

// The folder the system keeps for this user's login, made for the test where there is none
// (as root may) and removed with the object; one that is there is a real login's, which the
// test leaves alone, as its copies would meet the player's.
class SystemLoginFolder {
 public:
  SystemLoginFolder() : mPath("/run/user/" + std::to_string(geteuid())) {
    mMade = mkdir(mPath.c_str(), 0700) == 0;
    mError = mMade ? 0 : errno;
  }
  ~SystemLoginFolder() {
    std::error_code none;
    if (mMade) std::filesystem::remove_all(mPath, none);
  }
  SystemLoginFolder(const SystemLoginFolder&) = delete;
  SystemLoginFolder& operator=(const SystemLoginFolder&) = delete;
  bool Made() const { return mMade; }
  const std::string& Path() const { return mPath; }
  std::string WhyNot() const {
    return mError == EEXIST ? mPath + " is there: a real login's" : mPath + " cannot be made: " + strerror(mError);
  }

 private:
  std::string mPath;
  bool mMade = false;
  int mError = 0;
};

// Whether this process may mount (root, with a mount namespace of its own to do it in).
bool RunInOwnMountNamespace() {
  static const int allowed = [] { return unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0; }();
  return allowed;
}

// One copy per user and login, whatever path leads to the data home: however the second
// start reaches the first's data home it ends at once with 0, one line on standard error
// and nothing written. A copy in another login runs beside it; a name held first by a
// process of another user keeps no start from running, and its log says it runs without
// the guard.
TEST_F(GameProgramTest, OneCopyPerUserAndLoginWhateverPathLeadsToTheDataHome) {
  namespace fs = std::filesystem;
  const auto oneHome = [](const TempFolder& home, std::string* first, std::string* second) {
    fs::create_directories(home.File("share"));
    *first = *second = home.File("share");
  };
  const TwoStarts cases[] = {
      {"the data home moved and a link put at its old path",
       [](const TempFolder& home, std::string* first, std::string* second) {
         fs::create_directories(home.File("share"));
         *first = *second = home.File("share");
       },
       [](const TempFolder& home) {
         fs::create_directories(home.File("disk"));
         fs::rename(home.File("share"), home.File("disk/share"));
         fs::create_directory_symlink(home.File("disk/share"), home.File("share"));
         return true;
       }},
      {"the data home reached through a bind mount",
       [](const TempFolder& home, std::string* first, std::string* second) {
         fs::create_directories(home.File("share"));
         fs::create_directories(home.File("mounted"));
         *first = home.File("share");
         *second = home.File("mounted");
       },
       [](const TempFolder& home) {
         return RunInOwnMountNamespace() &&
                mount(home.File("share").c_str(), home.File("mounted").c_str(), nullptr, MS_BIND, nullptr) == 0;
       }},
      {"a data home that is a link, pointed at a copy",
       [](const TempFolder& home, std::string* first, std::string* second) {
         fs::create_directories(home.File("a"));
         fs::create_directory_symlink(home.File("a"), home.File("share"));
         *first = *second = home.File("share");
       },
       [](const TempFolder& home) {
         fs::copy(home.File("a"), home.File("b"), fs::copy_options::recursive);
         fs::remove(home.File("share"));
         fs::create_directory_symlink(home.File("b"), home.File("share"));
         return true;
       }},
      {"a relative HOME",
       [](const TempFolder&, std::string* first, std::string* second) { *first = *second = "player"; },
       nullptr, Login::kTests, Login::kTests, false, true},
      {"a data home not made yet, spelt through a link and '..'",
       [](const TempFolder& home, std::string* first, std::string* second) {
         // The system's "link/.." is the link's target's parent, not the folder the link is in.
         fs::create_directories(home.File("real/x"));
         fs::create_directory_symlink(home.File("real/x"), home.File("link"));
         *first = home.File("link/../fresh/share");
         *second = home.File("real/fresh/share");
       },
       nullptr},
      {"another login beside it", oneHome, nullptr, Login::kTests, Login::kOther},
      {"the name held first by a process of another user", oneHome, nullptr, Login::kTests, Login::kTests, true},
      {"5,000 connections made to the name first", oneHome,
       [this](const TempFolder&) {
         EXPECT_EQ(ConnectionsTaken(GuardName(), 5000), 5000) << "the running copy's queue stayed full";
         return true;
       }},
      {"the first with the system's login folder, the second without XDG_RUNTIME_DIR", oneHome, nullptr,
       Login::kSystem, Login::kNone},
      {"the first without XDG_RUNTIME_DIR, the second with the system's login folder", oneHome, nullptr,
       Login::kNone, Login::kSystem},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder home, work, secondWork, output, otherLogin;
    // A mount made below the home goes before the home does, however the case ends.
    struct Unmount {
      std::string at;
      ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{home.File("mounted")};
    LinkTheData(work);
    std::string firstHome, secondHome;
    c.arrange(home, &firstHome, &secondHome);
    auto environment = [&](const std::string& dataHome) -> std::vector<std::string> {
      if (c.relativeHome) return {"HOME=" + dataHome, "XDG_DATA_HOME="};
      return {"XDG_DATA_HOME=" + dataHome};
    };
    // The copy's log, wherever its data home is.
    auto logOf = [&](const std::string& dataHome) {
      const std::string root = c.relativeHome ? work.File(dataHome + "/.local/share") : dataHome;
      return ReadAll(root + "/" + kPlayerFolder + "/log.txt");
    };
    std::unique_ptr<SystemLoginFolder> system;
    if (c.first == Login::kSystem || c.second == Login::kSystem) {
      system = std::make_unique<SystemLoginFolder>();
      if (!system->Made()) {
        std::cout << "[  SKIPPED ] " << c.what << ": " << system->WhyNot() << "\n";
        continue;
      }
    }
    // Each start in its login, and the name its guard is then.
    auto loginFolder = [&](Login login) {
      switch (login) {
        case Login::kTests: return runtime_.Path();
        case Login::kOther: return otherLogin.Path();
        case Login::kNone: return platform::InstanceLock::LoginRuntimeFolder(geteuid(), nullptr);
        case Login::kSystem: return system->Path();
      }
      return std::string();
    };
    auto startIn = [&](const TempFolder& folder, std::vector<std::string> extra, Login login) {
      withRuntimeFolder_ = login == Login::kTests;
      if (login == Login::kOther || login == Login::kSystem) extra.push_back("XDG_RUNTIME_DIR=" + loginFolder(login));
      return StartIn(folder, extra);
    };
    // The user's own logins are the machine's: a copy of the user's may run in one already.
    if (!SocketsOn(GuardName(loginFolder(c.first))).empty()) {
      std::cout << "[  SKIPPED ] " << c.what << ": a program of this user's runs in that login\n";
      continue;
    }
    std::unique_ptr<ForeignHolder> foreign;
    if (c.foreignHolder) {
      foreign = std::make_unique<ForeignHolder>(GuardName(loginFolder(c.first)), 65534);
      if (foreign->Pid() == 0) {
        std::cout << "[  SKIPPED ] " << c.what << ": not root, no process of another user can be made here\n";
        continue;
      }
      ASSERT_TRUE(foreign->Holds());
    }
    pid_t first = startIn(work, environment(firstHome), c.first);
    if (c.foreignHolder) {
      // It runs without the guard: its log says so once its start is through.
      ASSERT_TRUE(PollUntil([&]() {
        return logOf(firstHome).find("Build time") != std::string::npos || HasEnded(first);
      }, std::chrono::milliseconds(10)));
      const std::string log = logOf(firstHome);
      EXPECT_NE(log.find("This copy runs without the single-instance guard: a process of another user (user 65534, "
                         "process " + std::to_string(foreign->Pid()) + ") holds its name"),
                std::string::npos)
          << log;
      EXPECT_EQ(WaitFor(first, std::chrono::milliseconds(100)), -1) << "it must keep running";
      kill(first, SIGTERM);
      EXPECT_EQ(WaitFor(first), 128 + SIGTERM);
      continue;
    }
    ASSERT_TRUE(WaitUntilStarted(first));
    ASSERT_TRUE(PollUntil([&]() { return logOf(firstHome).find("Build time") != std::string::npos; },
                          std::chrono::milliseconds(10)));
    EXPECT_TRUE(HoldsName(first, GuardName(loginFolder(c.first))));
    if (c.befall && !c.befall(home)) {
      std::cout << "[  SKIPPED ] " << c.what << ": this test may not mount here\n";
      kill(first, SIGTERM);
      EXPECT_EQ(WaitFor(first), 128 + SIGTERM);
      continue;
    }
    errorOutput_ = output.File("errors.txt");
    // A relative data home is the working folder's: the second starts where the first did.
    const pid_t secondPid = startIn(c.relativeHome ? work : secondWork, environment(secondHome), c.second);
    errorOutput_.clear();
    if (GuardName(loginFolder(c.second)) != GuardName(loginFolder(c.first))) {
      EXPECT_TRUE(WaitUntilStarted(secondPid)) << ReadAll(output.File("errors.txt"));
      EXPECT_TRUE(HoldsName(secondPid, GuardName(loginFolder(c.second))));
      EXPECT_TRUE(HoldsName(first, GuardName(loginFolder(c.first))));
      kill(secondPid, SIGTERM);
      EXPECT_EQ(WaitFor(secondPid), 128 + SIGTERM);
    } else {
      EXPECT_EQ(WaitFor(secondPid), 0);
      EXPECT_EQ(ReadAll(output.File("errors.txt")),
                "Kelvarin_OskamereWQ already runs for this user in this login; this start ends.\n");
      if (!c.relativeHome) {
        EXPECT_TRUE(fs::is_empty(secondWork.Path()));
      }
    }
    EXPECT_EQ(WaitFor(first, std::chrono::milliseconds(100)), -1) << "the first one must keep running";
    kill(first, SIGTERM);
    EXPECT_EQ(WaitFor(first), 128 + SIGTERM);
    const std::string log = logOf(firstHome);
    EXPECT_EQ(log.find("Build time"), log.rfind("Build time")) << "a second copy logged: " << log;
    EXPECT_EQ(log.find("single-instance guard"), std::string::npos) << log;
  }
}

// What a second start meets in the first copy.
enum class FirstCopy {
  kRunning,
  kStopped,   // SIGSTOP, a debugger, a laptop's suspend of one process: no pass of its loop
  kStarting,  // the guard taken, its window and content not yet
};

const char* NameOf(FirstCopy first) {
  switch (first) {
    case FirstCopy::kRunning: return "running";
    case FirstCopy::kStopped: return "stopped";
    case FirstCopy::kStarting: return "still starting";
  }
  return "";
}

// Each file and folder under the folder, with its size, by path.
std::string TreeOf(const std::string& folder) {
  std::string tree;
  std::error_code none;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, none);
       it != std::filesystem::recursive_directory_iterator(); it.increment(none)) {
    const auto& entry = *it;
    tree += entry.path().string().substr(folder.size());
    if (entry.is_regular_file(none)) tree += " " + std::to_string(entry.file_size(none));
    tree += "\n";
  }
  return tree;
}

// Whether the process is stopped, as its state in /proc says.
bool IsStopped(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::size_t end = stat.rfind(')');
  return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] == 'T';
}

// Whatever befalls the player's folder and whatever the first copy is doing, a second copy
// on that data home ends at once, with 0, and writes nothing: the guard is a name the kernel
// holds for the first copy, which no file operation reaches. Nor does the guard make a folder
// behind the player's back.
TEST_F(GameProgramTest, ASecondCopyEndsAtOnceWhateverBefallsTheFolderOrTheFirstCopy) {
  namespace fs = std::filesystem;
  using Step = std::function<void(const std::string& player, const TempFolder& elsewhere)>;
  const Step movedAwayAndACopyPutBack = [](const std::string& player, const TempFolder&) {
    fs::rename(player, player + ".old");
    fs::copy(player + ".old", player, fs::copy_options::recursive);
  };
  const Step movedAway = [](const std::string& player, const TempFolder&) { fs::rename(player, player + ".bak"); };
  // As mv moves it: into a folder that is at the path by then.
  const Step movedBack = [](const std::string& player, const TempFolder&) {
    const fs::path into = fs::path(player) / (fs::path(player).filename().string() + ".bak");
    fs::rename(player + ".bak", fs::is_directory(player) ? into : fs::path(player));
  };
  const Step deleted = [](const std::string& player, const TempFolder&) { fs::remove_all(player); };
  using F = FirstCopy;
  const struct {
    FirstCopy first;
    const char* what;
    Step before;  // before the first start
    Step fate;    // then, before the second start
    Step after;   // after the second's end
  } cases[] = {
      {F::kRunning, "read-only", nullptr,
       [](const std::string& player, const TempFolder&) { fs::permissions(player, fs::perms(0555)); }, nullptr},
      {F::kRunning, "moved away and made anew", nullptr,
       [](const std::string& player, const TempFolder&) {
         fs::rename(player, player + ".old");
         fs::create_directory(player);
       },
       nullptr},
      {F::kRunning, "replaced by a file", nullptr,
       [](const std::string& player, const TempFolder&) {
         fs::rename(player, player + ".old");
         WriteFileText(player, "");
       },
       nullptr},
      {F::kRunning, "reached through a link",
       [](const std::string& player, const TempFolder& elsewhere) {
         fs::create_directories(fs::path(player).parent_path());
         fs::create_symlink(elsewhere.Path(), player);
       },
       nullptr, nullptr},
      {F::kRunning, "moved away and a copy put back", nullptr, movedAwayAndACopyPutBack, nullptr},
      {F::kRunning, "moved away and back", nullptr, movedAway, movedBack},
      {F::kRunning, "deleted", nullptr, deleted, nullptr},
      {F::kStopped, "moved away and a copy put back", nullptr, movedAwayAndACopyPutBack, nullptr},
      {F::kStopped, "moved away and back", nullptr, movedAway, movedBack},
      {F::kStopped, "deleted", nullptr, deleted, nullptr},
      {F::kStarting, "moved away and a copy put back", nullptr, movedAwayAndACopyPutBack, nullptr},
      {F::kStarting, "moved away and back", nullptr, movedAway, movedBack},
      {F::kStarting, "deleted", nullptr, deleted, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("the first copy ") + NameOf(c.first) + ", the player's folder " + c.what);
    TempFolder home, elsewhere, work, secondWork, output;
    dataHome_ = home.Path();
    LinkTheData(work);
    const std::string player = home.File(kPlayerFolder);
    // A player's folder from an earlier start; the one still starting has not written in it yet.
    fs::create_directories(player);
    WriteFileText(player + "/notes.txt", "the player's");
    if (c.before) {
      fs::remove_all(player);
      c.before(player, elsewhere);
    }
    const std::string hold = output.File("held");
    pid_t first = c.first == F::kStarting
                      ? StartIn(work, {"VELMORA_HOLD_AT=locked", "VELMORA_HOLD_FILE=" + hold})
                      : StartIn(work);
    if (c.first == F::kStarting) {
      ASSERT_TRUE(PollUntil([&]() { return FileExists(hold) || HasEnded(first); },
                            std::chrono::milliseconds(5)));
      ASSERT_TRUE(FileExists(hold)) << "the first copy never took its guard";
    } else {
      ASSERT_TRUE(WaitUntilStarted(first));
      ASSERT_TRUE(PollUntil([&]() { return ReadAll(player + "/log.txt").find("Build time") != std::string::npos; },
                            std::chrono::milliseconds(10)));
    }
    if (c.first == F::kStopped) {
      kill(first, SIGSTOP);
      ASSERT_TRUE(PollUntil([&]() { return IsStopped(first); }));
    }
    if (c.fate) c.fate(player, elsewhere);
    const std::string before = TreeOf(home.Path());
    EXPECT_TRUE(HoldsName(first, GuardName()));
    EXPECT_EQ(WaitFor(StartIn(secondWork)), 0);
    EXPECT_TRUE(fs::is_empty(secondWork.Path()));
    // A first copy that makes no pass writes nothing: whatever changed, the second wrote.
    if (c.first != F::kRunning) {
      EXPECT_EQ(TreeOf(home.Path()), before) << "the second copy wrote";
    }
    if (c.after) c.after(player, elsewhere);
    // Nothing made the folder anew while it was away (a running copy's own saves may: they
    // go where the player's folder is named).
    if (c.first != F::kRunning) {
      EXPECT_FALSE(fs::exists(player + "/" + fs::path(player).filename().string() + ".bak"))
          << "the saves ended up inside themselves";
    }
    if (c.first == F::kStopped) kill(first, SIGCONT);
    if (c.first == F::kStarting) std::remove(hold.c_str());
    EXPECT_EQ(WaitFor(first, std::chrono::milliseconds(100)), -1) << "the first one must keep running";
    kill(first, SIGTERM);
    EXPECT_EQ(WaitFor(first), 128 + SIGTERM);
    const std::string log = ReadAll(player + "/log.txt");
    EXPECT_EQ(log.find("Build time"), log.rfind("Build time")) << "a second copy logged: " << log;
    std::error_code none;
    fs::permissions(player, fs::perms::owner_all, none);
  }
}

// A second copy that crashes before it has reached the lock leaves the running copy's log
// as it was, and its own report, under a name of its own, beside it.
TEST_F(GameProgramTest, ASecondCopyThatCrashesBeforeTheLockLeavesTheRunningCopysLog) {
  TempFolder work, secondWork, output;
  LinkTheData(work);
  pid_t first = StartIn(work);
  ASSERT_TRUE(WaitUntilStarted(first));
  const std::string player = data_.File(kPlayerFolder);
  ASSERT_TRUE(PollUntil([&]() { return ReadAll(player + "/log.txt").find("Build time") != std::string::npos; },
                        std::chrono::milliseconds(10)));
  const std::string before = ReadAll(player + "/log.txt");
  const std::string hold = output.File("held");
  pid_t second = StartIn(secondWork, {"VELMORA_HOLD_AT=lock", "VELMORA_HOLD_FILE=" + hold, "VELMORA_HOLD_FAULT=1",
                                      // The fault reaches the program's own handler, as without the sanitizers.
                                      "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0:"
                                      "use_sigaltstack=0"});
  ASSERT_TRUE(PollUntil([&]() { return FileExists(hold) || HasEnded(second); },
                        std::chrono::milliseconds(5)));
  ASSERT_TRUE(FileExists(hold)) << "the second copy never came to its lock";
  std::remove(hold.c_str());
  EXPECT_EQ(WaitFor(second), 128 + SIGSEGV);
  const std::string after = ReadAll(player + "/log.txt");
  EXPECT_EQ(after.substr(0, before.size()), before) << "the running copy's log was replaced";
  EXPECT_FALSE(FileExists(player + "/Kelvarin_OskamereWQ_crash.txt"));
  const std::string report = ReadAll(player + "/Kelvarin_OskamereWQ_crash_" + std::to_string(second) + ".txt");
  EXPECT_NE(report.find("Kelvarin_OskamereWQ caused an "), std::string::npos) << report;
  EXPECT_TRUE(std::filesystem::is_empty(secondWork.Path()));
  EXPECT_EQ(WaitFor(first, std::chrono::milliseconds(100)), -1) << "the first one must keep running";
  kill(first, SIGTERM);
  EXPECT_EQ(WaitFor(first), 128 + SIGTERM);
}

// A FIFO named log.txt in the player's folder (a player pipes the log into a tool that does
// not read yet): the start does not wait on it, the log is standard error alone with a line
// that says why, and SIGTERM ends the start, at once after the lock or later.
TEST_F(GameProgramTest, AFifoInPlaceOfTheLogHoldsNoStartAndSigtermEndsIt) {
  for (const bool afterTheLine : {false, true}) {
    SCOPED_TRACE(afterTheLine ? "once the line is there" : "at once after the lock");
    TempFolder work, home, output;
    dataHome_ = home.Path();
    LinkTheData(work);
    const std::string log = home.File(std::string(kPlayerFolder) + "/log.txt");
    std::filesystem::create_directories(home.File(kPlayerFolder));
    ASSERT_EQ(mkfifo(log.c_str(), 0600), 0);
    errorOutput_ = output.File("errors.txt");
    pid_t pid = StartIn(work);
    ASSERT_TRUE(WaitUntilStarted(pid));
    const std::string line = "The log is not kept in " + log + ": that is a FIFO, not a file; it goes to standard error alone";
    if (afterTheLine) {
      EXPECT_TRUE(PollUntil([&]() { return ReadAll(errorOutput_).find(line) != std::string::npos; },
                            std::chrono::milliseconds(10)))
          << ReadAll(errorOutput_);
    }
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitFor(pid), 128 + SIGTERM);
    EXPECT_TRUE(std::filesystem::is_fifo(log));
    if (afterTheLine) {
      EXPECT_NE(ReadAll(errorOutput_).find("Build time"), std::string::npos);
    }
  }
}

// Standard error a pipe whose reader has stalled (a launcher that captures it and stops
// reading), full while the start goes on: SIGTERM still ends it.
TEST_F(GameProgramTest, SigtermEndsAStartWhoseErrorStreamStalls) {
  TempFolder work, output;
  LinkTheData(work);
  StallingPipe errors;
  outputPipe_ = errors.Writer();
  const std::string hold = output.File("held");
  pid_t pid = StartIn(work, {"VELMORA_HOLD_AT=lock", "VELMORA_HOLD_FILE=" + hold});
  outputPipe_ = -1;
  ASSERT_TRUE(PollUntil([&]() {
    errors.Drain();
    return FileExists(hold) || HasEnded(pid);
  }, std::chrono::milliseconds(5)));
  ASSERT_TRUE(FileExists(hold)) << "it never came to its lock: " << errors.Read();
  errors.Fill();
  kill(pid, SIGTERM);
  std::remove(hold.c_str());
  EXPECT_EQ(WaitFor(pid), 128 + SIGTERM);
}

// What a start logs before its settings exist goes into the player's folder, also when
// the start then fails; the working folder gets no log.
TEST_F(GameProgramTest, AnEarlyEntryIsLoggedInThePlayersFolderAndNoneInTheWorkingFolder) {
  const struct {
    const char* what;
    std::vector<std::string> environment;
    const char* settings;  // a config.xml the player's folder holds first; null: none
    int exitCode;
    const char* entry;
  } cases[] = {
      {"lock", {"XDG_RUNTIME_DIR=" + runtime_.File("gone"), "VELMORA_FAIL_AT=lock"}, nullptr, 5,
       "cannot be taken (Permission denied). Two copies at once would write over each other's saves."},
      {"settings", {}, "not a settings file", 5, "is damaged; kept as \".bad\""},
      {"window", {"SDL_VIDEODRIVER=dummy"}, nullptr, 2, "Create window failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder work, home;
    dataHome_ = home.Path();
    if (c.settings) {
      std::filesystem::create_directories(home.File(kPlayerFolder));
      std::ofstream(home.File(std::string(kPlayerFolder) + "/config.xml")) << c.settings;
    }
    EXPECT_EQ(WaitFor(StartIn(work, c.environment)), c.exitCode);
    EXPECT_FALSE(FileExists(work.File("log.txt")));
    const std::string log = ReadAll(home.File(std::string(kPlayerFolder) + "/log.txt"));
    EXPECT_NE(log.find(c.entry), std::string::npos) << log;
  }
}

// The working folder may hold a log.txt of the player's own, or be a game folder where no
// file can be made; the data home may hold another program's log.txt. A start leaves each
// as it was, and its first line names the log it then keeps in the player's folder.
TEST_F(GameProgramTest, AStartLeavesLogsNotItsOwnAndNamesItsLogFirst) {
  const struct {
    const char* what;
    bool logIsAFolder;
  } cases[] = {{"a player's log in the working folder", false}, {"a working folder that takes no log", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder work, home, output;
    dataHome_ = home.Path();
    errorOutput_ = output.File("errors.txt");
    if (c.logIsAFolder)
      std::filesystem::create_directory(work.File("log.txt"));
    else
      WriteFileText(work.File("log.txt"), "the player's own notes");
    WriteFileText(home.File("log.txt"), "another program's log");
    EXPECT_EQ(WaitFor(StartIn(work)), 5);  // the working folder holds no game data
    EXPECT_EQ(ReadAll(home.File("log.txt")), "another program's log");
    if (c.logIsAFolder) {
      EXPECT_TRUE(std::filesystem::is_directory(work.File("log.txt")));
    } else {
      EXPECT_EQ(ReadAll(work.File("log.txt")), "the player's own notes");
    }
    const std::string log = home.File(std::string(kPlayerFolder) + "/log.txt");
    const std::string errors = ReadAll(errorOutput_);
    EXPECT_EQ(errors.substr(0, errors.find('\n')), log) << errors;
    EXPECT_NE(ReadAll(log).find("No game data"), std::string::npos) << ReadAll(log);
  }
}

// A crash while the start makes its window, before the settings name the player's folder:
// the report, the dump and the entries made so far go to that folder, made for them; the
// working folder gets nothing.
TEST_F(GameProgramTest, ACrashBeforeTheSettingsReportsInThePlayersFolderWithTheEntriesSoFar) {
  TempFolder work, home, output;
  dataHome_ = home.Path();
  withRuntimeFolder_ = false;
  // An entry before the window: no guard can be had.
  errorOutput_ = output.File("errors.txt");
  const std::string hold = output.File("held");
  pid_t pid = StartIn(work, {"XDG_RUNTIME_DIR=" + runtime_.File("gone"), "VELMORA_FAIL_AT=lock", "VELMORA_HOLD_AT=window",
                             "VELMORA_HOLD_FILE=" + hold,
                             // The fault reaches the program's own handler, as without the sanitizers.
                             "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0:use_sigaltstack=0"});
  ASSERT_TRUE(PollUntil([&]() { return FileExists(hold) || HasEnded(pid); },
                        std::chrono::milliseconds(5)));
  ASSERT_TRUE(FileExists(hold)) << "it never made its window: " << ReadAll(errorOutput_);
  kill(pid, SIGSEGV);
  EXPECT_EQ(WaitFor(pid), 128 + SIGSEGV);
  const std::string player = home.File(kPlayerFolder);
  const std::string report = ReadAll(player + "/Kelvarin_OskamereWQ_crash.txt");
  EXPECT_NE(report.find("Kelvarin_OskamereWQ caused an "), std::string::npos) << report;
  EXPECT_NE(ReadAll(player + "/log.txt").find("cannot be taken"), std::string::npos)
      << ReadAll(player + "/log.txt");
  bool dumped = false;
  for (const auto& entry : std::filesystem::directory_iterator(player))
    dumped = dumped || entry.path().extension() == ".dmp";
  EXPECT_TRUE(dumped);
  EXPECT_TRUE(std::filesystem::is_empty(work.Path()));
}

TEST_F(GameProgramTest, FailuresToStartEndNonZero) {
  const std::string config = data_.File("Nimbrel/Kelvarin_OskamereWQ/config.xml");
  // No window: the video driver has no OpenGL. Nothing else has started yet.
  pid_t pid = Start({"SDL_VIDEODRIVER=dummy"});
  EXPECT_EQ(WaitFor(pid), 2);
  EXPECT_FALSE(FileExists(config));
  // A window, but no device: the GL version is below what the device needs. The
  // settings are still written.
  pid = Start({"MESA_GL_VERSION_OVERRIDE=2.1"});
  EXPECT_EQ(WaitFor(pid), 4);
  EXPECT_TRUE(FileExists(config));
}

TEST_F(GameProgramTest, WithoutItsDataItSaysSoAndEndsNonZero) {
  // The work folder holds no content packs.
  pid_t pid = Start();
  EXPECT_EQ(WaitFor(pid), 5);
  std::ifstream file(FindFile(data_.Path(), "log.txt"));
  const std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("No game data"), std::string::npos) << log;
}

}  // namespace
