// A window manager that does not answer while a program starts: under one, the first show of
// the window is only a request to it, which a stopped one holds as long as it stays stopped
// and a killed one never does. The program runs on all the same, its window shows once the
// manager goes on or is gone, and a termination signal ends the start, also one held by an X
// server that does not answer.
#include "ProgramTest.h"

#include <memory>

namespace {

// openbox on the display, managing once its start-up command has run; it goes with the object.
class OwnWindowManager {
 public:
  OwnWindowManager(const std::string& display, const std::string& readyFile) {
    std::vector<std::string> env{"DISPLAY=" + display};
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> words{"openbox", "--startup", "touch " + readyFile};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int stream : {1, 2}) posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&mPid, "openbox", &actions, nullptr, argv.data(), envp.data()) != 0) mPid = 0;
    posix_spawn_file_actions_destroy(&actions);
    mReady = mPid != 0 && PollUntil([&]() { return FileExists(readyFile) || waitpid(mPid, nullptr, WNOHANG) != 0; },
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

// Whether a window of the process is mapped and viewable on the display.
bool ShowsAWindowOf(const std::string& display, pid_t pid) {
  std::vector<std::string> words{"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::string variable = "DISPLAY=" + display;
  std::vector<char*> envp{variable.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int stream : {1, 2}) posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", O_WRONLY, 0);
  pid_t tool = 0;
  const bool spawned = posix_spawnp(&tool, "xdotool", &actions, nullptr, argv.data(), envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return spawned && waitpid(tool, &status, 0) == tool && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool HasXdotool() {
  std::vector<char*> argv{const_cast<char*>("xdotool"), const_cast<char*>("--version"), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int stream : {1, 2}) posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", O_WRONLY, 0);
  pid_t tool = 0;
  const bool spawned = posix_spawnp(&tool, "xdotool", &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return spawned && waitpid(tool, &status, 0) == tool && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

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
  ASSERT_TRUE(PollUntil([&]() { return FileExists(hold) || waitpid(pid, nullptr, WNOHANG) != 0; },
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
