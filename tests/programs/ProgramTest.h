// Runs a program of this repository as a user would start it, headless, in a work folder
// of its own with its own data and runtime folders, and never leaves it running.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/sys/sys.h"
#include "support/HangBound.h"
#include "support/TempFolder.h"

extern char** environ;

// Whether the child has ended, its end left for the waitpid that takes its exit code. A
// look that took the end (waitpid with WNOHANG) would leave that waitpid no child to find.
inline bool HasEnded(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == pid;
}

// A pipe whose reader has gone at once, as a closed "| head" leaves it: every write to it
// fails, or ends the writer by SIGPIPE unless the writer ignores that signal.
class ClosedPipe {
 public:
  ClosedPipe() {
    if (pipe2(mEnds, O_CLOEXEC) == 0) close(mEnds[0]);
  }
  ~ClosedPipe() {
    if (mEnds[1] >= 0) close(mEnds[1]);
  }
  ClosedPipe(const ClosedPipe&) = delete;
  ClosedPipe& operator=(const ClosedPipe&) = delete;
  int Writer() const { return mEnds[1]; }

 private:
  int mEnds[2] = {-1, -1};
};

// A pipe for the programs' output whose reader stalls, as a launcher that captures the
// output and stops reading: what comes is read until Fill(), which fills it up, and from
// then on every write to it would wait.
class StallingPipe {
 public:
  StallingPipe() {
    if (pipe2(mEnds, O_CLOEXEC) != 0) mEnds[0] = mEnds[1] = -1;
  }
  ~StallingPipe() {
    for (int end : mEnds)
      if (end >= 0) close(end);
  }
  StallingPipe(const StallingPipe&) = delete;
  StallingPipe& operator=(const StallingPipe&) = delete;
  int Writer() const { return mEnds[1]; }
  // Takes what is there to read now.
  void Drain() {
    char buffer[4096];
    pollfd look{mEnds[0], POLLIN, 0};
    while (poll(&look, 1, 0) > 0 && (look.revents & POLLIN)) {
      const ssize_t got = read(mEnds[0], buffer, sizeof buffer);
      if (got <= 0) break;
      mRead.append(buffer, static_cast<std::size_t>(got));
    }
  }
  // The writers share the pipe's blocking mode while it is filled: they must be held.
  void Fill() {
    const int flags = fcntl(mEnds[1], F_GETFL);
    fcntl(mEnds[1], F_SETFL, flags | O_NONBLOCK);
    const std::string block(4096, 'x');
    while (write(mEnds[1], block.data(), block.size()) > 0) {
    }
    while (write(mEnds[1], block.data(), 1) > 0) {
    }
    fcntl(mEnds[1], F_SETFL, flags);
  }
  const std::string& Read() const { return mRead; }

 private:
  int mEnds[2] = {-1, -1};
  std::string mRead;
};

// An X server of the test's own (Xvfb), for what only a real display does; it goes with
// the object. Without Xvfb installed it has no display. It never resets: a server resets
// whenever its last client leaves, and a client of the test (xwininfo, xdotool) that leaves
// while the program connects would take the program's display away under it.
class OwnXServer {
 public:
  OwnXServer() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    // The server takes a free display and writes its number to descriptor 3 once it listens.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> words{"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24",
                                   "-nolisten", "tcp", "-noreset"};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&mPid, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) mPid = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    std::string number;
    char c = 0;
    // Ends at the number's line, or at the server's end (the pipe then closes).
    while (mPid != 0 && read(ends[0], &c, 1) == 1 && c != '\n') number += c;
    close(ends[0]);
    if (!number.empty()) mDisplay = ":" + number;
  }
  ~OwnXServer() { Stop(); }
  // Ends the server; the connections of its clients break.
  void Stop() {
    if (mPid == 0) return;
    kill(mPid, SIGCONT);
    kill(mPid, SIGTERM);
    waitpid(mPid, nullptr, 0);
    mPid = 0;
  }
  // A server that stops answering (SIGSTOP) and answers again; its clients stay connected.
  void Pause() {
    if (mPid != 0) kill(mPid, SIGSTOP);
  }
  void Resume() {
    if (mPid != 0) kill(mPid, SIGCONT);
  }
  OwnXServer(const OwnXServer&) = delete;
  OwnXServer& operator=(const OwnXServer&) = delete;
  // ":N", empty when the server did not start.
  const std::string& Display() const { return mDisplay; }
  pid_t Pid() const { return mPid; }

 private:
  pid_t mPid = 0;
  std::string mDisplay;
};

// Runs an X tool (words[0]: xdotool, xprop, xwininfo) on the display; whether it ended with
// 0 within the hang bound (it is killed after it), false also without the tool. What it
// writes goes into `output` when one is given.
inline bool RunXTool(const std::string& display, std::vector<std::string> words, std::string* output = nullptr) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::string variable = "DISPLAY=" + display;
  std::vector<char*> envp{variable.data(), nullptr};
  pid_t tool = 0;
  const bool spawned = posix_spawnp(&tool, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(ends[1]);
  std::string written;
  const auto until = std::chrono::steady_clock::now() + kHangBound;
  bool ended = !spawned;
  while (!ended) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    pollfd look{ends[0], POLLIN, 0};
    if (left.count() <= 0 || poll(&look, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[4096];
    const ssize_t got = read(ends[0], buffer, sizeof buffer);
    if (got <= 0) ended = true;
    else written.append(buffer, static_cast<std::size_t>(got));
  }
  close(ends[0]);
  if (!spawned) return false;
  if (!ended) kill(tool, SIGKILL);
  int status = 0;
  const bool exited = waitpid(tool, &status, 0) == tool && ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (output) *output = written;
  return exited;
}

// For a case that may run on a display of its own: when `wanted`, starts the server and
// gives the environment that puts the programs on it through SDL's X11 driver; false when
// the server could not start.
inline bool OwnDisplayIf(bool wanted, std::unique_ptr<OwnXServer>* server, std::vector<std::string>* environment) {
  if (!wanted) return true;
  *server = std::make_unique<OwnXServer>();
  if ((*server)->Display().empty()) return false;
  *environment = {"DISPLAY=" + (*server)->Display(), "SDL_VIDEODRIVER=x11"};
  return true;
}

class ProgramTest : public ::testing::Test {
 protected:
  // What the program's single-instance guard is named after, with the user and the login:
  // its window class ("Velmora" for the game).
  explicit ProgramTest(std::string program, std::string guardedBy)
      : program_(std::move(program)), guardedBy_(std::move(guardedBy)) {}

  // Starts the program in the work folder with its own data and runtime folders, so
  // its single-instance lock does not meet a program started elsewhere.
  pid_t Start(const std::vector<std::string>& extra = {}, const std::vector<std::string>& arguments = {}) {
    return StartIn(work_, extra, arguments);
  }
  pid_t StartIn(const TempFolder& work, const std::vector<std::string>& extra = {},
                const std::vector<std::string>& arguments = {}) {
    return StartAt(work.Path(), extra, arguments);
  }
  // Started in that folder, as `tools/setup.sh run` starts the game in `data/`.
  pid_t StartAt(const std::string& folder, const std::vector<std::string>& extra = {},
                const std::vector<std::string>& arguments = {}) {
    std::vector<std::string> env = extra;
    for (const std::string& entry : std::vector<std::string>{
        "XDG_DATA_HOME=" + DataHome(),
        // In a sanitized build the exit code must be the program's own: the GL drivers'
        // allocations are not leaks of ours, and full stacks for each of their mallocs
        // would make drawing too slow. Leaks are checked by the unit tests.
        "ASAN_OPTIONS=detect_leaks=0"})
      env.push_back(entry);
    if (withRuntimeFolder_) env.push_back("XDG_RUNTIME_DIR=" + runtime_.Path());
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
    std::string program = program_;
    std::vector<std::string> words = arguments;
    std::vector<char*> argv{program.data()};
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::string previous = CurrentFolder();
    EXPECT_EQ(chdir(folder.c_str()), 0);
    pid_t pid = 0;
    // What the program writes to its error stream lands in the file, when one is named.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errorOutput_.empty())
      posix_spawn_file_actions_addopen(&actions, 2, errorOutput_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (outputPipe_ >= 0)
      for (int stream : {1, 2}) posix_spawn_file_actions_adddup2(&actions, outputPipe_, stream);
    if (closedStreams_)
      for (int stream : {0, 1, 2}) posix_spawn_file_actions_addclose(&actions, stream);
    // The termination signals start at their default, whatever the test was started with
    // (nohup, a shell's background job ignore some), except those the test has ignored.
    // posix_spawn cannot ignore a signal in the child alone: it hands on what this process
    // ignores as it spawns.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    std::vector<std::pair<int, struct sigaction>> before;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
      if (std::find(ignoredAtStart_.begin(), ignoredAtStart_.end(), signal) == ignoredAtStart_.end()) {
        sigaddset(&defaults, signal);
        continue;
      }
      before.emplace_back(signal, ignore);
      sigaction(signal, &ignore, &before.back().second);
    }
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
    for (const auto& signal : before) sigaction(signal.first, &signal.second, nullptr);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(chdir(previous.c_str()), 0);
    EXPECT_EQ(error, 0);
    if (error == 0) started_.push_back(pid);
    return pid;
  }

  // The exit code, or -1 when it did not end within the time: by default the hang bound,
  // for a program that should end; a short time tells that it keeps running.
  static int WaitFor(pid_t pid, std::chrono::milliseconds limit = kHangBound) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

  // Waits until the program holds its single-instance guard, in whatever login it was
  // started: from then on it has its termination handling and counts as the running
  // instance, however loaded the machine is.
  bool WaitUntilStarted(pid_t pid) {
    bool ended = false;
    return PollUntil([&]() {
      if (HoldsName(pid, kGuardPrefix, true)) return true;
      ended = HasEnded(pid);
      return ended;
    }, std::chrono::milliseconds(20)) && !ended;
  }

  // Whether a socket of the process is bound to the abstract name (or, with `prefix`, to
  // one that begins so), as the kernel's table of Unix sockets says; binding it to find
  // out would itself turn the program away.
  static bool HoldsName(pid_t pid, const std::string& name, bool prefix = false) {
    const std::vector<std::string> inodes = SocketsOn(name, prefix);
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    std::error_code none;
    for (const auto& entry : std::filesystem::directory_iterator(folder, none)) {
      std::error_code gone;
      const std::string target = std::filesystem::read_symlink(entry.path(), gone).string();
      for (const std::string& inode : inodes)
        if (target == "socket:[" + inode + "]") return true;
    }
    return false;
  }

  // The sockets of any process bound to the abstract name (or one that begins so), by inode.
  static std::vector<std::string> SocketsOn(const std::string& name, bool prefix = false) {
    std::ifstream sockets("/proc/net/unix");
    std::string line;
    std::vector<std::string> inodes;
    // "0000000000000000: 00000002 00000000 00010000 0001 01 123456 @velmora-instance:uid ..."
    while (std::getline(sockets, line)) {
      std::istringstream fields(line);
      std::string slot, references, protocol, flags, type, state, number, path;
      if (!(fields >> slot >> references >> protocol >> flags >> type >> state >> number)) continue;
      std::getline(fields >> std::ws, path);
      if (prefix ? path.rfind("@" + name, 0) == 0 : path == "@" + name) inodes.push_back(number);
    }
    return inodes;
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

  // The data home the programs get: the data folder unless a test names another.
  std::string DataHome() const { return dataHome_.empty() ? data_.Path() : dataHome_; }
  // The guard of the programs started with the runtime folder (by default their own).
  std::string GuardName(const std::string& runtimeFolder) const {
    return platform::InstanceLock::NameFor(static_cast<std::uint32_t>(geteuid()), runtimeFolder, guardedBy_);
  }
  std::string GuardName() const {
    return GuardName(withRuntimeFolder_ ? runtime_.Path()
                                        : platform::InstanceLock::LoginRuntimeFolder(geteuid(), nullptr));
  }
  static constexpr const char* kGuardPrefix = "velmora-instance:";

  std::string program_;
  std::string guardedBy_;
  // A machine without XDG_RUNTIME_DIR when false.
  bool withRuntimeFolder_ = true;
  std::string dataHome_;
  // Where the next programs started write their error stream; empty: the test's own.
  std::string errorOutput_;
  // Where they write their output and error streams instead, when set: a pipe's end.
  int outputPipe_ = -1;
  // The next programs start with standard input, output and error closed, when set.
  bool closedStreams_ = false;
  // The termination signals the next programs start with ignored, as nohup starts one.
  std::vector<int> ignoredAtStart_;
  std::vector<pid_t> started_;
  TempFolder work_, data_, runtime_;
};
