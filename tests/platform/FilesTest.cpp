// The file layer's save path and names: whole-file replacement under faults, moving a file
// aside, the names of its temporary files, the data folder from the environment, and what
// an open by path does to something that is no file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sys/files.h"
#include "platform/sys/sys.h"
#include "support/FileFaults.h"
#include "support/TempFolder.h"

namespace {

using platform::FileOperation;

std::vector<std::string> Names(const TempFolder& folder) {
  std::vector<std::string> names;
  for (auto& entry : std::filesystem::directory_iterator(folder.Path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Every step of a replacement fails in turn: the old file stays whole and no temporary
// file is left; a failure of the folder's sync after the rename leaves the new one.
TEST(Files, ReplaceFileFailingAtAnyStepLeavesTheOldFileWhole) {
  const std::string fresh(200000, 'n');  // more than one write
  for (FileOperation step : {FileOperation::kOpenWrite, FileOperation::kWrite, FileOperation::kSync,
                             FileOperation::kClose, FileOperation::kRename}) {
    for (int occurrence = 1;; ++occurrence) {
      SCOPED_TRACE(static_cast<int>(step) * 100 + occurrence);
      TempFolder folder;
      WriteFileText(folder.File("slot0.slot"), "old profile");
      FileFaultScope faults(step, folder.Path(), occurrence, platform::FileError::kDiskFull);
      const bool saved = platform::ReplaceFile(folder.File("slot0.slot"), fresh.data(), fresh.size());
      if (faults.Fired() == 0) {
        // Past the last such step: nothing failed.
        EXPECT_TRUE(saved);
        EXPECT_EQ(ReadFileText(folder.File("slot0.slot")), fresh);
        break;
      }
      const std::string now = ReadFileText(folder.File("slot0.slot"));
      EXPECT_EQ(now, saved ? fresh : std::string("old profile"));
      EXPECT_EQ(Names(folder), std::vector<std::string>{"slot0.slot"});
    }
  }
}

TEST(Files, TemporaryNamesAreTheTargetAndSixLettersOrDigits) {
  const struct {
    const char* name;
    bool temporary;
    const char* target;
  } cases[] = {
      {"slot0.slot.new-a1B2c3", true, "slot0.slot"},
      {"config.xml.new-XXXXXX", true, "config.xml"},
      {"config.xml.new-abc", false, ""},
      {"config.xml.new-abcdefg", false, ""},
      {"config.xml.new-ab_cde", false, ""},
      {"config.xml.backup", false, ""},
      {".new-abcdef", false, ""},
  };
  for (const auto& c : cases) {
    std::string target;
    EXPECT_EQ(platform::IsReplaceTemporaryName(c.name, &target), c.temporary) << c.name;
    if (c.temporary) {
      EXPECT_EQ(target, c.target) << c.name;
    }
  }
  TempFolder folder;
  WriteFileText(folder.File("a"), "x");
  // A save's own temporary file has such a name: a fault on that name alone stops it.
  FileFaultScope faults(FileOperation::kSync, "/a.new-", 1);
  EXPECT_FALSE(platform::ReplaceFile(folder.File("a"), "y", 1));
  EXPECT_EQ(faults.Fired(), 1);
  EXPECT_EQ(ReadFileText(folder.File("a")), "x");
}

TEST(Files, MovingAFileAsideNeverReplacesAnother) {
  TempFolder folder;
  WriteFileText(folder.File("slot0.slot"), "damaged");
  WriteFileText(folder.File("slot0.slot.bad"), "kept earlier");
  EXPECT_FALSE(platform::MoveFileNoReplace(folder.File("slot0.slot"), folder.File("slot0.slot.bad")));
  EXPECT_EQ(ReadFileText(folder.File("slot0.slot.bad")), "kept earlier");
  EXPECT_TRUE(platform::MoveFileNoReplace(folder.File("slot0.slot"), folder.File("slot0.slot.bad.1")));
  EXPECT_EQ(ReadFileText(folder.File("slot0.slot.bad.1")), "damaged");
  EXPECT_FALSE(platform::PathExists(folder.File("slot0.slot")));
  {
    // Even a full disk lets a file move aside; a failing rename leaves it in place.
    FileFaultScope faults(FileOperation::kRename, folder.Path(), 0);
    EXPECT_FALSE(platform::MoveFileNoReplace(folder.File("slot0.slot.bad.1"), folder.File("other")));
  }
  EXPECT_TRUE(platform::PathExists(folder.File("slot0.slot.bad.1")));
  // A link that leads nowhere is something, not nothing.
  std::filesystem::create_symlink(folder.File("nowhere"), folder.File("link"));
  EXPECT_TRUE(platform::PathExists(folder.File("link")));
}

// The XDG rules: a relative folder in the variable is ignored.
TEST(Files, ARelativeDataHomeIsIgnored) {
  const char* saved = std::getenv("XDG_DATA_HOME");
  const std::string previous = saved ? saved : "";
  TempFolder home;
  const char* savedHome = std::getenv("HOME");
  const std::string previousHome = savedHome ? savedHome : "";
  setenv("HOME", home.Path().c_str(), 1);
  setenv("XDG_DATA_HOME", "relative/data", 1);
  const std::string relative = platform::AppDataFolder();
  setenv("XDG_DATA_HOME", home.File("absolute").c_str(), 1);
  const std::string absolute = platform::AppDataFolder();
  if (saved)
    setenv("XDG_DATA_HOME", previous.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  if (savedHome)
    setenv("HOME", previousHome.c_str(), 1);
  else
    unsetenv("HOME");
  EXPECT_EQ(relative, home.Path() + "/.local/share");
  EXPECT_EQ(absolute, home.File("absolute"));
}

// A terminal's path where a file was expected is refused, and its open does not make it
// the controlling terminal of a process that has none (a game started from a desktop):
// the refusal comes after the open, and a terminal once taken stays taken.
TEST(Files, ATerminalIsRefusedAndNotTakenAsTheControllingOne) {
  enum Outcome { kRefused = 0, kNoTerminal, kOpened, kNotRefusedAsDevice, kBecameControlling };
  const char* const kWhat[] = {"refused", "no terminal", "opened", "refused, but not named a device",
                               "became the controlling terminal"};
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Only calls that take no lock of the parent's threads from here on.
    if (setsid() < 0) _exit(kNoTerminal);
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    char slave[128];
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, slave, sizeof slave) != 0)
      _exit(kNoTerminal);
    const char* kind = nullptr;
    const int fd = platform::OpenRegularFile(slave, O_RDONLY, 0, &kind);
    if (fd >= 0) _exit(kOpened);
    if (!kind || std::string(kind) != "a device") _exit(kNotRefusedAsDevice);
    const int controlling = open("/dev/tty", O_RDWR | O_NOCTTY);
    _exit(controlling >= 0 ? kBecameControlling : kRefused);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  const int outcome = WEXITSTATUS(status);
  if (outcome == kNoTerminal) GTEST_SKIP() << "no pseudo-terminal to open";
  ASSERT_LE(outcome, kBecameControlling);
  EXPECT_STREQ(kWhat[outcome], kWhat[kRefused]);
}

}  // namespace
