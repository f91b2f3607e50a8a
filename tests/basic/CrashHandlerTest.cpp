// The crash handler in a child process that faults on request: the report's parts and
// line shapes, the dump, the companion program, the exit status and the fallback folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "platform/crash/crash.h"
#include "support/HangBound.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct cChildResult {
  int signal = 0;  // the signal that ended the child, 0 when it exited
  std::string errors;
  pid_t pid = 0;
};

// Copies the child into the folder (so that its program folder is the folder) and runs
// it with the log folder "log" current. Started as a desktop's launcher starts a program,
// by posix_spawn, which leaves the two signals the C library keeps for itself ignored.
cChildResult RunChild(const TempFolder& folder, const std::string& mode, bool logFolderGone,
                      const char* lastArgument = nullptr) {
  fs::create_directories(folder.File("log"));
  fs::create_directories(folder.File("root"));
  fs::copy_file(VELMORA_BUILD_DIR "/tests/crash_child", folder.File("crash_child"));
  std::string errors = folder.File("stderr.txt");
  std::string program = folder.File("crash_child");
  std::string root = folder.File("root");
  const char* arguments[] = {program.c_str(), mode.c_str(), root.c_str(), logFolderGone ? "gone" : lastArgument,
                             nullptr};
  // The sanitizers leave these signals to the program's own handler, and the signal
  // stacks to the program too, as a build without them does.
  std::vector<std::string> environment{
      "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0:"
      "allow_user_segv_handler=1:detect_leaks=0:use_sigaltstack=0"};
  for (char** entry = environ; *entry; ++entry)
    if (std::strncmp(*entry, "ASAN_OPTIONS=", 13) != 0) environment.push_back(*entry);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.File("log").c_str());
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t child = 0;
  const int started = posix_spawn(&child, program.c_str(), &actions, nullptr, const_cast<char* const*>(arguments),
                                  envp.data());
  posix_spawn_file_actions_destroy(&actions);
  cChildResult result;
  result.pid = child;
  EXPECT_EQ(started, 0) << std::strerror(started);
  if (started != 0) return result;
  // A handler that hangs fails the test instead of the whole run.
  int status = 0;
  if (!PollUntil([&]() { return waitpid(child, &status, WNOHANG) != 0; }, std::chrono::milliseconds(10))) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.errors = ReadFileText(errors);
  return result;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = text.find('\n', start)) != std::string::npos; start = at + 1)
    lines.push_back(text.substr(start, at - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::vector<fs::path> Dumps(const std::string& folder) {
  std::vector<fs::path> dumps;
  const std::regex name(R"(crash_child_crush\d{8}-\d{6}\.dmp)");
  for (const auto& entry : fs::directory_iterator(folder))
    if (std::regex_match(entry.path().filename().string(), name)) dumps.push_back(entry.path());
  return dumps;
}

struct cCrashCase {
  const char* mode;
  int signal;
  const char* faultName;
  const char* faultModule;  // empty: any module
};

void PrintTo(const cCrashCase& c, std::ostream* out) { *out << c.mode; }

class CrashHandlerTest : public ::testing::TestWithParam<cCrashCase> {};

TEST_P(CrashHandlerTest, WritesReportAndDumpThenEndsWithTheSignal) {
  const cCrashCase& c = GetParam();
  TempFolder folder;
  fs::create_directories(folder.File("bin"));
  // The companion stand-in records that it ran.
  WriteFileText(folder.File("bin/mb.dll"), "#!/bin/sh\necho started > \"$(dirname \"$0\")/../companion.txt\"\n");
  fs::permissions(folder.File("bin/mb.dll"), fs::perms::owner_all);

  cChildResult result = RunChild(folder, c.mode, false);
  EXPECT_EQ(result.signal, c.signal) << result.errors;

  std::string report = ReadFileText(folder.File("log/crash_child_crash.txt"));
  std::vector<std::string> lines = Lines(report);
  ASSERT_GT(lines.size(), 8u) << report;
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(Date: \d\d-\d\d-\d\d \d\d:\d\d:\d\d)"))) << lines[0];
  EXPECT_EQ(lines[1], "");
  size_t at = 2;
  const std::regex moduleLine(R"(   0x[0-9A-F]{8,} - /.+)");
  while (at < lines.size() && std::regex_match(lines[at], moduleLine)) ++at;
  EXPECT_GT(at, 3u) << "module list";
  EXPECT_NE(report.find(" - " + folder.File("crash_child") + "\n"), std::string::npos);
  ASSERT_LT(at + 8, lines.size());
  EXPECT_EQ(lines[at], "");
  std::string fault = std::string("crash_child caused an ") + c.faultName + " in module " + c.faultModule;
  EXPECT_EQ(lines[at + 1].rfind(fault, 0), 0u) << lines[at + 1];
  EXPECT_TRUE(std::regex_search(lines[at + 1], std::regex(R"( at [0-9A-F]{4}:[0-9A-F]{8,})"))) << lines[at + 1];
  EXPECT_EQ(lines[at + 2], "");
  EXPECT_TRUE(std::regex_match(lines[at + 3], std::regex(R"(EAX=[0-9A-F]{8,}  EBX=[0-9A-F]{8,}  ECX=[0-9A-F]{8,}  EDX=[0-9A-F]{8,}  ESI=[0-9A-F]{8,})")))
      << lines[at + 3];
  EXPECT_TRUE(std::regex_match(lines[at + 4], std::regex(R"(EDI=[0-9A-F]{8,}  EBP=[0-9A-F]{8,}  ESP=[0-9A-F]{8,}  EIP=[0-9A-F]{8,}  FLG=[0-9A-F]{8,})")))
      << lines[at + 4];
  EXPECT_TRUE(std::regex_match(lines[at + 5], std::regex(R"(CS=[0-9A-F]{4}   DS=[0-9A-F]{4}  SS=[0-9A-F]{4}  ES=[0-9A-F]{4}   FS=[0-9A-F]{4}  GS=[0-9A-F]{4})")))
      << lines[at + 5];
  EXPECT_EQ(lines[at + 6], "");
  EXPECT_EQ(lines[at + 7], "Stack trace (DBGHELP.dll):");
  const std::regex stackLine(R"([0-9A-F]{4}:[0-9A-F]{8,} \((0x[0-9A-F]{8,} ?){4}\) \S+.*)");
  ASSERT_LT(at + 8, lines.size());
  EXPECT_TRUE(std::regex_match(lines[at + 8], stackLine)) << lines[at + 8];
  // Frames of the program are named from its symbol table, as the source spells them
  // (each faulting function of the child is in an anonymous namespace).
  if (std::string(c.faultModule) == "crash_child") {
    EXPECT_NE(report.find("()+"), std::string::npos) << report;
    EXPECT_NE(lines[at + 1].find(", (anonymous namespace)::"), std::string::npos) << lines[at + 1];
  }

  std::vector<fs::path> dumps = Dumps(folder.File("log"));
  ASSERT_EQ(dumps.size(), 1u);
  std::string dump = ReadFileText(dumps[0].string());
  ASSERT_GT(dump.size(), 64u);
  EXPECT_EQ(dump.compare(0, 8, std::string(platform::kCrashDumpMagic, 8)), 0);
  std::uint64_t stackBytes = 0;
  std::memcpy(&stackBytes, dump.data() + 48, sizeof stackBytes);
  EXPECT_GT(stackBytes, 0u);
  EXPECT_LE(stackBytes, dump.size());

  // The companion is not waited for.
  PollUntil([&]() { return FileExists(folder.File("companion.txt")); }, std::chrono::milliseconds(10));
  EXPECT_TRUE(FileExists(folder.File("companion.txt")));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CrashHandlerTest,
    ::testing::Values(cCrashCase{"null", SIGSEGV, "EXCEPTION_ACCESS_VIOLATION", "crash_child"},
                      cCrashCase{"divide", SIGFPE, "EXCEPTION_INT_DIVIDE_BY_ZERO", "crash_child"},
                      // No exception code: named by the system's text for the signal.
                      cCrashCase{"abort", SIGABRT, "Aborted", ""},
                      cCrashCase{"recursion", SIGSEGV, "EXCEPTION_STACK_OVERFLOW", "crash_child"},
                      cCrashCase{"bare_thread_recursion", SIGSEGV, "EXCEPTION_STACK_OVERFLOW", "crash_child"}),
    [](const ::testing::TestParamInfo<cCrashCase>& info) { return std::string(info.param.mode); });

// The companion starts from the faulting thread, inside its signal handler: it must take
// neither that thread's blocked signals nor the program's ignored ones, or it could not be
// ended by SIGTERM and would write on into a closed pipe.
TEST(CrashHandler, TheCompanionStartsWithNoSignalBlockedOrIgnored) {
  TempFolder folder;
  fs::create_directories(folder.File("bin"));
  fs::copy_file(VELMORA_BUILD_DIR "/tests/signal_report", folder.File("bin/mb.dll"));
  cChildResult result = RunChild(folder, "masked_thread", false);
  EXPECT_EQ(result.signal, SIGSEGV) << result.errors;
  ASSERT_TRUE(PollUntil([&]() { return FileExists(folder.File("bin/signals.txt")); }, std::chrono::milliseconds(10)));
  EXPECT_EQ(ReadFileText(folder.File("bin/signals.txt")), "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
}

TEST(CrashHandler, StackOverflowIsAnnouncedOnTheDebuggerOutput) {
  TempFolder folder;
  cChildResult result = RunChild(folder, "recursion", false);
  const std::string bang(33, '!');
  EXPECT_NE(result.errors.find(bang + "\nEXCEPTION_STACK_OVERFLOW occurred\n" + bang + "\n"), std::string::npos)
      << result.errors;
}

TEST(CrashHandler, AFaultInsideTheHandlerEndsWithTheCrashSignalAndKeepsTheReport) {
  TempFolder folder;
  cChildResult result = RunChild(folder, "refault", false);
  EXPECT_EQ(result.signal, SIGFPE) << result.errors;  // not hung, not the second fault's
  const std::string report = ReadFileText(folder.File("log/crash_child_crash.txt"));
  EXPECT_NE(report.find("crash_child caused an EXCEPTION_INT_DIVIDE_BY_ZERO"), std::string::npos) << report;
  EXPECT_NE(report.find("Stack trace (DBGHELP.dll):\n"), std::string::npos) << report;
  EXPECT_EQ(Dumps(folder.File("log")).size(), 1u);
}

// A termination signal that comes while the report is written waits until it is done:
// the report is whole and the process ends by the crash's signal.
TEST(CrashHandler, ASignalDuringTheReportNeitherCutsItNorEndsTheProcess) {
  TempFolder folder;
  cChildResult result = RunChild(folder, "terminated", false);
  EXPECT_EQ(result.signal, SIGSEGV) << result.errors;
  const std::string report = ReadFileText(folder.File("log/crash_child_crash.txt"));
  EXPECT_NE(report.find("Stack trace (DBGHELP.dll):\n"), std::string::npos) << report;
  EXPECT_EQ(Dumps(folder.File("log")).size(), 1u);
}

// A fault while the log's entries still wait for the player's folder: the folder is made,
// and the report, the dump and the entries (the first and the latest, with the count left
// out between) go there; the folder it was started in gets none of them.
TEST(CrashHandler, BeforeTheLogHasItsFolderEverythingGoesToThePlayersFolder) {
  TempFolder folder;
  cChildResult result = RunChild(folder, "early", false);
  EXPECT_EQ(result.signal, SIGSEGV) << result.errors;
  const std::string player = folder.File("root/player");
  EXPECT_EQ(result.errors.substr(0, result.errors.find('\n')), player + "/log.txt") << "the first line names the log";
  const std::string report = ReadFileText(player + "/crash_child_crash.txt");
  EXPECT_NE(report.find("crash_child caused an EXCEPTION_ACCESS_VIOLATION"), std::string::npos) << report;
  EXPECT_EQ(Dumps(player).size(), 1u);
  const std::string log = ReadFileText(player + "/log.txt");
  EXPECT_EQ(log.rfind("first entry\n", 0), 0u) << log.substr(0, 200);
  EXPECT_TRUE(std::regex_search(log, std::regex(R"(\n\[\d+ entries \(\d+ bytes\) left out here\]\n)")));
  const std::string last = "last entry\n";
  EXPECT_TRUE(log.size() > last.size() && log.compare(log.size() - last.size(), last.size(), last) == 0)
      << log.substr(log.size() > 200 ? log.size() - 200 : 0);
  EXPECT_TRUE(fs::is_empty(folder.File("log")));
}

TEST(CrashHandler, WithoutTheLogFolderTheDumpGoesToTheDataRootAndNoReportIsWritten) {
  TempFolder folder;
  cChildResult result = RunChild(folder, "null", true);
  EXPECT_EQ(result.signal, SIGSEGV) << result.errors;
  EXPECT_FALSE(FileExists(folder.File("log/crash_child_crash.txt")));
  EXPECT_FALSE(FileExists(folder.File("root/crash_child_crash.txt")));
  std::vector<fs::path> dumps = Dumps(folder.File("root"));
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_GT(fs::file_size(dumps[0]), 64u);
  // Without a companion program in the program's folder nothing is started.
  EXPECT_FALSE(FileExists(folder.File("companion.txt")));
}

// A copy that crashes before it passed the single-instance lock may be a second one beside
// the copy that runs there: that copy's log and report stay as they are, and the crash is
// reported under names of its own, with the entries it made so far.
TEST(CrashHandler, BeforeItsLockACopyLeavesTheRunningCopysFilesAndReportsUnderItsOwnName) {
  TempFolder folder;
  const std::string player = folder.File("root/player");
  fs::create_directories(player);
  WriteFileText(player + "/log.txt", "the running copy's log\n");
  WriteFileText(player + "/crash_child_crash.txt", "the running copy's last report\n");
  cChildResult result = RunChild(folder, "unclaimed", false);
  EXPECT_EQ(result.signal, SIGSEGV) << result.errors;
  const std::string log = ReadFileText(player + "/log.txt");
  EXPECT_TRUE(log == "the running copy's log\n") << log.substr(0, 200);
  const std::string runningReport = ReadFileText(player + "/crash_child_crash.txt");
  EXPECT_TRUE(runningReport == "the running copy's last report\n") << runningReport.substr(0, 200);
  const std::string own = "crash_child_crash_" + std::to_string(result.pid) + ".txt";
  const std::string report = ReadFileText(player + "/" + own);
  EXPECT_NE(report.find("crash_child caused an EXCEPTION_ACCESS_VIOLATION"), std::string::npos) << report;
  const std::size_t entries = report.find("\nLog so far:\nfirst entry\n");
  EXPECT_NE(entries, std::string::npos) << report.substr(0, 2000);
  EXPECT_GT(entries, report.find("Stack trace (DBGHELP.dll):"));
  const std::string last = "last entry\n";
  EXPECT_TRUE(report.size() > last.size() && report.compare(report.size() - last.size(), last.size(), last) == 0);
  std::vector<std::string> dumps;
  for (const auto& entry : fs::directory_iterator(player))
    if (entry.path().extension() == ".dmp") dumps.push_back(entry.path().filename().string());
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_TRUE(std::regex_match(dumps[0], std::regex(R"(crash_child_crush\d{8}-\d{6}_)" + std::to_string(result.pid) +
                                                    R"(\.dmp)")))
      << dumps[0];
  EXPECT_TRUE(fs::is_empty(folder.File("log")));
}

// Copies that crash before their lock, again and again (a launcher that retries), leave
// only the newest few reports and dumps of that kind; nothing else in the folder goes. The
// crash's own report and dump stay even where the older ones are dated ahead of the clock
// (a clock set back, files copied from another machine).
class OwnCrashesTest : public ::testing::TestWithParam<int> {};

TEST_P(OwnCrashesTest, CopiesThatCrashBeforeTheLockLeaveOnlyTheNewestFewReportsAndDumps) {
  TempFolder folder;
  const std::string player = folder.File("root/player");
  fs::create_directories(player);
  const auto now = fs::file_time_type::clock::now();
  // Older crashes of such copies, the oldest first, then names that are not theirs.
  std::vector<std::string> reports, dumps;
  for (int i = 0; i < 7; ++i) {
    reports.push_back("crash_child_crash_" + std::to_string(100 + i) + ".txt");
    dumps.push_back("crash_child_crush2026010" + std::to_string(i + 1) + "-120000_" + std::to_string(100 + i) + ".dmp");
    for (const std::string& name : {reports.back(), dumps.back()}) {
      WriteFileText(player + "/" + name, "old");
      fs::last_write_time(player + "/" + name, now + std::chrono::hours(GetParam() - (6 - i)));
    }
  }
  const std::vector<std::string> others = {"crash_child_crash.txt", "crash_child_crush20260101-120000.dmp",
                                           "crash_child_crash_12x.txt", "other_crash_5.txt",
                                           "crash_child_crush2026-120000_5.dmp", "log.txt"};
  for (const std::string& name : others) {
    WriteFileText(player + "/" + name, "kept");
    fs::last_write_time(player + "/" + name, now - std::chrono::hours(200));
  }
  cChildResult result = RunChild(folder, "unclaimed", false);
  EXPECT_EQ(result.signal, SIGSEGV) << result.errors;
  EXPECT_TRUE(fs::exists(player + "/crash_child_crash_" + std::to_string(result.pid) + ".txt"));
  const std::regex ownDump("crash_child_crush\\d{8}-\\d{6}_" + std::to_string(result.pid) + "\\.dmp");
  int ownDumps = 0;
  for (const auto& entry : fs::directory_iterator(player))
    ownDumps += std::regex_match(entry.path().filename().string(), ownDump);
  EXPECT_EQ(ownDumps, 1);
  // The new crash and the four newest before it.
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(fs::exists(player + "/" + reports[i]), i >= 3);
    EXPECT_EQ(fs::exists(player + "/" + dumps[i]), i >= 3);
  }
  for (const std::string& name : others) EXPECT_EQ(ReadFileText(player + "/" + name), "kept") << name;
}

// Hours from the clock of the newest older crash, whose elders are an hour apart each.
INSTANTIATE_TEST_SUITE_P(OlderOnes, OwnCrashesTest, ::testing::Values(-94, 100),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param < 0 ? "BehindTheClock" : "AheadOfTheClock");
                         });

// A FIFO with the name of a file the handler writes (a player piping the log into a tool
// that is not reading yet) is neither waited on nor written: the crashed process ends, and
// the other files are still made.
TEST(CrashHandler, AFifoWithTheNameOfAFileItWritesNeitherHoldsNorTakesTheCrash) {
  const struct {
    const char* mode;
    const char* fifo;   // under the folder the child is given
    const char* other;  // a file still written beside it
  } cases[] = {
      {"null", "log/crash_child_crash.txt", nullptr},
      {"early", "root/player/log.txt", "root/player/crash_child_crash.txt"},
      {"early", "root/player/crash_child_crash.txt", "root/player/log.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fifo);
    TempFolder folder;
    fs::create_directories(fs::path(folder.File(c.fifo)).parent_path());
    ASSERT_EQ(mkfifo(folder.File(c.fifo).c_str(), 0600), 0);
    cChildResult result = RunChild(folder, c.mode, false);
    EXPECT_EQ(result.signal, SIGSEGV) << result.errors;
    EXPECT_TRUE(fs::is_fifo(folder.File(c.fifo)));
    if (c.other) {
      EXPECT_NE(ReadFileText(folder.File(c.other)), "") << c.other;
    }
  }
}

// Standard error a pipe that is full and never read, as a launcher that captures it and
// stalls leaves it: a stack overflow, announced there first, still ends by its signal with
// its report.
TEST(CrashHandler, AStalledErrorStreamDoesNotHoldTheCrash) {
  TempFolder folder;
  cChildResult result = RunChild(folder, "recursion", false, "stalled");
  EXPECT_EQ(result.signal, SIGSEGV);
  EXPECT_NE(ReadFileText(folder.File("log/crash_child_crash.txt")).find("EXCEPTION_STACK_OVERFLOW"), std::string::npos);
}

}  // namespace
