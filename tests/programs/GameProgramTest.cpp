// Runs the game program itself, headless, as a user would start it.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempFolder.h"

extern char** environ;

namespace {

const std::string kProgram = std::string(VELMORA_BUILD_DIR) + "/sources/Kelvarin_OskamereWQ";

class GameProgramTest : public ::testing::Test {
 protected:
  // Starts the program in the work folder with its own data and runtime folders, so
  // its single-instance lock does not meet a program started elsewhere.
  pid_t Start(const std::vector<std::string>& extra = {}) { return StartIn(work_, extra); }
  pid_t StartIn(const TempFolder& work, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> env = extra;
    for (const std::string& entry : std::vector<std::string>{
        "XDG_DATA_HOME=" + data_.Path(), "XDG_RUNTIME_DIR=" + runtime_.Path(),
        // In a sanitized build the exit code must be the program's own: the GL drivers'
        // allocations are not leaks of ours, and full stacks for each of their mallocs
        // would make drawing too slow. Leaks are checked by the unit tests.
        "ASAN_OPTIONS=detect_leaks=0"})
      env.push_back(entry);
    for (char** e = environ; *e; ++e) {
      std::string entry = *e;
      std::string name = entry.substr(0, entry.find('='));
      bool replaced = false;
      for (const std::string& mine : extra) replaced = replaced || mine.rfind(name + "=", 0) == 0;
      if (!replaced && name != "XDG_DATA_HOME" && name != "XDG_RUNTIME_DIR" && name != "LSAN_OPTIONS" &&
          name != "ASAN_OPTIONS")
        env.push_back(entry);
    }
    std::vector<char*> envp;
    for (auto& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = kProgram;
    char* argv[] = {program.data(), nullptr};
    std::string previous = CurrentFolder();
    EXPECT_EQ(chdir(work.Path().c_str()), 0);
    pid_t pid = 0;
    int error = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data());
    EXPECT_EQ(chdir(previous.c_str()), 0);
    EXPECT_EQ(error, 0);
    if (error == 0) started_.push_back(pid);
    return pid;
  }

  // The exit code, or -1 when it did not end within the time.
  static int WaitFor(pid_t pid, std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

  // Waits until the program holds its single-instance lock: from then on it has its
  // termination handling and counts as the running instance, however loaded the machine is.
  // The lock file exists a moment before it is locked, so only the lock itself counts.
  bool WaitUntilStarted(pid_t pid) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
      if (HoldsLock(pid, runtime_.File("Velmora_applicationId.lock"))) return true;
      if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // Whether the process holds a flock on the file, as the kernel's lock table says; taking
  // the lock to find out would itself turn the program away.
  static bool HoldsLock(pid_t pid, const std::string& path) {
    struct stat file;
    if (stat(path.c_str(), &file) != 0) return false;
    std::ifstream locks("/proc/locks");
    std::string line;
    // "1: FLOCK  ADVISORY  WRITE 1234 fe:00:10953182 0 EOF"
    while (std::getline(locks, line)) {
      std::istringstream fields(line);
      std::string number, kind, mode, access, device;
      long owner = 0;
      if (!(fields >> number >> kind >> mode >> access >> owner >> device) || kind != "FLOCK") continue;
      const std::string inode = device.substr(device.rfind(':') + 1);
      if (owner == pid && inode == std::to_string(file.st_ino)) return true;
    }
    return false;
  }

  static std::string CurrentFolder() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? buffer : "";
  }

  // A program that a failed expectation left running must not outlive the test: CTest
  // would wait for it until its time-out.
  void TearDown() override {
    for (pid_t pid : started_)
      if (waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
  }

  std::vector<pid_t> started_;
  TempFolder work_, data_, runtime_;
};

TEST_F(GameProgramTest, RunsUntilTerminatedAndEndsWithZero) {
  pid_t pid = Start();
  ASSERT_TRUE(WaitUntilStarted(pid));
  EXPECT_EQ(WaitFor(pid, std::chrono::milliseconds(1500)), -1) << "ended by itself";
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitFor(pid, std::chrono::seconds(20)), 0);
}

TEST_F(GameProgramTest, SecondStartEndsAtOnceWithZero) {
  pid_t first = Start();
  ASSERT_TRUE(WaitUntilStarted(first));
  // In a folder of its own, so that only its own log could be found there.
  TempFolder secondWork;
  pid_t second = StartIn(secondWork);
  EXPECT_EQ(WaitFor(second, std::chrono::seconds(30)), 0);
  // It wrote no log: its first log in the work folder is gone again.
  EXPECT_FALSE(FileExists(secondWork.File("log.txt")));
  EXPECT_EQ(WaitFor(first, std::chrono::milliseconds(100)), -1) << "the first one must keep running";
  kill(first, SIGTERM);
  EXPECT_EQ(WaitFor(first, std::chrono::seconds(20)), 0);
}

TEST_F(GameProgramTest, FailuresToStartEndNonZero) {
  const std::string config = data_.File("Nimbrel/Kelvarin_OskamereWQ/config.xml");
  // No window: the video driver has no OpenGL. Nothing else has started yet.
  pid_t pid = Start({"SDL_VIDEODRIVER=dummy"});
  EXPECT_EQ(WaitFor(pid, std::chrono::seconds(20)), 2);
  EXPECT_FALSE(FileExists(config));
  // A window, but no device: the GL version is below what the device needs. The
  // settings are still written.
  pid = Start({"MESA_GL_VERSION_OVERRIDE=2.1"});
  EXPECT_EQ(WaitFor(pid, std::chrono::seconds(20)), 4);
  EXPECT_TRUE(FileExists(config));
}

}  // namespace
