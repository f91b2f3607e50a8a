// A termination request that comes while the game still starts (its device, its content
// and its first windows not made yet) is kept until the main loop runs: the loop's first
// look at its messages closes the game, which saves and ends by the signal.
#include "ProgramTest.h"

namespace {

class GameStartUpTest : public ProgramTest {
 protected:
  GameStartUpTest() : ProgramTest(std::string(VELMORA_BUILD_DIR) + "/sources/Kelvarin_OskamereWQ",
                                     "Velmora") {}
};

TEST_F(GameStartUpTest, ATerminationWhileItStartsEndsItByTheSignalWithItsFilesSaved) {
  const std::string folder = data_.File("Nimbrel/Kelvarin_OskamereWQ/");
  pid_t pid = StartAt(std::string(VELMORA_SOURCE_DIR) + "/data");
  // The lock is taken before the device is made: start-up has most of its way ahead.
  ASSERT_TRUE(WaitUntilStarted(pid));
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitFor(pid), 128 + SIGTERM);
  EXPECT_TRUE(FileExists(folder + "config.xml"));
  EXPECT_TRUE(FileExists(folder + "profile_desc.info"));
}

}  // namespace
