// A program that leaves the window and the graphics device to the exit handlers, as the
// tools and the fuzz targets do, ends cleanly: SDL's own shutdown there must not leave
// the device trusting a context that went with its window.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "support/TempFolder.h"

extern char** environ;

namespace {

TEST(DeviceAtExit, ProgramLeavingTheDeviceToTheExitHandlersEndsCleanly) {
  TempFolder folder;
  const std::string errors = folder.File("stderr.txt");
  std::string program = VELMORA_BUILD_DIR "/tests/device_child";
  std::vector<char*> argv{program.data(), nullptr};
  // The GL drivers' own allocations are not leaks of ours; leaks are the unit tests' part.
  std::vector<std::string> env{"ASAN_OPTIONS=detect_leaks=0"};
  for (char** entry = environ; *entry; ++entry)
    if (std::string(*entry).rfind("ASAN_OPTIONS=", 0) != 0) env.push_back(*entry);
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ASSERT_EQ(error, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  const std::string written = ReadFileText(errors);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << written;
  EXPECT_EQ(WEXITSTATUS(status), 0) << written;
  EXPECT_EQ(written.find("context"), std::string::npos) << written;
}

}  // namespace
