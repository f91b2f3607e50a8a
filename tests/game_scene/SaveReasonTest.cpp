// A save that fails says why: the entry of each save that could not be written ends with
// the system's text of the error of the step that failed, in the log and, when the log
// itself cannot be written, on standard error.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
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
#include "support/Utf8Check.h"

namespace {

using platform::FileError;
using platform::FileOperation;

std::string ToSlashes(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

std::string LogText() { return ReadFileText(ToSlashes(GetLogPath())); }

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
    SetAppDataPath(root.Path() + "/" + home);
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
  std::string home;  // the data home below the temporary folder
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
  const std::string expected = target.start + ToSlashes(target.file) + "': " + std::strerror(c.code) + "\n";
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

// What else stops a save, or follows it, and says why: a folder that cannot be made (also
// where a part of its path is a file or a link that leads nowhere), a folder that cannot
// be synced once the file is in place (the save stands), and a file that could not be read
// or moved aside, which is never saved over.
enum class Cause {
  kFolderNotMade,
  kFolderNotSynced,
  kNotOpened,
  kNotRead,
  kNotMovedAside,
  kPathPartIsFile,
  kPathPartLeadsNowhere,
  kIsAFifo,  // a FIFO in the file's place: the reason says what it is
};

struct CauseCase {
  Save save;
  Cause cause;
  FileError error;  // the fault's, for the causes a fault makes
  int code;
  const char* loadEntry;  // the refusal when the file is read, '@' for its path; null: none
  const char* saveEntry;  // the save's entry, '@' for its path
  bool longHome = false;  // a data home longer than an entry: its path is shortened there
};

std::string WithPath(const char* text, const std::string& path) {
  std::string result = text;
  const std::size_t at = result.find('@');
  return at == std::string::npos ? result : result.replace(at, 1, path);
}

// Longer than a log entry, in characters and in bytes, with characters of every width.
std::string LongHome() {
  std::string home;
  for (int level = 0; level < 6; ++level) {
    home += std::string(120, 'h');
    for (int n = 0; n < 20; ++n) home += "\xC3\xA9\xE6\x97\xA5";
    home += "/";
  }
  return home;
}

// The entry is in the text: whole when it names no path or a short one; else it starts as
// the entry does, ends with the file's name, the rest of the entry and the reason, and is
// whole UTF-8.
// The entry names the path as the system spells it, so that it can be opened as named.
void ExpectEntry(const std::string& written, const char* entry, const std::string& enginePath,
                 const std::string& reason, bool shortened) {
  const std::string path = ToSlashes(enginePath);
  const std::string expected = WithPath(entry, path) + reason;
  const std::string text = entry;
  if (!shortened || text.find('@') == std::string::npos) {
    EXPECT_NE(written.find(expected), std::string::npos) << "expected " << expected << "in\n" << written;
    return;
  }
  const std::string start = text.substr(0, text.find('@'));
  const std::string end = path.substr(path.find_last_of("\\/") + 1) + text.substr(text.find('@') + 1) + reason;
  const std::size_t at = written.find(start + path.substr(0, 100));
  ASSERT_NE(at, std::string::npos) << "expected " << start << "in\n" << written;
  const std::string line = written.substr(at, written.find('\n', at) + 1 - at);
  EXPECT_EQ(line.compare(line.size() - std::min(line.size(), end.size()), end.size(), end), 0)
      << "expected the end " << end << "in\n" << line;
  EXPECT_TRUE(IsWholeUtf8(line)) << line;
}

class SaveCause : public SaveFailure, public ::testing::WithParamInterface<CauseCase> {
 protected:
  SaveCause() {
    if (GetParam().longHome) home = LongHome();
  }
  // The file is read again as a start would read it, with the fault in place.
  void ReadAgain(Save save, std::optional<cConfig>* config) {
    if (save == Save::kSettings) {
      config->emplace("Nimbrel", "Kelvarin_OskamereWQ", true);
      return;
    }
    DestroyServices();
    manager = cProfileManager::Instance();
    manager->Init("Nimbrel", "Kelvarin_OskamereWQ", &settings_fuzz::MakeNumberProfile, nullptr, 1);
  }
};

std::string CauseCaseName(const ::testing::TestParamInfo<CauseCase>& info) {
  static const char* const kSaves[] = {"Slot", "Index", "Settings"};
  static const char* const kCauses[] = {"FolderNotMade", "FolderNotSynced", "NotOpened",           "NotRead",
                                        "NotMovedAside", "PathPartIsFile",  "PathPartLeadsNowhere",
                                        "IsAFifo"};
  return std::string(kSaves[static_cast<int>(info.param.save)]) + kCauses[static_cast<int>(info.param.cause)] +
         (info.param.longHome ? "LongHome" : "");
}

TEST_P(SaveCause, TheEntryEndsWithTheSystemsText) {
  const CauseCase& c = GetParam();
  const std::string folder = manager->GetFolder();
  std::optional<cConfig> config;
  if (c.save == Save::kSettings) config.emplace("Nimbrel", "Kelvarin_OskamereWQ", true);
  // The file is on disk, as an earlier game left it.
  ASSERT_TRUE(For(c.save, config ? &*config : nullptr).run());
  const std::string file = For(c.save, config ? &*config : nullptr).file;
  const std::string name = file.substr(file.find_last_of("\\/") + 1);
  // Every entry reaches standard error, wherever the log file is meanwhile.
  ::testing::internal::CaptureStderr();
  bool saved = false;
  {
    FileFaultScope fault;
    switch (c.cause) {
      case Cause::kFolderNotMade:
        config.reset();
        std::filesystem::remove_all(ToSlashes(folder));
        fault.Add(FileOperation::kCreateFolder, "Kelvarin_OskamereWQ", 0, c.error);
        // The settings make their folder when they are made, as a start would.
        if (c.save == Save::kSettings) ReadAgain(c.save, &config);
        break;
      case Cause::kPathPartIsFile:
      case Cause::kPathPartLeadsNowhere: {
        // The company folder above the game's folder is taken by what can hold no files.
        config.reset();
        const std::filesystem::path company = std::filesystem::path(ToSlashes(folder)).parent_path().parent_path();
        std::filesystem::remove_all(company);
        if (c.cause == Cause::kPathPartIsFile)
          WriteFileText(company.string(), "not a folder");
        else
          std::filesystem::create_symlink(root.File("gone"), company);
        if (c.save == Save::kSettings) ReadAgain(c.save, &config);
        break;
      }
      case Cause::kIsAFifo:
        config.reset();
        std::filesystem::remove(ToSlashes(file));
        ASSERT_EQ(mkfifo(ToSlashes(file).c_str(), 0600), 0);
        ReadAgain(c.save, &config);
        break;
      case Cause::kFolderNotSynced:
        // The temporary file's sync comes first, the folder's second.
        fault.Add(FileOperation::kSync, "Kelvarin_OskamereWQ", 2, c.error);
        break;
      case Cause::kNotOpened:
      case Cause::kNotRead:
      case Cause::kNotMovedAside:
        config.reset();
        // Damaged for each reader: too short a slot or index, an attribute without a value.
        if (c.cause == Cause::kNotMovedAside)
          WriteFileText(ToSlashes(file), c.save == Save::kSettings ? "<config><video.width value/></config>" : "x");
        fault.Add(c.cause == Cause::kNotOpened ? FileOperation::kOpenRead
                  : c.cause == Cause::kNotRead ? FileOperation::kRead
                                               : FileOperation::kRename,
                  name, 0, c.error);
        ReadAgain(c.save, &config);
        break;
    }
    saved = For(c.save, config ? &*config : nullptr).run();
    const bool faulted =
        c.cause != Cause::kPathPartIsFile && c.cause != Cause::kPathPartLeadsNowhere && c.cause != Cause::kIsAFifo;
    EXPECT_EQ(fault.Fired() >= 1, faulted);
  }
  const std::string written = ::testing::internal::GetCapturedStderr();
  config.reset();
  EXPECT_EQ(saved, c.cause == Cause::kFolderNotSynced);
  const std::string reason =
      std::string(": ") + (c.cause == Cause::kIsAFifo ? "Is a FIFO (a named pipe), not a file" : std::strerror(c.code)) +
      "\n";
  if (c.loadEntry) ExpectEntry(written, c.loadEntry, file, reason, c.longHome);
  ExpectEntry(written, c.saveEntry, file, reason, c.longHome);
}

constexpr const char* kSlotUnread = "The profile file '@' cannot be read; it is left as it is and not saved over";
constexpr const char* kSlotRefused = "The profile is not saved: '@' holds bytes that could not be read";
constexpr const char* kIndexUnread = "The profile index '@' cannot be read; it is left as it is and not saved over";
constexpr const char* kIndexRefused = "The profile index is not saved: it holds bytes that could not be read";
constexpr const char* kSettingsUnread = "The settings file '@' cannot be read; it is left as it is and not saved over";
constexpr const char* kSettingsRefused = "The settings are not saved: '@' could not be read";
constexpr const char* kNotSynced = "Saved '@', but its folder could not be synced";
constexpr const char* kSlotNotSaved = "Unable to save the profile to '@'";
constexpr const char* kIndexNotSaved = "Unable to save the profile index '@'";
constexpr const char* kSettingsNotSaved = "Unable to save the settings to '@'";

INSTANTIATE_TEST_SUITE_P(
    Steps, SaveCause,
    ::testing::Values(
        CauseCase{Save::kSlot, Cause::kFolderNotMade, FileError::kReadOnly, EROFS, nullptr, kSlotNotSaved},
        CauseCase{Save::kIndex, Cause::kFolderNotMade, FileError::kNoAccess, EACCES, nullptr, kIndexNotSaved},
        CauseCase{Save::kSettings, Cause::kFolderNotMade, FileError::kReadOnly, EROFS, nullptr, kSettingsNotSaved},
        CauseCase{Save::kSlot, Cause::kFolderNotSynced, FileError::kIo, EIO, nullptr, kNotSynced},
        CauseCase{Save::kIndex, Cause::kFolderNotSynced, FileError::kIo, EIO, nullptr, kNotSynced},
        CauseCase{Save::kSettings, Cause::kFolderNotSynced, FileError::kIo, EIO, nullptr, kNotSynced},
        CauseCase{Save::kSlot, Cause::kNotOpened, FileError::kNoAccess, EACCES, kSlotUnread, kSlotRefused},
        CauseCase{Save::kSlot, Cause::kNotRead, FileError::kIo, EIO, kSlotUnread, kSlotRefused},
        CauseCase{Save::kSlot, Cause::kNotMovedAside, FileError::kNotPermitted, EPERM,
                  "The profile file '@' is damaged and could not be moved aside; it is not saved over", kSlotRefused},
        CauseCase{Save::kIndex, Cause::kNotOpened, FileError::kNoAccess, EACCES, kIndexUnread, kIndexRefused},
        CauseCase{Save::kIndex, Cause::kNotRead, FileError::kIo, EIO, kIndexUnread, kIndexRefused},
        CauseCase{Save::kIndex, Cause::kNotMovedAside, FileError::kNotPermitted, EPERM,
                  "The damaged profile index could not be moved aside; it is not saved over", kIndexRefused},
        CauseCase{Save::kSettings, Cause::kNotOpened, FileError::kNoAccess, EACCES, kSettingsUnread,
                  kSettingsRefused},
        CauseCase{Save::kSettings, Cause::kNotRead, FileError::kIo, EIO, kSettingsUnread, kSettingsRefused},
        CauseCase{Save::kSettings, Cause::kNotMovedAside, FileError::kNotPermitted, EPERM,
                  "The settings file '@' is damaged and could not be moved aside; it is not saved over",
                  kSettingsRefused},
        // mkdir says only "File exists" here; the entry names what is in the way.
        CauseCase{Save::kSlot, Cause::kPathPartIsFile, FileError::kIo, ENOTDIR, nullptr, kSlotNotSaved},
        CauseCase{Save::kIndex, Cause::kPathPartIsFile, FileError::kIo, ENOTDIR, nullptr, kIndexNotSaved},
        CauseCase{Save::kSettings, Cause::kPathPartIsFile, FileError::kIo, ENOTDIR, nullptr, kSettingsNotSaved},
        CauseCase{Save::kSlot, Cause::kPathPartLeadsNowhere, FileError::kIo, ENOENT, nullptr, kSlotNotSaved},
        CauseCase{Save::kIndex, Cause::kPathPartLeadsNowhere, FileError::kIo, ENOENT, nullptr, kIndexNotSaved},
        CauseCase{Save::kSettings, Cause::kPathPartLeadsNowhere, FileError::kIo, ENOENT, nullptr, kSettingsNotSaved},
        CauseCase{Save::kSlot, Cause::kIsAFifo, FileError::kIo, 0, kSlotUnread, kSlotRefused},
        CauseCase{Save::kIndex, Cause::kIsAFifo, FileError::kIo, 0, kIndexUnread, kIndexRefused},
        CauseCase{Save::kSettings, Cause::kIsAFifo, FileError::kIo, 0, kSettingsUnread, kSettingsRefused},
        // A data home longer than an entry: its path is shortened there, the reason stays.
        CauseCase{Save::kSlot, Cause::kFolderNotMade, FileError::kReadOnly, EROFS, nullptr, kSlotNotSaved, true},
        CauseCase{Save::kIndex, Cause::kNotOpened, FileError::kNoAccess, EACCES, kIndexUnread, kIndexRefused, true},
        CauseCase{Save::kSettings, Cause::kNotMovedAside, FileError::kNotPermitted, EPERM,
                  "The settings file '@' is damaged and could not be moved aside; it is not saved over",
                  kSettingsRefused, true},
        CauseCase{Save::kSettings, Cause::kPathPartIsFile, FileError::kIo, ENOTDIR, nullptr, kSettingsNotSaved, true}),
    CauseCaseName);

// A slot that no index could name, under a data home longer than an entry: the path is
// shortened as in every other save entry, so the reason is still on the line.
class LongHomeSaveFailure : public SaveFailure {
 protected:
  LongHomeSaveFailure() { home = LongHome(); }
};

TEST_F(LongHomeSaveFailure, ASlotNoIndexNamesSaysWhyAfterTheShortenedPath) {
  ASSERT_TRUE(manager->SaveDescription());
  ::testing::internal::CaptureStderr();
  std::string slot;
  {
    FileFaultScope fault(FileOperation::kOpenRead, "profile_desc.info", 0, FileError::kNoAccess);
    DestroyServices();
    manager = cProfileManager::Instance();
    manager->Init("Nimbrel", "Kelvarin_OskamereWQ", &settings_fuzz::MakeNumberProfile, nullptr, 1);
    ASSERT_TRUE(manager->IsIndexProtected());
    ASSERT_TRUE(manager->Create(u"B"));
    slot = manager->GetCurrent()->GetSlotPath();
    EXPECT_FALSE(manager->GetCurrent()->Save());
  }
  const std::string written = ::testing::internal::GetCapturedStderr();
  ExpectEntry(written, "The profile is not saved: no profile index names '@', as the index cannot be saved", slot,
              std::string(": ") + std::strerror(EACCES) + "\n", true);
}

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
  EXPECT_NE(written.find("Unable to save the profile to '" + ToSlashes(slot) + "': " + std::strerror(ENOSPC) + "\n"),
            std::string::npos)
      << written;
}

}  // namespace
