// A start that ends in the system's box (the game without its texts or its data, the
// screensaver's note that it has no options) still ends promptly when it is asked to, and
// no process of the box's outlives the program, whichever way the program ends.
#include "ProgramTest.h"

#include <filesystem>
#include <memory>

namespace {

const std::string kBuild = VELMORA_BUILD_DIR;
const std::string kData = std::string(VELMORA_SOURCE_DIR) + "/data";

// A process told from a later one given the same number by its start time.
struct Process {
  pid_t pid = 0;
  unsigned long long start = 0;
};

// The fields of /proc/<pid>/stat the test reads; false when there is no such process.
bool ReadStat(pid_t pid, char* state, pid_t* parent, unsigned long long* start) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(file, line)) return false;
  // The name in brackets may hold blanks; the fields after it do not.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string skipped;
  fields >> *state >> *parent;
  for (int field = 5; field < 22; ++field) fields >> skipped;
  fields >> *start;
  return static_cast<bool>(fields);
}

std::vector<Process> ChildrenOf(pid_t parent) {
  std::vector<Process> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    Process child{static_cast<pid_t>(std::stol(name)), 0};
    char state = 0;
    pid_t itsParent = 0;
    if (ReadStat(child.pid, &state, &itsParent, &child.start) && itsParent == parent) children.push_back(child);
  }
  return children;
}

// Ended: no longer there, or only a zombie waiting for whoever took it over.
bool Ended(const Process& process) {
  char state = 0;
  pid_t parent = 0;
  unsigned long long start = 0;
  return !ReadStat(process.pid, &state, &parent, &start) || start != process.start || state == 'Z';
}

// Whether xwininfo finds what it is asked for on the display; false also without it.
// (xdotool does not read the box's name.)
bool Xwininfo(const std::string& display, std::vector<std::string> words) {
  words.insert(words.begin(), "xwininfo");
  return RunXTool(display, words);
}

bool ShowsWindowNamed(const std::string& display, const std::string& name) {
  return Xwininfo(display, {"-name", name});
}

enum class Start { TextsMissing, DataMissing, SaverOptions };

struct BoxCase {
  const char* name;
  Start start;
  int signal;
  bool toTheBox;  // sent to the box's own process instead of the program
  int status;     // the program's
};
void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }

constexpr int kNoContent = 5;

const BoxCase kCases[] = {
    {"TextsMissingTerminated", Start::TextsMissing, SIGTERM, false, 128 + SIGTERM},
    {"TextsMissingInterrupted", Start::TextsMissing, SIGINT, false, 128 + SIGINT},
    {"TextsMissingHungUp", Start::TextsMissing, SIGHUP, false, 128 + SIGHUP},
    {"TextsMissingKilled", Start::TextsMissing, SIGKILL, false, 128 + SIGKILL},
    {"TextsMissingBoxTerminated", Start::TextsMissing, SIGTERM, true, kNoContent},
    {"DataMissingTerminated", Start::DataMissing, SIGTERM, false, 128 + SIGTERM},
    {"DataMissingKilled", Start::DataMissing, SIGKILL, false, 128 + SIGKILL},
    {"SaverOptionsTerminated", Start::SaverOptions, SIGTERM, false, 128 + SIGTERM},
    {"SaverOptionsBoxTerminated", Start::SaverOptions, SIGTERM, true, 0},
};

class ErrorBoxTest : public ProgramTest, public ::testing::WithParamInterface<BoxCase> {
 protected:
  ErrorBoxTest()
      : ProgramTest(GetParam().start == Start::SaverOptions ? kBuild + "/screensaver/Dimshade"
                                                            : kBuild + "/sources/Kelvarin_OskamereWQ",
                    "") {}
  // What a failed expectation left of the box goes too.
  void TearDown() override {
    ProgramTest::TearDown();
    for (const Process& box : boxes_)
      if (!Ended(box)) kill(box.pid, SIGKILL);
  }
  std::vector<Process> boxes_;
};

TEST_P(ErrorBoxTest, ASignalWhileTheBoxShowsEndsTheProgramAndLeavesNoProcessOfIt) {
  const BoxCase c = GetParam();
  std::unique_ptr<OwnXServer> server;
  std::vector<std::string> environment;
  if (!OwnDisplayIf(true, &server, &environment)) GTEST_SKIP() << "no Xvfb to show a box on";
  const std::string display = server->Display();
  if (!Xwininfo(display, {"-root"})) GTEST_SKIP() << "no xwininfo to find the box";
  // Every pack but the texts'; or no data at all.
  if (c.start == Start::TextsMissing)
    for (const auto& entry : std::filesystem::directory_iterator(kData))
      if (entry.path().filename() != "lang_pack")
        std::filesystem::create_symlink(entry.path(), work_.File(entry.path().filename().string()));
  const pid_t pid = c.start == Start::SaverOptions ? Start(environment, {"/c"}) : Start(environment);
  const std::string caption = c.start == Start::SaverOptions ? "Screen saver" : "Error";
  ASSERT_TRUE(PollUntil([&]() { return ShowsWindowNamed(display, caption) || HasEnded(pid); },
                        std::chrono::milliseconds(50)));
  ASSERT_TRUE(ShowsWindowNamed(display, caption)) << "the program ended without its box";
  boxes_ = ChildrenOf(pid);
  if (c.toTheBox) {
    ASSERT_EQ(boxes_.size(), 1u) << "the box has no process of its own";
    kill(boxes_.front().pid, c.signal);
  } else {
    kill(pid, c.signal);
  }
  EXPECT_EQ(WaitFor(pid), c.status);
  for (const Process& box : boxes_)
    EXPECT_TRUE(PollUntil([&]() { return Ended(box); }, std::chrono::milliseconds(20))) << "the box outlived the program";
}

INSTANTIATE_TEST_SUITE_P(Boxes, ErrorBoxTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

}  // namespace
