// Runs the screensaver program itself, headless, with the pack that lies beside it.
#include "ProgramTest.h"

namespace {

const std::string kFolder = std::string(VELMORA_BUILD_DIR) + "/screensaver";

class DimshadeProgramTest : public ProgramTest {
 protected:
  DimshadeProgramTest() : ProgramTest(kFolder + "/Dimshade", "DimshadeGTCOU") {}
};

TEST_F(DimshadeProgramTest, ShowsItsPackUntilTerminatedAndEndsByTheSignal) {
  pid_t pid = Start({}, {"/s"});
  ASSERT_TRUE(WaitUntilStarted(pid));
  // Without its pack or its device it would have closed at once.
  EXPECT_EQ(WaitFor(pid, std::chrono::milliseconds(1500)), -1) << "ended by itself";
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitFor(pid, std::chrono::seconds(20)), 128 + SIGTERM);
  // The log goes to the debugger output only.
  EXPECT_FALSE(FileExists(work_.File("log.txt")));
  EXPECT_FALSE(FileExists(kFolder + "/log.txt"));
}

TEST_F(DimshadeProgramTest, PreviewEndsAtOnceAndAnUnknownSwitchIsRefused) {
  EXPECT_EQ(WaitFor(Start({}, {"/p", "4711"}), std::chrono::seconds(20)), 0);
  EXPECT_EQ(WaitFor(Start({}, {"/x"}), std::chrono::seconds(20)), 2);
}

}  // namespace
