// A window manager that does not answer while a program starts: under one, the first show of
// the window is only a request to it, which a stopped one holds as long as it stays stopped
// and a killed one never does. The program runs on all the same, its window shows once the
// manager goes on or is gone, and a termination signal ends the start, also one held by an X
// server that does not answer.
#include "ProgramTest.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <thread>

namespace {

// openbox on the display, managing once its start-up command has run; it goes with the object.
class OwnWindowManager {
 public:
  // `configuration`: an openbox rc.xml to use instead of the user's, when given.
  OwnWindowManager(const std::string& display, const std::string& readyFile, const std::string& configuration = "") {
    std::vector<std::string> env{"DISPLAY=" + display};
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> words{"openbox", "--startup", "touch " + readyFile};
    if (!configuration.empty())
      for (const std::string& word : {std::string("--config-file"), configuration}) words.push_back(word);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int stream : {1, 2}) posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&mPid, "openbox", &actions, nullptr, argv.data(), envp.data()) != 0) mPid = 0;
    posix_spawn_file_actions_destroy(&actions);
    mReady = mPid != 0 && PollUntil([&]() { return FileExists(readyFile) || HasEnded(mPid); },
                                    std::chrono::milliseconds(10)) &&
             FileExists(readyFile);
  }
  ~OwnWindowManager() { Kill(); }
  OwnWindowManager(const OwnWindowManager&) = delete;
  OwnWindowManager& operator=(const OwnWindowManager&) = delete;
  bool Ready() const { return mReady; }
  void Pause() { kill(mPid, SIGSTOP); }
  void Resume() { kill(mPid, SIGCONT); }
  void Kill() {
    if (mPid == 0) return;
    kill(mPid, SIGKILL);
    waitpid(mPid, nullptr, 0);
    mPid = 0;
  }

 private:
  pid_t mPid = 0;
  bool mReady = false;
};

// The windows of the process on the display, those mapped and viewable only when asked.
std::vector<std::string> WindowsOf(const std::string& display, pid_t pid, bool viewable) {
  std::vector<std::string> words{"xdotool", "search"};
  if (viewable) words.push_back("--onlyvisible");
  for (const std::string& word : {std::string("--pid"), std::to_string(pid)}) words.push_back(word);
  std::string found;
  std::vector<std::string> windows;
  if (!RunXTool(display, words, &found)) return windows;
  std::istringstream lines(found);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) windows.push_back(line);
  return windows;
}

bool ShowsAWindowOf(const std::string& display, pid_t pid) { return !WindowsOf(display, pid, true).empty(); }

bool HasXdotool() { return RunXTool("", {"xdotool", "--version"}); }

// What befalls the start under the stopped manager.
enum class Then {
  ManagerGoesOn,   // it runs; the manager is continued
  ManagerKilled,   // it runs; the manager is killed, its request lost
  Signal,          // SIGTERM as it is about to show its window
  ServerStopped,   // the X server stops too as it shows its window, then SIGTERM
};

struct ManagerCase {
  const char* name;
  bool game;  // else Dimshade
  Then then;
};
void PrintTo(const ManagerCase& c, std::ostream* out) { *out << c.name; }

class WindowManagerTest : public ProgramTest, public ::testing::WithParamInterface<ManagerCase> {
 protected:
  WindowManagerTest()
      : ProgramTest(GetParam().game ? std::string(VELMORA_BUILD_DIR) + "/sources/Kelvarin_OskamereWQ"
                                    : std::string(VELMORA_BUILD_DIR) + "/screensaver/Dimshade",
                    "") {}
};

TEST_P(WindowManagerTest, TheStartGoesOnOrEndsAtTheSignal) {
  const ManagerCase c = GetParam();
  OwnXServer server;
  if (server.Display().empty()) GTEST_SKIP() << "no Xvfb to show a window on";
  OwnWindowManager manager(server.Display(), work_.File("managing"));
  if (!manager.Ready()) GTEST_SKIP() << "no openbox to manage the windows";
  if (!HasXdotool()) GTEST_SKIP() << "no xdotool to find the windows";
  manager.Pause();
  errorOutput_ = work_.File("errors.txt");
  const std::string hold = work_.File("held");
  const bool signalled = c.then == Then::Signal || c.then == Then::ServerStopped;
  const std::vector<std::string> environment{"DISPLAY=" + server.Display(), "SDL_VIDEODRIVER=x11",
                                             std::string("VELMORA_HOLD_AT=") + (signalled ? "shown" : "running"),
                                             "VELMORA_HOLD_FILE=" + hold};
  const pid_t pid = c.game ? StartAt(std::string(VELMORA_SOURCE_DIR) + "/data", environment)
                           : Start(environment, {"/s"});
  ASSERT_TRUE(PollUntil([&]() { return FileExists(hold) || HasEnded(pid); },
                        std::chrono::milliseconds(5)));
  ASSERT_TRUE(FileExists(hold)) << "it never came to that step: " << ReadFileText(errorOutput_);
  if (signalled) {
    if (c.then == Then::ServerStopped) server.Pause();
    std::remove(hold.c_str());
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitFor(pid), 128 + SIGTERM);
    server.Resume();
    return;
  }
  // Running, its window not shown yet.
  EXPECT_FALSE(ShowsAWindowOf(server.Display(), pid));
  std::remove(hold.c_str());
  if (c.then == Then::ManagerGoesOn) manager.Resume();
  else manager.Kill();
  EXPECT_TRUE(PollUntil([&]() { return ShowsAWindowOf(server.Display(), pid); }, std::chrono::milliseconds(50)));
  if (c.game) {
    const std::string log = ReadFileText(data_.File("Nimbrel/Kelvarin_OskamereWQ/log.txt"));
    EXPECT_NE(log.find("The window manager has not shown the window"), std::string::npos) << log;
  }
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitFor(pid), 128 + SIGTERM);
}

INSTANTIATE_TEST_SUITE_P(
    Stopped, WindowManagerTest,
    ::testing::Values(ManagerCase{"GameManagerGoesOn", true, Then::ManagerGoesOn},
                      ManagerCase{"GameManagerKilled", true, Then::ManagerKilled},
                      ManagerCase{"GameSignal", true, Then::Signal},
                      ManagerCase{"GameServerStopped", true, Then::ServerStopped},
                      ManagerCase{"DimshadeManagerGoesOn", false, Then::ManagerGoesOn},
                      ManagerCase{"DimshadeManagerKilled", false, Then::ManagerKilled},
                      ManagerCase{"DimshadeSignal", false, Then::Signal},
                      ManagerCase{"DimshadeServerStopped", false, Then::ServerStopped}),
    [](const ::testing::TestParamInfo<ManagerCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The game in a window of 800 x 600, as a player who chose a window has it, or full screen.
class GameUnderAManagerTest : public ProgramTest {
 protected:
  GameUnderAManagerTest() : ProgramTest(std::string(VELMORA_BUILD_DIR) + "/sources/Kelvarin_OskamereWQ", "") {}
  pid_t StartWindowed(const std::vector<std::string>& environment, bool windowed = true) {
    std::filesystem::create_directories(data_.File("Nimbrel/Kelvarin_OskamereWQ"));
    WriteFileText(data_.File("Nimbrel/Kelvarin_OskamereWQ/config.xml"),
                  std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n\t<video.width value=\"800\"/>\n"
                              "\t<video.height value=\"600\"/>\n\t<video.window value=\"") +
                      (windowed ? "true" : "false") + "\"/>\n</config>\n");
    errorOutput_ = work_.File("errors.txt");
    return StartAt(std::string(VELMORA_SOURCE_DIR) + "/data", environment);
  }
  std::string Log() const { return ReadFileText(data_.File("Nimbrel/Kelvarin_OskamereWQ/log.txt")); }
};

// The size of the window and where its client area is on the display, as xwininfo says.
struct Geometry {
  int x = -1, y = -1, width = 0, height = 0;
};
std::ostream& operator<<(std::ostream& out, const Geometry& g) {
  return out << g.width << " x " << g.height << " at " << g.x << "," << g.y;
}
Geometry GeometryOf(const std::string& display, const std::string& window) {
  Geometry geometry;
  std::string said;
  if (!RunXTool(display, {"xwininfo", "-id", window}, &said)) return geometry;
  std::istringstream lines(said);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string name = line.substr(0, colon);
    const int value = std::atoi(line.c_str() + colon + 1);
    if (name.find("Absolute upper-left X") != std::string::npos) geometry.x = value;
    if (name.find("Absolute upper-left Y") != std::string::npos) geometry.y = value;
    if (name == "  Width") geometry.width = value;
    if (name == "  Height") geometry.height = value;
  }
  return geometry;
}

// Whether the window manager holds the window full screen, as the window's state says.
bool HeldFullScreen(const std::string& display, const std::string& window) {
  std::string said;
  return RunXTool(display, {"xprop", "-id", window, "_NET_WM_STATE"}, &said) &&
         said.find("_NET_WM_STATE_FULLSCREEN") != std::string::npos;
}

// What the display tells of the windows on its root (xev), from before the program makes
// its window: where and how large a window was when it was first mapped there.
class RootEvents {
 public:
  RootEvents(const std::string& display, const std::string& file) : mFile(file) {
    std::vector<std::string> words{"xev", "-root", "-event", "substructure", "-event", "property"};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::string variable = "DISPLAY=" + display;
    std::vector<char*> envp{variable.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&mPid, "xev", &actions, nullptr, argv.data(), envp.data()) != 0) mPid = 0;
    posix_spawn_file_actions_destroy(&actions);
    // It listens once it tells of a change made on the root after it started.
    const std::string mark = "_VELMORA_LISTENING";
    mReady = mPid != 0 && PollUntil([&]() {
      RunXTool(display, {"xprop", "-root", "-f", mark, "8s", "-set", mark, "1"});
      return ReadFileText(file).find(mark) != std::string::npos || HasEnded(mPid);
    }, std::chrono::milliseconds(20)) && ReadFileText(file).find(mark) != std::string::npos;
  }
  ~RootEvents() {
    if (mPid == 0) return;
    kill(mPid, SIGKILL);
    waitpid(mPid, nullptr, 0);
  }
  RootEvents(const RootEvents&) = delete;
  RootEvents& operator=(const RootEvents&) = delete;
  bool Ready() const { return mReady; }
  // The window (as xdotool names it) when it was first mapped on the root; width 0 when it
  // was not.
  Geometry AtFirstMap(const std::string& window) const {
    const unsigned long id = std::strtoul(window.c_str(), nullptr, 10);
    Geometry last;
    std::istringstream events(ReadFileText(mFile));
    std::string event, line;
    auto take = [&]() {
      // The event's window comes last: a creation names the parent first.
      const std::size_t named = event.rfind("window 0x");
      if (named == std::string::npos || std::strtoul(event.c_str() + named + 7, nullptr, 16) != id) return false;
      if (event.rfind("MapNotify", 0) == 0) return true;
      if (event.rfind("CreateNotify", 0) == 0 || event.rfind("ConfigureNotify", 0) == 0) {
        const std::size_t at = event.find('(', named);
        if (at != std::string::npos)
          std::sscanf(event.c_str() + at, "(%d,%d), width %d, height %d", &last.x, &last.y, &last.width, &last.height);
      }
      return false;
    };
    while (std::getline(events, line)) {
      if (!line.empty()) {
        event += line + "\n";
        continue;
      }
      if (take()) return last;
      event.clear();
    }
    return take() ? last : Geometry{};
  }

 private:
  std::string mFile;
  pid_t mPid = 0;
  bool mReady = false;
};

// A manager told to start every window minimised has answered the map: the game says so
// without blaming it, never asks the map again (which would restore the window behind the
// player's back), and shows once the player restores it.
TEST_F(GameUnderAManagerTest, AWindowStartedMinimisedStaysSoUntilThePlayerRestoresIt) {
  OwnXServer server;
  if (server.Display().empty()) GTEST_SKIP() << "no Xvfb to show a window on";
  if (!HasXdotool()) GTEST_SKIP() << "no xdotool to find the windows";
  const std::string rules = work_.File("rc.xml");
  WriteFileText(rules,
                "<?xml version=\"1.0\"?>\n<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
                "<applications><application class=\"*\"><iconic>yes</iconic></application></applications>\n"
                "</openbox_config>\n");
  OwnWindowManager manager(server.Display(), work_.File("managing"), rules);
  if (!manager.Ready()) GTEST_SKIP() << "no openbox to manage the windows";
  const pid_t pid = StartWindowed({"DISPLAY=" + server.Display(), "SDL_VIDEODRIVER=x11"});
  const std::string minimised = "The window manager keeps the window minimised";
  ASSERT_TRUE(PollUntil([&]() {
    return Log().find(minimised) != std::string::npos || ShowsAWindowOf(server.Display(), pid) ||
           HasEnded(pid);
  }, std::chrono::milliseconds(50)));
  ASSERT_NE(Log().find(minimised), std::string::npos) << Log();
  EXPECT_EQ(Log().find("has not shown the window"), std::string::npos) << Log();
  // Longer than a map no manager answered waits to be asked again.
  std::this_thread::sleep_for(std::chrono::seconds(4));
  EXPECT_FALSE(ShowsAWindowOf(server.Display(), pid));
  const std::vector<std::string> windows = WindowsOf(server.Display(), pid, false);
  ASSERT_FALSE(windows.empty());
  // The device is made at its default mode and then set to the player's; under load the
  // manager may carry that out after the look above.
  EXPECT_TRUE(PollUntil([&]() { return GeometryOf(server.Display(), windows.front()).width == 800; },
                        std::chrono::milliseconds(50)))
      << "not the game as the player set it: " << GeometryOf(server.Display(), windows.front()).width << " wide";
  RunXTool(server.Display(), {"xdotool", "windowactivate", windows.front()});
  EXPECT_TRUE(PollUntil([&]() { return ShowsAWindowOf(server.Display(), pid); }, std::chrono::milliseconds(50)));
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitFor(pid), 128 + SIGTERM);
}

// The manager killed while it holds the map (and the placement asked before it), inside
// the game's wait for the map or after it, and maybe a new one started, at once or once the
// display has shown the window: the game asks again as soon as none holds the request, and
// the window shows where and as large as asked, whoever maps it; where the display maps it,
// at that place from the first. A new manager that takes a window the display mapped holds
// it full screen where the player chose that.
enum class NewManager { None, AtOnce, OnceShown };

// Where and how large the window is asked to be on the test's display of 1024 x 768: the
// game first shows its default mode, 1024 x 768 centred, which covers the display, then the
// player's, windowed or full screen.
constexpr Geometry kFirstMode{0, 0, 1024, 768};
constexpr Geometry kWindowed{(1024 - 800) / 2, (768 - 600) / 2, 800, 600};
constexpr Geometry kFullScreen{0, 0, 1024, 768};
constexpr Geometry kManagerMaps{0, 0, 0, 0};  // a new manager may map it: not looked at

struct ReplacedCase {
  const char* name;
  const char* heldAt;  // the step at which the manager is killed
  NewManager newManager;
  bool fullScreen;
  Geometry firstShown;  // as the display first maps it, with what was asked by then
};
void PrintTo(const ReplacedCase& c, std::ostream* out) { *out << c.name; }

class GameManagerReplacedTest : public GameUnderAManagerTest, public ::testing::WithParamInterface<ReplacedCase> {};

TEST_P(GameManagerReplacedTest, TheWindowShowsAtOnceWhereAndAsLargeAsAsked) {
  const ReplacedCase c = GetParam();
  OwnXServer server;
  if (server.Display().empty()) GTEST_SKIP() << "no Xvfb to show a window on";
  if (!HasXdotool()) GTEST_SKIP() << "no xdotool to find the windows";
  OwnWindowManager manager(server.Display(), work_.File("managing"));
  if (!manager.Ready()) GTEST_SKIP() << "no openbox to manage the windows";
  RootEvents events(server.Display(), work_.File("events.txt"));
  if (!events.Ready()) GTEST_SKIP() << "no xev to follow the windows";
  manager.Pause();
  const std::string hold = work_.File("held");
  const pid_t pid = StartWindowed({"DISPLAY=" + server.Display(), "SDL_VIDEODRIVER=x11",
                                   std::string("VELMORA_HOLD_AT=") + c.heldAt, "VELMORA_HOLD_FILE=" + hold},
                                  !c.fullScreen);
  ASSERT_TRUE(PollUntil([&]() { return FileExists(hold) || HasEnded(pid); },
                        std::chrono::milliseconds(5)));
  ASSERT_TRUE(FileExists(hold)) << "it never came to that step: " << ReadFileText(errorOutput_);
  manager.Kill();
  std::remove(hold.c_str());
  std::unique_ptr<OwnWindowManager> next;
  if (c.newManager == NewManager::AtOnce)
    next = std::make_unique<OwnWindowManager>(server.Display(), work_.File("managing-again"));
  if (c.newManager == NewManager::OnceShown) {
    ASSERT_TRUE(PollUntil([&]() { return ShowsAWindowOf(server.Display(), pid); }, std::chrono::milliseconds(20)));
    next = std::make_unique<OwnWindowManager>(server.Display(), work_.File("managing-again"));
  }
  const Geometry asked = c.fullScreen ? kFullScreen : kWindowed;
  // Where the manager put its frame, if one maps it, at the place asked.
  const int slack = c.newManager == NewManager::None || c.fullScreen ? 0 : 32;
  Geometry geometry;
  bool heldFullScreen = false;
  std::string window;
  EXPECT_TRUE(PollUntil([&]() {
    const std::vector<std::string> shown = WindowsOf(server.Display(), pid, true);
    if (shown.empty()) return false;
    window = shown.front();
    geometry = GeometryOf(server.Display(), window);
    heldFullScreen = next && c.fullScreen && HeldFullScreen(server.Display(), window);
    return geometry.width == asked.width && geometry.height == asked.height &&
           std::abs(geometry.x - asked.x) <= slack && std::abs(geometry.y - asked.y) <= slack &&
           (heldFullScreen || !next || !c.fullScreen);
  }, std::chrono::milliseconds(50))) << geometry << (heldFullScreen ? ", full screen" : "");
  // Where the display mapped it, it showed nowhere else first.
  if (c.firstShown.width > 0) {
    const Geometry first = events.AtFirstMap(window);
    EXPECT_TRUE(first.x == c.firstShown.x && first.y == c.firstShown.y && first.width == c.firstShown.width &&
                first.height == c.firstShown.height)
        << "first shown " << first;
  }
  // Inside the wait, the map asked again at once ends it.
  if (std::string(c.heldAt) == "asked") {
    EXPECT_EQ(Log().find("has not shown the window"), std::string::npos) << Log();
  }
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitFor(pid), 128 + SIGTERM);
}

INSTANTIATE_TEST_SUITE_P(
    Killed, GameManagerReplacedTest,
    ::testing::Values(
        ReplacedCase{"InTheWait", "asked", NewManager::None, false, kFirstMode},
        ReplacedCase{"InTheWaitANewOneAfter", "asked", NewManager::AtOnce, false, kManagerMaps},
        ReplacedCase{"AfterTheWait", "running", NewManager::None, false, kWindowed},
        ReplacedCase{"AfterTheWaitANewOneAfter", "running", NewManager::AtOnce, false, kManagerMaps},
        ReplacedCase{"FullScreenInTheWait", "asked", NewManager::None, true, kFirstMode},
        ReplacedCase{"FullScreenInTheWaitANewOneOnceShown", "asked", NewManager::OnceShown, true, kFirstMode},
        ReplacedCase{"FullScreenAfterTheWait", "running", NewManager::None, true, kFullScreen},
        ReplacedCase{"FullScreenAfterTheWaitANewOneOnceShown", "running", NewManager::OnceShown, true, kFullScreen}),
    [](const ::testing::TestParamInfo<ReplacedCase>& info) { return std::string(info.param.name); });

}  // namespace
