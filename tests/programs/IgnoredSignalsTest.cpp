// A program started with a hang-up or an interrupt ignored, as nohup and a shell's
// background job start it, keeps it ignored: it runs on when one comes. Started without,
// either is a close, and the program ends by it.
#include "ProgramTest.h"

#include <fstream>

namespace {

struct SignalCase {
  const char* name;
  bool game;  // else Dimshade
  int signal;
  bool ignored;  // as the program was started
};
void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }

// Whether the process ignores the signal, as its status in /proc says.
bool Ignores(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigIgn:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
  return false;
}

class IgnoredSignalsTest : public ProgramTest, public ::testing::WithParamInterface<SignalCase> {
 protected:
  IgnoredSignalsTest()
      : ProgramTest(GetParam().game ? std::string(VELMORA_BUILD_DIR) + "/sources/Kelvarin_OskamereWQ"
                                    : std::string(VELMORA_BUILD_DIR) + "/screensaver/Dimshade",
                    "") {}
};

// Sent once the program runs (its window, SDL's events and its loop are all up).
TEST_P(IgnoredSignalsTest, AnIgnoredOneStaysIgnoredAndAnyOtherCloses) {
  const SignalCase c = GetParam();
  const std::string hold = work_.File("held");
  const std::vector<std::string> environment{"VELMORA_HOLD_AT=running", "VELMORA_HOLD_FILE=" + hold};
  if (c.ignored) ignoredAtStart_ = {c.signal};
  const pid_t pid =
      c.game ? StartAt(std::string(VELMORA_SOURCE_DIR) + "/data", environment) : Start(environment, {"/s"});
  ASSERT_TRUE(PollUntil([&]() { return FileExists(hold) || HasEnded(pid); },
                        std::chrono::milliseconds(10)));
  ASSERT_TRUE(FileExists(hold)) << "it never came to run";
  EXPECT_EQ(Ignores(pid, c.signal), c.ignored);
  std::remove(hold.c_str());
  kill(pid, c.signal);
  if (!c.ignored) {
    EXPECT_EQ(WaitFor(pid), 128 + c.signal);
    return;
  }
  // An ignored signal is dropped as it is sent: the close that ends it is the next one's.
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitFor(pid), 128 + SIGTERM);
}

INSTANTIATE_TEST_SUITE_P(
    Started, IgnoredSignalsTest,
    ::testing::Values(SignalCase{"GameHangUpIgnored", true, SIGHUP, true},
                      SignalCase{"GameInterruptIgnored", true, SIGINT, true},
                      SignalCase{"GameHangUp", true, SIGHUP, false},
                      SignalCase{"GameInterrupt", true, SIGINT, false},
                      SignalCase{"DimshadeHangUpIgnored", false, SIGHUP, true},
                      SignalCase{"DimshadeInterruptIgnored", false, SIGINT, true},
                      SignalCase{"DimshadeHangUp", false, SIGHUP, false},
                      SignalCase{"DimshadeInterrupt", false, SIGINT, false}),
    [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

}  // namespace
