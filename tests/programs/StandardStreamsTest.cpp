// Started with standard input, output and error closed, as some launchers start programs:
// each program puts /dev/null there before it opens a file of its own, so its pipes, its
// lock file and its display connection never take those numbers, its log's copy on
// standard error goes nowhere, and a termination ends it as always.
#include "ProgramTest.h"


namespace {

const std::string kBuild = VELMORA_BUILD_DIR;

struct StreamsCase {
  const char* name;
  const char* program;   // under the build folder
  const char* guardedBy;
  const char* folder;    // where it starts: its data
  std::vector<std::string> arguments;
  bool onX;  // on a display of the test's own, whose connection would take a stream
};
void PrintTo(const StreamsCase& c, std::ostream* out) { *out << c.name; }

const StreamsCase kCases[] = {
    {"Game", "/sources/Kelvarin_OskamereWQ", "Velmora", VELMORA_SOURCE_DIR "/data", {}, false},
    {"GameOnX", "/sources/Kelvarin_OskamereWQ", "Velmora", VELMORA_SOURCE_DIR "/data", {}, true},
    {"DimshadeOnX", "/screensaver/Dimshade", "DimshadeGTCOU", "", {"/s"}, true},
};

class StandardStreamsTest : public ProgramTest, public ::testing::WithParamInterface<StreamsCase> {
 protected:
  StandardStreamsTest() : ProgramTest(kBuild + GetParam().program, GetParam().guardedBy) {}
};

std::string Target(pid_t pid, int descriptor) {
  char target[4096];
  const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(descriptor);
  const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
  return length < 0 ? std::string("(closed)") : std::string(target, static_cast<std::size_t>(length));
}

TEST_P(StandardStreamsTest, ClosedStandardStreamsGetTheNullDeviceAndATerminationEndsIt) {
  const StreamsCase c = GetParam();
  std::unique_ptr<OwnXServer> server;
  std::vector<std::string> environment;
  if (!OwnDisplayIf(c.onX, &server, &environment)) GTEST_SKIP() << "no Xvfb to show a window on";
  closedStreams_ = true;
  const pid_t pid = StartAt(*c.folder ? c.folder : work_.Path(), environment, c.arguments);
  ASSERT_TRUE(WaitUntilStarted(pid));
  for (int stream : {0, 1, 2}) EXPECT_EQ(Target(pid, stream), "/dev/null") << "descriptor " << stream;
  kill(pid, SIGTERM);
  EXPECT_EQ(WaitFor(pid), 128 + SIGTERM);
}

INSTANTIATE_TEST_SUITE_P(Programs, StandardStreamsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StreamsCase>& info) { return std::string(info.param.name); });

}  // namespace
