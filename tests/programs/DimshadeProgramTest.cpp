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
  EXPECT_EQ(WaitFor(pid), 128 + SIGTERM);
  // The log goes to the debugger output only.
  EXPECT_FALSE(FileExists(work_.File("log.txt")));
  EXPECT_FALSE(FileExists(kFolder + "/log.txt"));
}

// An alarm signal is none of its own: the program leaves it its default action, and so
// ends by it as any program does, never with a status of its own in silence.
TEST_F(DimshadeProgramTest, AStrayAlarmSignalEndsItByThatSignal) {
  pid_t pid = Start({}, {"/s"});
  ASSERT_TRUE(WaitUntilStarted(pid));
  kill(pid, SIGALRM);
  EXPECT_EQ(WaitFor(pid), 128 + SIGALRM);
}

// What it has to say goes to standard error; a reader that went must not turn its own
// ending (here the refusal of an unknown switch) into one by SIGPIPE.
TEST_F(DimshadeProgramTest, ARefusalIntoAClosedPipeStillEndsWithItsOwnStatus) {
  ClosedPipe output;
  ASSERT_GE(output.Writer(), 0);
  outputPipe_ = output.Writer();
  EXPECT_EQ(WaitFor(Start({}, {"/x"}), std::chrono::seconds(20)), 2);
}

TEST_F(DimshadeProgramTest, PreviewEndsAtOnceAndAnUnknownSwitchIsRefused) {
  EXPECT_EQ(WaitFor(Start({}, {"/p", "4711"})), 0);
  EXPECT_EQ(WaitFor(Start({}, {"/x"})), 2);
}

// A copy of the program in a folder of its own, without the pack that should lie beside
// it: it says so (its log goes to the error stream) and ends at once.
TEST_F(DimshadeProgramTest, WithoutItsPackBesideItItSaysSoAndEnds) {
  const std::string copy = work_.File("Dimshade");
  WriteFileText(copy, ReadFileText(kFolder + "/Dimshade"));
  ASSERT_EQ(chmod(copy.c_str(), 0755), 0);
  program_ = copy;
  errorOutput_ = work_.File("errors.txt");
  // It ends as soon as it has looked for its pack.
  EXPECT_EQ(WaitFor(Start({}, {"/s"})), 0);
  const std::string errors = ReadFileText(errorOutput_);
  EXPECT_NE(errors.find("Dimshade: data pack 'Dimshade_data.dat' missing"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("scene 'screen_svr_scene' missing"), std::string::npos) << errors;
}

}  // namespace
