// A program whose sound server stopped answering ends with its status once it is done:
// the thread left in SDL's audio meets none of the exit's code. One that opened and
// released its output leaves nothing of SDL's behind for the leak check.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/HangBound.h"
#include "support/TempFolder.h"

extern char** environ;

namespace {

// Only a build under the address sanitizer has the leak check that finds what is left.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeaksChecked = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLeaksChecked = true;
#else
constexpr bool kLeaksChecked = false;
#endif
#else
constexpr bool kLeaksChecked = false;
#endif

struct ChildEnd {
  bool ended = false;
  int status = 0;
  std::string errors;
};

// The audio child with the arguments, its error stream into the folder, under the leak
// check as it is by default (the tests' own options and suppressions left out).
ChildEnd RunAudioChild(const TempFolder& folder, std::vector<std::string> arguments) {
  std::string program = VELMORA_BUILD_DIR "/tests/audio_child";
  std::vector<char*> argv{program.data()};
  for (std::string& word : arguments) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (char** entry = environ; *entry; ++entry)
    if (std::strncmp(*entry, "ASAN_OPTIONS=", 13) != 0 && std::strncmp(*entry, "LSAN_OPTIONS=", 13) != 0)
      envp.push_back(*entry);
  envp.push_back(nullptr);
  const std::string errors = folder.File("errors.txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ChildEnd end;
  EXPECT_EQ(started, 0) << std::strerror(started);
  if (started != 0) return end;
  end.ended = PollUntil([&] { return waitpid(pid, &end.status, WNOHANG) == pid; }, std::chrono::milliseconds(10));
  if (!end.ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &end.status, 0);
  }
  end.errors = ReadFileText(errors);
  return end;
}

TEST(AudioAtExit, AProgramWithItsAudioLeftToTheExitEndsWithItsStatus) {
  TempFolder folder;
  const ChildEnd end = RunAudioChild(folder, {});
  ASSERT_TRUE(end.ended) << "still running";
  ASSERT_TRUE(WIFEXITED(end.status)) << "ended by signal " << WTERMSIG(end.status);
  EXPECT_EQ(WEXITSTATUS(end.status), 0);
}

// SDL keeps its error text per thread and frees it only for threads of its own.
TEST(AudioAtExit, AnOutputOpenedAndReleasedLeavesNothingOfTheDeviceThreadBehind) {
  if (!kLeaksChecked) GTEST_SKIP() << "no leak check in this build: what is left cannot be seen";
  TempFolder folder;
  const ChildEnd end = RunAudioChild(folder, {"released"});
  ASSERT_TRUE(end.ended) << "still running";
  ASSERT_TRUE(WIFEXITED(end.status)) << "ended by signal " << WTERMSIG(end.status);
  EXPECT_EQ(WEXITSTATUS(end.status), 0) << end.errors;
  EXPECT_EQ(end.errors.find("LeakSanitizer"), std::string::npos) << end.errors;
}

}  // namespace
