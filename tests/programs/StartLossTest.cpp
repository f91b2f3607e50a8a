// The X server goes while a program starts, at each step of its start: the program stops
// at that step (a test switch of the window layer), the server ends, and the program goes on,
// or faults there, as the GL driver does on the dead connection before Xlib has seen it.
#include "ProgramTest.h"
#include "XRelay.h"

#include <filesystem>
#include <map>

namespace {

struct StartProgram {
  const char* name;
  std::string path;
  const char* guardedBy;
  std::string folder;  // where it is started for a frame: the game needs its content
  std::vector<std::string> arguments;
  int status;  // how it ends when the display goes before it runs
};

const StartProgram& ProgramNamed(const std::string& name) {
  static const std::vector<StartProgram> programs{
      {"Game", std::string(VELMORA_BUILD_DIR) + "/sources/Kelvarin_OskamereWQ", "Velmora",
       std::string(VELMORA_SOURCE_DIR) + "/data", {}, 2},
      {"Dimshade", std::string(VELMORA_BUILD_DIR) + "/screensaver/Dimshade", "DimshadeGTCOU", "", {"/s"}, 1},
  };
  for (const StartProgram& program : programs)
    if (name == program.name) return program;
  return programs.front();
}

struct StartStep {
  const char* program;
  const char* step;  // as the window layer's test switch names it
  bool fault = false;  // it faults as it goes on
};

void PrintTo(const StartStep& step, std::ostream* out) {
  *out << step.program << " at " << step.step << (step.fault ? ", faulting" : "");
}

class StartLossTest : public ProgramTest, public ::testing::WithParamInterface<StartStep> {
 protected:
  StartLossTest()
      : ProgramTest(ProgramNamed(GetParam().program).path, ProgramNamed(GetParam().program).guardedBy) {}
};

const char kLine[] = "The X display went while the program started; ending";

// The environment that holds the program at the step, and makes it fault as it goes on.
std::vector<std::string> HeldAt(const std::string& display, const StartStep& step, const std::string& hold) {
  std::vector<std::string> environment{"DISPLAY=" + display, "SDL_VIDEODRIVER=x11",
                                       std::string("VELMORA_HOLD_AT=") + step.step, "VELMORA_HOLD_FILE=" + hold};
  if (step.fault) environment.push_back("VELMORA_HOLD_FAULT=1");
  return environment;
}

// Every file under the folder with its content.
std::map<std::string, std::string> FilesUnder(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().string()] = ReadFileText(entry.path().string());
  return files;
}

// It ends with its status and says why, leaves no crash report, and the player's files of
// an earlier game are as they were.
TEST_P(StartLossTest, EndsWithItsStatusAndALineAndLeavesThePlayersFiles) {
  const StartProgram& program = ProgramNamed(GetParam().program);
  OwnXServer server;
  if (server.Display().empty()) GTEST_SKIP() << "no Xvfb to show a window on";
  const std::string saves = data_.File("Nimbrel/Kelvarin_OskamereWQ");
  std::filesystem::create_directories(saves);
  // A player's settings of an earlier game, which the game rewrites whenever it closes.
  WriteFileText(saves + "/config.xml",
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n\t<sound.volume value=\"0.250000\"/>\n"
                "\t<music.volume value=\"0.500000\"/>\n</config>");
  const std::map<std::string, std::string> before = FilesUnder(data_.Path());
  errorOutput_ = work_.File("errors.txt");
  const std::string hold = work_.File("held");
  // Only a frame needs the game's content; elsewhere its early log stays in the test's folder.
  const bool inOwnFolder = program.folder.empty() || std::string(GetParam().step) != "frame";
  pid_t pid = StartAt(inOwnFolder ? work_.Path() : program.folder, HeldAt(server.Display(), GetParam(), hold),
                      program.arguments);
  ASSERT_TRUE(PollUntil([&]() { return FileExists(hold) || HasEnded(pid); },
                        std::chrono::milliseconds(5)));
  ASSERT_TRUE(FileExists(hold)) << "it never came to that step: " << ReadFileText(errorOutput_);
  server.Stop();
  std::remove(hold.c_str());

  EXPECT_EQ(WaitFor(pid), program.status);
  const std::string errors = ReadFileText(errorOutput_);
  EXPECT_NE(errors.find(kLine), std::string::npos) << errors;
  const std::map<std::string, std::string> after = FilesUnder(data_.Path());
  for (const auto& file : before) {
    auto now = after.find(file.first);
    EXPECT_TRUE(now != after.end() && now->second == file.second) << file.first << " changed";
  }
  for (const auto& file : after) {
    const std::string name = std::filesystem::path(file.first).filename().string();
    EXPECT_TRUE(name.find("_crash") == std::string::npos && name.find(".dmp") == std::string::npos) << name;
  }
  // The game's log says so too, in the save folder even before the settings named it.
  if (std::string(GetParam().program) == "Game") {
    EXPECT_NE(ReadFileText(saves + "/log.txt").find(kLine), std::string::npos) << ReadFileText(saves + "/log.txt");
    EXPECT_FALSE(FileExists(work_.File("log.txt")));
  }
}

// In the order the programs pass them: connected to the display, the first window made,
// the GL context, the first window shown, the first frame; going on, and faulting there.
INSTANTIATE_TEST_SUITE_P(
    Start, StartLossTest,
    ::testing::Values(StartStep{"Game", "connected"}, StartStep{"Game", "window"}, StartStep{"Game", "context"},
                      StartStep{"Game", "shown"}, StartStep{"Game", "frame"}, StartStep{"Dimshade", "connected"},
                      StartStep{"Dimshade", "window"}, StartStep{"Dimshade", "context"},
                      StartStep{"Dimshade", "shown"}, StartStep{"Dimshade", "frame"},
                      StartStep{"Game", "connected", true}, StartStep{"Game", "window", true},
                      StartStep{"Game", "context", true}, StartStep{"Game", "shown", true},
                      StartStep{"Game", "frame", true}, StartStep{"Dimshade", "connected", true},
                      StartStep{"Dimshade", "window", true}, StartStep{"Dimshade", "context", true},
                      StartStep{"Dimshade", "shown", true}, StartStep{"Dimshade", "frame", true}),
    [](const ::testing::TestParamInfo<StartStep>& info) {
      return std::string(info.param.program) + "_" + info.param.step + (info.param.fault ? "_Fault" : "");
    });

// Standard error a pipe whose reader has stalled (a launcher that captures it and stops
// reading), full by the time the display goes: the report of the loss would wait on it for
// ever, and the start still ends with its status.
class StalledErrorStreamTest : public StartLossTest {};

TEST_P(StalledErrorStreamTest, TheStartStillEndsWithItsStatus) {
  const StartProgram& program = ProgramNamed(GetParam().program);
  OwnXServer server;
  if (server.Display().empty()) GTEST_SKIP() << "no Xvfb to show a window on";
  StallingPipe output;
  outputPipe_ = output.Writer();
  const std::string hold = work_.File("held");
  pid_t pid = StartAt(work_.Path(), HeldAt(server.Display(), GetParam(), hold), program.arguments);
  outputPipe_ = -1;
  ASSERT_TRUE(PollUntil([&]() {
    output.Drain();
    return FileExists(hold) || HasEnded(pid);
  }, std::chrono::milliseconds(5)));
  ASSERT_TRUE(FileExists(hold)) << "it never came to that step: " << output.Read();
  output.Fill();
  server.Stop();
  std::remove(hold.c_str());
  EXPECT_EQ(WaitFor(pid), program.status);
  if (std::string(GetParam().program) == "Game") {
    const std::string log = ReadFileText(data_.File("Nimbrel/Kelvarin_OskamereWQ/log.txt"));
    EXPECT_NE(log.find(kLine), std::string::npos) << log;
  }
}

INSTANTIATE_TEST_SUITE_P(Start, StalledErrorStreamTest,
                         ::testing::Values(StartStep{"Game", "window"}, StartStep{"Game", "window", true},
                                           StartStep{"Dimshade", "window"}, StartStep{"Dimshade", "window", true}),
                         [](const ::testing::TestParamInfo<StartStep>& info) {
                           return std::string(info.param.program) + "_" + info.param.step +
                                  (info.param.fault ? "_Fault" : "");
                         });

class StartFaultTest : public StartLossTest {};

// A fault while the display is there is a crash like any other: it ends by the signal, and
// the game leaves its crash report (wherever the crash handler puts it: under the data
// home or in the working folder).
TEST_P(StartFaultTest, AFaultWithTheDisplayThereIsACrash) {
  const StartProgram& program = ProgramNamed(GetParam().program);
  OwnXServer server;
  if (server.Display().empty()) GTEST_SKIP() << "no Xvfb to show a window on";
  errorOutput_ = work_.File("errors.txt");
  const std::string hold = work_.File("held");
  pid_t pid = StartAt(work_.Path(), HeldAt(server.Display(), GetParam(), hold), program.arguments);
  ASSERT_TRUE(PollUntil([&]() { return FileExists(hold) || HasEnded(pid); },
                        std::chrono::milliseconds(5)));
  ASSERT_TRUE(FileExists(hold)) << "it never came to that step: " << ReadFileText(errorOutput_);
  std::remove(hold.c_str());

  EXPECT_EQ(WaitFor(pid), 128 + SIGSEGV);
  const std::string errors = ReadFileText(errorOutput_);
  EXPECT_EQ(errors.find(kLine), std::string::npos) << errors;
  if (std::string(GetParam().program) == "Game") {
    std::vector<std::string> reports;
    for (const std::string& folder : {work_.Path(), data_.Path()})
      for (const auto& file : FilesUnder(folder)) {
        const std::string name = std::filesystem::path(file.first).filename().string();
        if (name.find("_crash") != std::string::npos || name.find(".dmp") != std::string::npos)
          reports.push_back(name);
      }
    EXPECT_FALSE(reports.empty()) << "no crash report";
  }
}

INSTANTIATE_TEST_SUITE_P(Start, StartFaultTest,
                         ::testing::Values(StartStep{"Game", "window", true}, StartStep{"Dimshade", "window", true}),
                         [](const ::testing::TestParamInfo<StartStep>& info) {
                           return std::string(info.param.program) + "_" + info.param.step;
                         });

// The server goes as the display is being opened, right after the connection's setup:
// Xlib's own handler of a broken connection would end the program there with its status 1
// and no word of ours.
class OpeningLossTest : public StartLossTest {};

TEST_P(OpeningLossTest, EndsTheStartWithItsStatusAndTheLine) {
  const StartProgram& program = ProgramNamed(GetParam().program);
  OwnXServer server;
  if (server.Display().empty()) GTEST_SKIP() << "no Xvfb to show a window on";
  XRelay relay(server.Display());
  ASSERT_FALSE(relay.Display().empty());
  relay.EndConnectionsAfterSetup();
  errorOutput_ = work_.File("errors.txt");
  EXPECT_EQ(WaitFor(StartAt(work_.Path(), {"DISPLAY=" + relay.Display(), "SDL_VIDEODRIVER=x11"}, program.arguments)),
            program.status);
  const std::string errors = ReadFileText(errorOutput_);
  EXPECT_NE(errors.find(kLine), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(Start, OpeningLossTest,
                         ::testing::Values(StartStep{"Game", "opened"}, StartStep{"Dimshade", "opened"}),
                         [](const ::testing::TestParamInfo<StartStep>& info) { return std::string(info.param.program); });

// A display that cannot be opened at all: the program says which it tried, in words.
class NoDisplayTest : public StartLossTest {};

// A display number that no X server of this machine serves.
std::string UnservedDisplay() {
  int number = 900;
  while (FileExists("/tmp/.X11-unix/X" + std::to_string(number)) ||
         FileExists("/tmp/.X" + std::to_string(number) + "-lock"))
    ++number;
  return ":" + std::to_string(number);
}

TEST_P(NoDisplayTest, SaysWhichDisplayCouldNotBeOpened) {
  const StartProgram& program = ProgramNamed(GetParam().program);
  const std::string unserved = UnservedDisplay();
  // Asked for no driver, SDL would go on to one that shows nothing, and the program would run
  // unseen for ever.
  const struct {
    std::string display;  // empty: none is set
    std::string driver;   // empty: none is asked for
    std::string words;
  } cases[] = {
      {unserved, "x11", "No display could be opened (DISPLAY is \"" + unserved + "\")"},
      {"", "x11", "No display could be opened (DISPLAY is not set)"},
      {unserved, "", "No display could be opened (DISPLAY is \"" + unserved + "\")"},
      {"", "", "No display could be opened (DISPLAY is not set)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.display + " " + c.driver);
    errorOutput_ = work_.File("errors.txt");
    const std::vector<std::string> environment{"DISPLAY=" + c.display, "SDL_VIDEODRIVER=" + c.driver};
    EXPECT_EQ(WaitFor(StartAt(work_.Path(), environment, program.arguments)), program.status);
    const std::string errors = ReadFileText(errorOutput_);
    EXPECT_NE(errors.find(c.words), std::string::npos) << errors;
    EXPECT_EQ(errors.find("not available"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("No such device"), std::string::npos) << errors;
  }
}

INSTANTIATE_TEST_SUITE_P(Start, NoDisplayTest,
                         ::testing::Values(StartStep{"Game", "none"}, StartStep{"Dimshade", "none"}),
                         [](const ::testing::TestParamInfo<StartStep>& info) { return std::string(info.param.program); });

}  // namespace
