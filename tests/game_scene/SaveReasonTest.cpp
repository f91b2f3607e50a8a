// A save that fails says why: the entry of each save that could not be written ends with
// the system's text of the error of the step that failed, in the log and, when the log
// itself cannot be written, on standard error.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "basic/source/win32/Folders.h"
#include "basic/source/win32/cService.h"
#include "fuzz/SettingsFuzz.h"
#include "game_scene/source/cConfig.h"
#include "game_scene/source/cProfile.h"
#include "game_scene/source/cProfileManager.h"
#include "support/FileFaults.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using platform::FileError;
using platform::FileOperation;

std::string LogText() {
  std::string path = GetLogPath();
  for (char& c : path)
    if (c == '\\') c = '/';
  return ReadFileText(path);
}

enum class Save { kSlot, kIndex, kSettings };

struct ReasonCase {
  Save save;
  FileOperation step;
  FileError error;
  int code;  // what the error is called on this system
};

class SaveFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot = GetAppDataPath();
    SetAppDataPath(root.Path() + "/");
    DestroyServices();
    manager = cProfileManager::Instance();
    manager->Init("Nimbrel", "Kelvarin_OskamereWQ", &settings_fuzz::MakeNumberProfile, nullptr, 1);
    ASSERT_TRUE(manager->Create(u"A"));
  }
  void TearDown() override {
    DestroyServices();
    SetAppDataPath(previousRoot);
  }

  // The save's own entry start and its file, and the save itself.
  struct Target {
    std::string start;
    std::string file;
    std::function<bool()> run;
  };
  Target For(Save save, cConfig* config) {
    switch (save) {
      case Save::kSlot:
        return {"Unable to save the profile to '", manager->GetCurrent()->GetSlotPath(),
                [this] { return manager->GetCurrent()->Save(); }};
      case Save::kIndex:
        return {"Unable to save the profile index '", manager->GetFolder() + "profile_desc.info",
                [this] { return manager->SaveDescription(); }};
      default:
        return {"Unable to save the settings to '", config->GetFilePath(), [config] { return config->Save(); }};
    }
  }

  TempFolder root;
  std::string previousRoot;
  cProfileManager* manager = nullptr;
};

class SaveReason : public SaveFailure, public ::testing::WithParamInterface<ReasonCase> {};

std::string StepCaseName(const ::testing::TestParamInfo<ReasonCase>& info) {
  static const char* const kSaves[] = {"Slot", "Index", "Settings"};
  static const char* const kSteps[] = {"OpenRead", "Open", "Read", "Write", "Sync", "Close", "Rename", "Delete"};
  return std::string(kSaves[static_cast<int>(info.param.save)]) + kSteps[static_cast<int>(info.param.step)];
}

TEST_P(SaveReason, TheEntryOfAFailedSaveEndsWithTheSystemsText) {
  const ReasonCase& c = GetParam();
  LogCapture log;
  cConfig config("Nimbrel", "Kelvarin_OskamereWQ", true);
  const Target target = For(c.save, &config);
  const std::string name = target.file.substr(target.file.find_last_of("\\/") + 1);
  {
    FileFaultScope fault(c.step, name, 1, c.error);
    ASSERT_FALSE(target.run());
    ASSERT_EQ(fault.Fired(), 1);
  }
  const std::string expected = target.start + target.file + "': " + std::strerror(c.code) + "\n";
  EXPECT_NE(LogText().find(expected), std::string::npos) << "expected " << expected << "in\n" << LogText();
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SaveReason,
    ::testing::Values(ReasonCase{Save::kSlot, FileOperation::kOpenWrite, FileError::kReadOnly, EROFS},
                      ReasonCase{Save::kSlot, FileOperation::kWrite, FileError::kDiskFull, ENOSPC},
                      ReasonCase{Save::kSlot, FileOperation::kSync, FileError::kIo, EIO},
                      ReasonCase{Save::kSlot, FileOperation::kClose, FileError::kDiskFull, ENOSPC},
                      ReasonCase{Save::kSlot, FileOperation::kRename, FileError::kNotPermitted, EPERM},
                      ReasonCase{Save::kIndex, FileOperation::kOpenWrite, FileError::kNoAccess, EACCES},
                      ReasonCase{Save::kIndex, FileOperation::kWrite, FileError::kDiskFull, ENOSPC},
                      ReasonCase{Save::kIndex, FileOperation::kRename, FileError::kReadOnly, EROFS},
                      ReasonCase{Save::kSettings, FileOperation::kOpenWrite, FileError::kNotPermitted, EPERM},
                      ReasonCase{Save::kSettings, FileOperation::kWrite, FileError::kDiskFull, ENOSPC},
                      ReasonCase{Save::kSettings, FileOperation::kSync, FileError::kIo, EIO},
                      ReasonCase{Save::kSettings, FileOperation::kRename, FileError::kReadOnly, EROFS}),
    StepCaseName);

// On a full disk the log cannot take the entry either; standard error still says why.
TEST_F(SaveFailure, WithoutALogTheReasonReachesStandardError) {
  LogCapture log;
  SetLogFolder(root.File("no such folder/"));
  const std::string slot = manager->GetCurrent()->GetSlotPath();
  FileFaultScope full(FileOperation::kWrite, "slot0.slot", 0, FileError::kDiskFull);
  ::testing::internal::CaptureStderr();
  const bool saved = manager->GetCurrent()->Save();
  const std::string written = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(saved);
  EXPECT_NE(written.find("Unable to save the profile to '" + slot + "': " + std::strerror(ENOSPC) + "\n"),
            std::string::npos)
      << written;
}

}  // namespace
