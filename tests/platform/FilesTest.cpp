// The file layer's save path and names: whole-file replacement under faults, moving a file
// aside, the names of its temporary files and the data folder from the environment.
#include <gtest/gtest.h>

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

}  // namespace
