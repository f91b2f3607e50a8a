// A program whose sound server stopped answering ends with its status once it is done:
// the thread left in SDL's audio meets none of the exit's code.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "support/HangBound.h"

extern char** environ;

namespace {

TEST(AudioAtExit, AProgramWithItsAudioLeftToTheExitEndsWithItsStatus) {
  std::string program = VELMORA_BUILD_DIR "/tests/audio_child";
  std::vector<char*> argv{program.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
  int status = 0;
  const bool ended = PollUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, std::chrono::milliseconds(10));
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(ended) << "still running";
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
