#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "basic/source/win32/Folders.h"
#include "basic/source/win32/cLog.h"
#include "platform/sys/sys.h"
#include "support/TempFolder.h"
#include "support/Utf8Check.h"

namespace {

const char kSource[] = "..\\..\\basic\\source\\win32\\cTest.cpp";

// Each test starts a log of its own in a fresh folder that is also the current folder.
class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = platform::CurrentFolder();
    ASSERT_TRUE(platform::SetCurrentFolder(folder_.Path()));
    SetAppDataPath(data_.Path());
    InitLog(folder_.Path() + "\\");
    SetLogFolder(folder_.Path() + "\\");
  }
  void TearDown() override { platform::SetCurrentFolder(previous_); }
  std::string LogText() { return ReadFileText(folder_.File("log.txt")); }

  TempFolder folder_;
  TempFolder data_;
  std::string previous_;
};

// The folder a start is given is the player's, which may not exist yet: until the settings
// name it, the start touches no file, neither a log.txt of the player's own in the working
// folder nor another program's in the data root, whatever state the working folder is in.
TEST_F(LogTest, BeforeTheSettingsFolderNoOtherLogFileIsTouched) {
  const struct {
    const char* what;
    bool logIsAFolder;  // as in a game folder where no file can be made
  } cases[] = {{"writable working folder", false}, {"working folder that takes no log", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder work, data, player;
    ASSERT_TRUE(platform::SetCurrentFolder(work.Path()));
    SetAppDataPath(data.Path());
    if (c.logIsAFolder)
      ASSERT_EQ(mkdir(work.File("log.txt").c_str(), 0700), 0);
    else
      WriteFileText(work.File("log.txt"), "the player's own notes");
    WriteFileText(data.File("log.txt"), "another program's log");
    const std::string folder = player.File("Nimbrel/Kelvarin_OskamereWQ") + "\\";
    InitLog(folder);
    ResetLog();
    SetLogLocation(kLogPlain, kSource, 1);
    LogMessage("early\n");
    EXPECT_EQ(GetLogFolder(), folder);
    EXPECT_EQ(ReadFileText(data.File("log.txt")), "another program's log");
    if (!c.logIsAFolder) {
      EXPECT_EQ(ReadFileText(work.File("log.txt")), "the player's own notes");
    }
    EXPECT_FALSE(FileExists(player.File("Nimbrel")));
    ASSERT_TRUE(CreateDirectoryRecursive(folder));
    SetLogFolder(folder);
    LogMessage("later\n");
    EXPECT_EQ(ReadFileText(player.File("Nimbrel/Kelvarin_OskamereWQ/log.txt")), "early\nlater\n");
    EXPECT_EQ(ReadFileText(data.File("log.txt")), "another program's log");
    if (!c.logIsAFolder) {
      EXPECT_EQ(ReadFileText(work.File("log.txt")), "the player's own notes");
    }
    ASSERT_TRUE(platform::SetCurrentFolder(folder_.Path()));
  }
}

TEST_F(LogTest, KindsWriteTheirExactTexts) {
  struct Case {
    int kind;
    const char* message;
    std::string expected;
  } cases[] = {
      {kLogPlain, "Build time: x\n", "Build time: x\n"},
      {kLogLocated, "text", std::string(kSource) + "(12):text\n \n"},
      // A message ending in a line break leaves an empty line and a line with one blank.
      {kLogLocated, "text\n", std::string(kSource) + "(12):text\n\n \n"},
      {kLogError, "bad\n", std::string("Error: \n") + kSource + "(12):Error!bad\n\n"},
  };
  for (const Case& c : cases) {
    TruncateLog();
    SetLogLocation(c.kind, kSource, 12);
    LogMessage("%s", c.message);
    EXPECT_EQ(LogText(), c.expected) << "kind " << c.kind;
  }
}

TEST_F(LogTest, LocationStaysInForceForLaterEntries) {
  SetLogLocation(kLogLocated, kSource, 7);
  LogMessage("a");
  LogMessage("b");
  std::string line = std::string(kSource) + "(7):";
  EXPECT_EQ(LogText(), line + "a\n \n" + line + "b\n \n");
}

TEST_F(LogTest, LongMessageIsCutAt999Bytes) {
  std::string huge(5000, 'x');
  SetLogLocation(kLogPlain, kSource, 1);
  LogMessage("%s", huge.c_str());
  EXPECT_EQ(LogText(), std::string(999, 'x'));
}

// A path that would fill the entry is shortened in its middle, so the words after it (the
// reason) still fit; the cut never splits a character, whatever its width or where it falls.
TEST(LogEntryPath, ALongPathKeepsItsEndsAndWholeCharacters) {
  const char* const kCharacters[] = {"x", "\xC3\xA9", "\xE6\x97\xA5", "\xF0\x9F\x93\x81"};  // 1 to 4 bytes
  for (const char* character : kCharacters) {
    for (std::size_t lead = 0; lead < 4; ++lead) {
      // An ASCII start of each length moves the characters across the place of the cut.
      std::string path = "/home/" + std::string(lead, 'a');
      while (path.size() < 1200) path += character;
      path += "/Nimbrel/slot0.slot";
      const std::string shown = PathForEntry(path);
      SCOPED_TRACE(std::string(character) + " after " + std::to_string(lead));
      EXPECT_LE(shown.size(), 500u);
      EXPECT_TRUE(IsWholeUtf8(shown)) << shown;
      const std::size_t gap = shown.find("...");
      ASSERT_NE(gap, std::string::npos) << shown;
      const std::string head = shown.substr(0, gap);
      const std::string tail = shown.substr(gap + 3);
      EXPECT_EQ(path.compare(0, head.size(), head), 0) << shown;
      EXPECT_EQ(path.compare(path.size() - tail.size(), tail.size(), tail), 0) << shown;
      EXPECT_GE(head.size(), 240u);
      EXPECT_GE(tail.size(), 240u);
    }
  }
  EXPECT_EQ(PathForEntry("/home/a/Nimbrel/slot0.slot"), "/home/a/Nimbrel/slot0.slot");
}

TEST_F(LogTest, Win32ErrorWithCodeZeroWritesNothing) {
  LogWin32Error(0, "Create window failed", kSource, 3);
  EXPECT_EQ(LogText(), "");
}

TEST_F(LogTest, Win32ErrorCarriesCodeSystemTextAndCallerText) {
  platform::SetLastError(2);
  LogWin32Error(2, "Create window failed", kSource, 3);
  std::string text = LogText();
  EXPECT_EQ(text.rfind(std::string(kSource) + "(3):Win32Error( 0x2) ", 0), 0u) << text;
  EXPECT_NE(text.find("No such file or directory"), std::string::npos) << text;
  EXPECT_NE(text.find(" Create window failed\n"), std::string::npos) << text;
}

TEST_F(LogTest, AfterResetLogTheLogMovesWithTheSettings) {
  SetLogLocation(kLogPlain, kSource, 1);
  LogMessage("before");
  ResetLog();
  EXPECT_TRUE(IsLogInDataFolder());
  LogMessage("waiting");
  EXPECT_EQ(LogText(), "before");
  TempFolder settings;
  SetLogFolder(settings.Path() + "\\");
  LogMessage("after");
  EXPECT_EQ(ReadFileText(settings.File("log.txt")), "waitingafter");
  EXPECT_EQ(LogText(), "before");
}

// What is logged before the settings name their folder waits for it: the current folder
// gets no log, and the entries open the log in the settings folder.
TEST_F(LogTest, EntriesBeforeTheSettingsFolderOpenTheLogThere) {
  ResetLog();
  // The fixture's log goes, so that only what is written from now on could be found here.
  std::remove(folder_.File("log.txt").c_str());
  SetLogLocation(kLogPlain, kSource, 1);
  LogMessage("early\n");
  platform::SetLastError(2);
  LogWin32Error(2, "Single instance lock failed", kSource, 3);
  EXPECT_FALSE(FileExists(folder_.File("log.txt")));
  TempFolder settings;
  SetLogFolder(settings.Path() + "\\");
  SetLogLocation(kLogPlain, kSource, 1);
  LogMessage("later\n");
  const std::string text = ReadFileText(settings.File("log.txt"));
  EXPECT_EQ(text.rfind("early\n" + std::string(kSource) + "(3):Win32Error( 0x2) ", 0), 0u) << text;
  EXPECT_NE(text.find(" Single instance lock failed\n\n \nlater\n"), std::string::npos) << text;
  EXPECT_FALSE(FileExists(folder_.File("log.txt")));
}

// More is logged before the settings' folder than memory keeps: the first entries and the
// latest ones (where a start's end is said) reach the log, with the count of those between.
TEST_F(LogTest, OfTooManyWaitingEntriesTheFirstAndTheLatestAreKeptWithTheCountLeftOut) {
  ResetLog();
  SetLogLocation(kLogPlain, kSource, 1);
  const int kEntries = 1000;
  const std::string filler(94, 'x');
  for (int i = 0; i < kEntries; ++i) LogMessage("%05d%s\n", i, filler.c_str());  // 100 bytes each
  TempFolder settings;
  SetLogFolder(settings.Path() + "\\");
  const std::string text = ReadFileText(settings.File("log.txt"));
  std::vector<int> before, after;
  unsigned long long leftEntries = 0, leftBytes = 0;
  bool noted = false;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = text.substr(start, end - start);
    if (std::sscanf(line.c_str(), "[%llu entries (%llu bytes) left out here]", &leftEntries, &leftBytes) == 2) {
      EXPECT_FALSE(noted) << "a second note";
      noted = true;
      continue;
    }
    ASSERT_EQ(line.size(), 99u) << line;
    (noted ? after : before).push_back(std::stoi(line.substr(0, 5)));
  }
  EXPECT_EQ(start, text.size()) << "a cut entry at the end";
  ASSERT_TRUE(noted) << text.substr(0, 200);
  ASSERT_FALSE(before.empty());
  ASSERT_FALSE(after.empty());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i], static_cast<int>(i));
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], kEntries - static_cast<int>(after.size() - i));
  EXPECT_EQ(before.size() + leftEntries + after.size(), static_cast<std::size_t>(kEntries));
  EXPECT_EQ(leftBytes, leftEntries * 100);
  // The memory is used: each part holds most of its half.
  EXPECT_GT(before.size() * 100, 30000u);
  EXPECT_GT(after.size() * 100, 30000u);
}

TEST_F(LogTest, EntriesFromManyThreadsNeverMixKindsOrInterleave) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 50; ++i) {
        SetLogLocation(t % 2 ? kLogLocated : kLogPlain, kSource, t);
        LogMessage("thread%d\n", t);
      }
    });
  for (auto& thread : threads) thread.join();
  std::string text = LogText();
  // Plain threads 0 and 2 write bare lines; located threads 1 and 3 write their prefix.
  for (int t = 0; t < 4; ++t) {
    std::string bare = "\nthread" + std::to_string(t) + "\n";
    std::string located = "(" + std::to_string(t) + "):thread" + std::to_string(t) + "\n";
    size_t count = 0;
    for (size_t at = text.find(located); at != std::string::npos; at = text.find(located, at + 1)) ++count;
    EXPECT_EQ(count, t % 2 ? 50u : 0u) << t;
    if (t % 2 == 0) {
      EXPECT_NE(("\n" + text).find(bare), std::string::npos);
    }
  }
}

TEST_F(LogTest, FatalEntryIsWrittenThenEndsWithoutExitHandlers) {
  EXPECT_EXIT(
      {
        std::atexit([] { platform::DebugOutput("exit handler ran\n"); });
        SetLogLocation(kLogFatal, kSource, 9);
        LogMessage("gone\n");
      },
      ::testing::ExitedWithCode(3), "Fatal error: ");
  std::string expected = std::string("Fatal error: \n") + kSource + "(9):Fatal Error!gone\n\n";
  EXPECT_EQ(LogText(), expected);
}

// Ending by a fatal entry before the settings named the player's folder: for the copy that
// runs there (it passed the single-instance lock) the entries that waited are not lost,
// they are the log there; a copy that had not passed the lock, perhaps beside a running
// one, leaves the log it finds there as it is (its entries are on standard error).
TEST_F(LogTest, AFatalEntryBeforeTheSettingsFolderLeavesTheWaitingEntriesThereOnlyOnceClaimed) {
  const struct {
    const char* what;
    bool claimed;
    std::string log;  // the log the player's folder then holds
  } cases[] = {
      {"claimed", true, std::string("early\nFatal error: \n") + kSource + "(9):Fatal Error!gone\n\n"},
      {"not claimed", false, "the running copy's log\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder player;
    const std::string folder = player.File("Nimbrel/Kelvarin_OskamereWQ") + "\\";
    if (!c.claimed) {
      ASSERT_TRUE(CreateDirectoryRecursive(folder));
      WriteFileText(player.File("Nimbrel/Kelvarin_OskamereWQ/log.txt"), "the running copy's log\n");
    }
    EXPECT_EXIT(
        {
          InitLog(folder);
          if (c.claimed) ClaimLogFolder();
          SetLogLocation(kLogPlain, kSource, 1);
          LogMessage("early\n");
          SetLogLocation(kLogFatal, kSource, 9);
          LogMessage("gone\n");
        },
        ::testing::ExitedWithCode(3), "early\nFatal error: ");
    EXPECT_EQ(ReadFileText(player.File("Nimbrel/Kelvarin_OskamereWQ/log.txt")), c.log);
  }
}

// A FIFO or a folder where the log would be (a player piping the log into a tool that does
// not read yet) is not opened, emptied or deleted: the log is standard error alone, and a
// line there says why.
TEST_F(LogTest, WhereTheLogCannotBeAFileItIsStandardErrorAloneWithALineSayingWhy) {
  const struct {
    const char* what;
    int (*make)(const char* path);
    const char* why;
  } cases[] = {
      {"a FIFO", [](const char* path) { return mkfifo(path, 0600); }, ": that is a FIFO, not a file;"},
      {"a folder", [](const char* path) { return mkdir(path, 0700); }, ": that is a folder, not a file;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder player;
    ASSERT_EQ(c.make(player.File("log.txt").c_str()), 0);
    ResetLog();
    SetLogLocation(kLogPlain, kSource, 1);
    LogMessage("early\n");
    ::testing::internal::CaptureStderr();
    SetLogFolder(player.Path() + "\\");
    LogMessage("later\n");
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors, "The log is not kept in " + player.File("log.txt") + c.why +
                          " it goes to standard error alone\nlater\n");
    EXPECT_EQ(GetLogPath(), "");
    struct stat info;
    ASSERT_EQ(stat(player.File("log.txt").c_str(), &info), 0);
    EXPECT_EQ(std::string(c.what) == "a FIFO", S_ISFIFO(info.st_mode) != 0);
  }
}

// The log's file replaced by a FIFO once the log is there (between one look and the next):
// emptying the log takes what the open gives, and a FIFO is neither emptied nor deleted.
TEST_F(LogTest, ALogReplacedByAFifoIsNeverDeleted) {
  TempFolder player;
  ResetLog();
  SetLogFolder(player.Path() + "\\");
  SetLogLocation(kLogPlain, kSource, 1);
  LogMessage("first\n");
  ASSERT_EQ(ReadFileText(player.File("log.txt")), "first\n");
  ASSERT_EQ(unlink(player.File("log.txt").c_str()), 0);
  ASSERT_EQ(mkfifo(player.File("log.txt").c_str(), 0600), 0);
  ::testing::internal::CaptureStderr();
  TruncateLog();
  LogMessage("later\n");
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors, "The log is not kept in " + player.File("log.txt") +
                        ": that is a FIFO, not a file; it goes to standard error alone\nlater\n");
  struct stat info;
  ASSERT_EQ(stat(player.File("log.txt").c_str(), &info), 0) << "the FIFO was deleted";
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

}  // namespace
