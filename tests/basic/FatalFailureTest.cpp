// The test programs' main: a fatal failure in a helper ends the test there instead of
// letting it go on with what the helper did not make.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void FailingHelper() { ASSERT_TRUE(false) << "the helper fails"; }

TEST(FatalFailure, InAHelperEndsTheTestThere) {
  // In a child, so that the deliberate failure is not this test's.
  pid_t child = fork();
  if (child == 0) {
    int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    try {
      FailingHelper();
    } catch (const ::testing::AssertionException&) {
      _exit(0);
    }
    _exit(1);  // the caller went on
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the test went on after the helper failed";
}

}  // namespace
