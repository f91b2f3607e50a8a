// Files and folders for the engine: what CreateFileA, FindFirstFileA and the shell's
// folder queries gave it.
// Offers: file handles with the engine's open modes, safe whole-file replacement
// (temporary file, sync, rename), folder creation, enumeration by Windows mask rules
// (case-insensitive, "*.*" also matches names without a dot, sorted by name), the
// pictures folder and the user language.
// Not here: share modes (POSIX has none; every file opens shared), security attributes,
// 8.3 short names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A file handle; kInvalidFile when not open.
using FileHandle = int;
constexpr FileHandle kInvalidFile = -1;

// The engine's creation modes.
enum FileMode {
  kFileCreateAlways = 0,  // create, or truncate an existing file
  kFileCreateNew = 1,     // create; fail when it exists
  kFileOpenAlways = 2,    // open, or create when missing; never truncates
  kFileOpenExisting = 3,  // open; fail when missing (every other value too)
};
// Access bits as the engine passes them; execute (1) means nothing here.
constexpr unsigned kFileAccessRead = 2;
constexpr unsigned kFileAccessWrite = 4;

// Opens a regular file; a folder never opens. The last error is set on failure.
FileHandle OpenFile(const std::string& path, int mode, unsigned access);
void CloseFile(FileHandle file);
std::uint64_t FileSize(FileHandle file);
// One read or write; false on failure, else true with the byte count (a read may be short).
bool ReadFile(FileHandle file, void* buffer, std::uint32_t count, std::uint32_t* done);
bool WriteFile(FileHandle file, const void* buffer, std::uint32_t count, std::uint32_t* done);
// Origin 0 from the beginning, 1 from the current position, anything else from the end.
// Returns the new position; the position stays when the seek fails.
std::uint64_t SeekFile(FileHandle file, std::int64_t offset, int origin);
// Sets the size; the position moves to the new end.
bool SetFileSize(FileHandle file, std::uint64_t size);

// Writes the bytes to a temporary file in the target's folder, syncs it and renames it
// over the target. On any failure the target is left exactly as it was and the
// temporary file is removed. The temporary file is named as IsReplaceTemporaryName says.
// Once renamed the file stays replaced even when its folder cannot be synced (only the
// rename's survival of a power cut is then in doubt); *folderSyncError then holds that
// error, else 0.
bool ReplaceFile(const std::string& path, const void* data, std::size_t size,
                 std::uint32_t* folderSyncError = nullptr);
// True for the name of a temporary file of ReplaceFile: the target's name, ".new-" and
// six letters or digits. The target's name goes to *target when given.
bool IsReplaceTemporaryName(const std::string& name, std::string* target);

// True when anything is at the path, a link included (even one that leads nowhere): a
// file that fails to open but exists is not missing.
bool PathExists(const std::string& path);
// Gives the file a new name in its folder, never over an existing file; a rename needs no
// free space. False when the new name is taken or the move fails.
bool MoveFileNoReplace(const std::string& from, const std::string& to);
// Gives the file a second name in its folder (a hard link), never over an existing entry:
// the file stays at its first name too. False when the name is taken (EEXIST) or the file
// system gives no second names (EPERM, EOPNOTSUPP, ...); the last error says which.
bool LinkFileNoReplace(const std::string& from, const std::string& to);

// Test switch: every file write (WriteFile, ReplaceFile) fails once this many bytes have
// been written in total since the switch was set; a negative limit switches it off.
void SetWriteLimitForTesting(long long bytes);

// Test switch for faults of the file system: the chosen operation fails with the error,
// or the process ends right there, as a kill would end it.
enum class FileOperation {
  kOpenRead, kOpenWrite, kRead, kWrite, kSync, kClose, kRename, kDelete, kCreateFolder, kLink
};
// EACCES, EIO, ENOSPC, EROFS and EPERM (what an immutable file answers).
enum class FileError { kNoAccess, kIo, kDiskFull, kReadOnly, kNotPermitted };
struct FileFault {
  FileOperation operation = FileOperation::kWrite;
  std::string pathPart;  // the path (either path of a rename) contains it; empty: any path
  int occurrence = 1;    // the nth matching operation from now on fails; 0: every one
  FileError error = FileError::kIo;
  bool endProcess = false;  // end the process (status kFaultExitStatus) instead of failing
};
constexpr int kFaultExitStatus = 86;
void AddFileFaultForTesting(const FileFault& fault);
void ClearFileFaultsForTesting();
// How many operations the faults made fail since they were added.
int FileFaultsFiredForTesting();

// Creates one folder (its parent must exist); false when it exists or cannot be made.
// When the name is taken by something that is no folder, the last error says why the
// path cannot be one (ENOTDIR for a file, ENOENT for a link that leads nowhere).
bool CreateFolder(const std::string& path);
bool FolderExists(const std::string& path);
// What tells one folder from every other, however it was reached (links included):
// its device and inode. False when the path names no folder.
struct FolderIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator<(const FolderIdentity& other) const {
    return device != other.device ? device < other.device : inode < other.inode;
  }
};
bool GetFolderIdentity(const std::string& path, FolderIdentity* identity);

struct FoundFile {
  std::string name;
  bool isFolder;
};
// The entries of the mask's folder whose names match the mask's last part, without "."
// and "..", sorted by byte value of the name. The mask's folder is the part before the
// last separator ('\' or '/'); none means the current folder.
std::vector<FoundFile> FindFiles(const std::string& mask);
// Windows mask matching of one name: '*' any run, '?' one character, case-insensitive;
// a trailing ".*" also matches a name without a dot, a trailing "." only such names.
bool MatchesMask(const std::string& name, const std::string& pattern);

// The XDG pictures folder (user-dirs.dirs), else ~/Pictures; empty when there is no home.
std::string PicturesFolder();
// The user-interface language from LC_ALL, LC_MESSAGES or LANG: two lower-case letters;
// "en" for the C and POSIX locales or when none is set.
std::string UserLanguage();

}  // namespace platform
