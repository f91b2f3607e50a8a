// Files and folders on POSIX.
#include "platform/sys/files.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/shell/shell.h"
#include "platform/sys/sys.h"

namespace platform {

namespace {

// Bytes that WriteFile and WriteAll together may still write. Any negative value means no limit,
// while 0 refuses every further byte.
std::atomic<long long> gWriteBudget{-1};

void SetErrno() { SetLastError(static_cast<std::uint32_t>(errno)); }

// --- The fault switch: off (and costing one atomic read) unless a test sets it.
struct ArmedFault {
  // The count goes up for each operation that matches, including those let through because their
  // turn has not come.
  FileFault fault;
  int seen = 0;
};
// Read without gFaultLock as a cheap first check. It changes only under that lock, together with
// gFaults.
std::atomic<bool> gFaultsArmed{false};
std::mutex gFaultLock;
std::vector<ArmedFault> gFaults;
int gFaultsFired = 0;
// The paths of open files, so faults of reads and writes can name them.
std::unordered_map<int, std::string> gOpenPaths;

// kIo has no case of its own and takes the default, EIO.
int ErrorNumber(FileError error) {
  switch (error) {
    case FileError::kNoAccess: return EACCES;
    case FileError::kDiskFull: return ENOSPC;
    case FileError::kReadOnly: return EROFS;
    case FileError::kNotPermitted: return EPERM;
    default: return EIO;
  }
}

// True when the operation is to fail now; errno is then set. May end the process.
bool Faulted(FileOperation operation, const std::string& path, const std::string& other = std::string()) {
  if (!gFaultsArmed.load()) return false;
  std::lock_guard<std::mutex> guard(gFaultLock);
  for (ArmedFault& armed : gFaults) {
    const FileFault& fault = armed.fault;
    if (fault.operation != operation) continue;
    bool named = fault.pathPart.empty() || path.find(fault.pathPart) != std::string::npos ||
                 (!other.empty() && other.find(fault.pathPart) != std::string::npos);
    if (!named) continue;
    // Counted before the turn is checked. With occurrence 3 the first two matches raise seen to 1
    // and 2 and pass, the third fails, and the fourth passes again.
    ++armed.seen;
    if (fault.occurrence != 0 && armed.seen != fault.occurrence) continue;
    // _exit runs no destructors or exit handlers, so a temporary file of ReplaceFile stays on
    // disk, as it would after a kill.
    if (fault.endProcess) _exit(kFaultExitStatus);
    ++gFaultsFired;
    // Callers treat a fault like a failed system call: they skip the real call and read errno
    // through the same error path.
    errno = ErrorNumber(fault.error);
    // The first fault that fires ends the search, so faults added after it do not count this
    // operation.
    return true;
  }
  return false;
}

bool FaultedHandle(FileOperation operation, int fd) {
  if (!gFaultsArmed.load()) return false;
  std::string path;
  {
    std::lock_guard<std::mutex> guard(gFaultLock);
    auto found = gOpenPaths.find(fd);
    if (found != gOpenPaths.end()) path = found->second;
  }
  // Called after the block above has released gFaultLock, because Faulted takes the same
  // non-recursive mutex. A handle without a remembered path passes an empty one, which only a
  // fault with an empty pathPart matches.
  return Faulted(operation, path);
}

void RememberPath(int fd, const std::string& path) {
  std::lock_guard<std::mutex> guard(gFaultLock);
  // Assignment rather than insertion: the system reuses descriptor numbers, and an old entry must
  // not keep its path.
  gOpenPaths[fd] = path;
}

void ForgetPath(int fd) {
  std::lock_guard<std::mutex> guard(gFaultLock);
  gOpenPaths.erase(fd);
}

// Takes up to count bytes from the test write budget; returns how many may be written.
std::size_t TakeWriteBudget(std::size_t count) {
  long long budget = gWriteBudget.load();
  while (budget >= 0) {
    // With a budget of 100, a request for 60 gets 60 and leaves 40; the next request for 60 gets
    // 40, and later ones get 0.
    long long granted = std::min<long long>(budget, static_cast<long long>(count));
    // When another thread has changed the budget, the failed exchange loads the new value into
    // budget and the grant is worked out again.
    if (gWriteBudget.compare_exchange_weak(budget, budget - granted))
      return static_cast<std::size_t>(granted);
  }
  return count;
}

// Writes everything or fails, in pieces of at most 64 KiB; the test budget may cut it short.
bool WriteAll(int fd, const std::string& path, const void* data, std::size_t size) {
  // The budget is taken once for the whole size, not for each piece. With 70000 bytes left and
  // 100000 to write, pieces of 65536 and 4464 go out and the call then fails with ENOSPC.
  std::size_t allowed = TakeWriteBudget(size);
  const char* bytes = static_cast<const char*>(data);
  std::size_t left = allowed;
  while (left > 0) {
    // The fault is asked before each piece, so one large write can count as several kWrite
    // operations.
    ssize_t written =
        Faulted(FileOperation::kWrite, path) ? -1 : write(fd, bytes, std::min<std::size_t>(left, 65536));
    if (written < 0) {
      if (errno == EINTR) continue;
      SetErrno();
      return false;
    }
    // write may take fewer bytes than asked; the loop goes on from where it stopped.
    bytes += written;
    left -= static_cast<std::size_t>(written);
  }
  if (allowed < size) {
    SetLastError(ENOSPC);
    return false;
  }
  return true;
}

// Changes only A to Z, whatever the locale; every other byte, including those of UTF-8 sequences,
// is left as it is.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// '*' and '?' glob over the whole name, case-insensitive; linear backtracking to the last star.
bool GlobMatch(const std::string& pattern, const std::string& name) {
  // star is the place of the last '*' in the pattern, and resume is where in the name the text
  // after that star was last tried.
  std::size_t p = 0, n = 0, star = std::string::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || LowerAscii(pattern[p]) == LowerAscii(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string::npos) {
      // On a mismatch the last star takes one more byte and the rest of the pattern is tried
      // again. For "*ab" and "aab", the try at 0 fails on the second 'a', resume becomes 1, and
      // "ab" then matches to the end.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The name is used up, so what remains of the pattern may only be stars, which match nothing.
  return p == pattern.size();
}

}  // namespace

// --- Files -------------------------------------------------------------------

FileHandle OpenFile(const std::string& path, int mode, unsigned access) {
  int flags = 0;
  bool read = (access & kFileAccessRead) != 0, write = (access & kFileAccessWrite) != 0;
  // Without the write bit the file opens read-only, even when the read bit is missing too.
  flags |= (read && write) ? O_RDWR : write ? O_WRONLY : O_RDONLY;
  switch (mode) {
    case kFileCreateAlways: flags |= O_CREAT | O_TRUNC; break;
    case kFileCreateNew: flags |= O_CREAT | O_EXCL; break;
    case kFileOpenAlways: flags |= O_CREAT; break;
    default: break;
  }
  const std::string system = ToSystemPath(path);
  // Modes that may create or truncate count as kOpenWrite even with read access alone; only
  // kFileOpenExisting without the write bit is kOpenRead.
  bool faulted = Faulted(write || mode != kFileOpenExisting ? FileOperation::kOpenWrite : FileOperation::kOpenRead,
                         system);
  // A folder, a FIFO or a device is not a file the engine can read or write: the error
  // says which it is.
  const char* kind = nullptr;
  int fd = faulted ? -1 : OpenRegularFile(system.c_str(), flags, 0644, &kind);
  if (fd < 0) {
    // kind stays null for an injected fault, so that error comes from errno.
    if (kind)
      SetLastError(NonFileError(kind));
    else
      SetErrno();
    return kInvalidFile;
  }
  // Paths are recorded only while faults are armed; a file opened earlier stays unnamed to them.
  if (gFaultsArmed.load()) RememberPath(fd, system);
  return fd;
}

void CloseFile(FileHandle file) {
  if (file == kInvalidFile) return;
  // Forgotten before the close: afterwards another thread may be given the same number, and its
  // fresh entry would be the one erased.
  if (gFaultsArmed.load()) ForgetPath(file);
  close(file);
}

std::uint64_t FileSize(FileHandle file) {
  struct stat info;
  // A failure gives 0 as an empty file does, and the last error is not set.
  if (file == kInvalidFile || fstat(file, &info) != 0) return 0;
  return static_cast<std::uint64_t>(info.st_size);
}

bool ReadFile(FileHandle file, void* buffer, std::uint32_t count, std::uint32_t* done) {
  *done = 0;
  if (file == kInvalidFile) {
    SetLastError(EBADF);
    return false;
  }
  ssize_t got;
  // A signal that interrupts the read before any byte arrives is no failure, so the read is
  // repeated. Injected errors are never EINTR and leave the loop.
  do {
    got = FaultedHandle(FileOperation::kRead, file) ? -1 : read(file, buffer, count);
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    SetErrno();
    return false;
  }
  *done = static_cast<std::uint32_t>(got);
  return true;
}

bool WriteFile(FileHandle file, const void* buffer, std::uint32_t count, std::uint32_t* done) {
  *done = 0;
  if (file == kInvalidFile) {
    SetLastError(EBADF);
    return false;
  }
  std::size_t allowed = TakeWriteBudget(count);
  ssize_t written;
  do {
    written = FaultedHandle(FileOperation::kWrite, file) ? -1 : write(file, buffer, allowed);
  } while (written < 0 && errno == EINTR);
  if (written < 0) {
    SetErrno();
    return false;
  }
  *done = static_cast<std::uint32_t>(written);
  // The bytes within the limit are written and reported all the same. With 10 left and a count of
  // 25, *done is 10 and the result is false with ENOSPC.
  if (allowed < count) {
    SetLastError(ENOSPC);
    return false;
  }
  return true;
}

std::uint64_t SeekFile(FileHandle file, std::int64_t offset, int origin) {
  int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
  off_t position = lseek(file, static_cast<off_t>(offset), whence);
  if (position < 0) {
    // Saved before the second lseek, which may change errno. That call only asks for the unmoved
    // position; if it fails too, the result is 0.
    SetErrno();
    position = lseek(file, 0, SEEK_CUR);
    return position < 0 ? 0 : static_cast<std::uint64_t>(position);
  }
  return static_cast<std::uint64_t>(position);
}

bool SetFileSize(FileHandle file, std::uint64_t size) {
  // ftruncate does not move the position, so the seek is what puts it at the new end.
  if (file == kInvalidFile || lseek(file, static_cast<off_t>(size), SEEK_SET) < 0 ||
      ftruncate(file, static_cast<off_t>(size)) != 0) {
    SetErrno();
    return false;
  }
  return true;
}

bool ReplaceFile(const std::string& path, const void* data, std::size_t size, std::uint32_t* folderSyncError) {
  if (folderSyncError) *folderSyncError = 0;
  const std::string target = ToSystemPath(path);
  // The temporary file must share the target's folder, because rename cannot cross file systems.
  // mkostemp replaces the six X in place, so temp then holds the real name.
  std::string temp = target + ".new-XXXXXX";
  int fd = Faulted(FileOperation::kOpenWrite, temp) ? -1 : mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    SetErrno();
    return false;
  }
  struct stat old;
  // mkostemp creates the file with mode 0600. The permission bits of the file being replaced are
  // carried over, and 0644 serves when there is no regular file there.
  mode_t mode = (stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ? (old.st_mode & 07777) : 0644;
  // A mode we cannot keep is no reason to lose the save.
  if (fchmod(fd, mode) != 0) {
  }
  bool ok = WriteAll(fd, temp, data, size);
  // The data must reach the disk before the rename; otherwise a power cut could leave the target's
  // name on an incomplete file.
  if (ok && (Faulted(FileOperation::kSync, temp) || fsync(fd) != 0)) {
    SetErrno();
    ok = false;
  }
  if (Faulted(FileOperation::kClose, temp)) {
    // The descriptor goes all the same; only its report is the fault's.
    close(fd);
    // An error is recorded only if no earlier step failed, so the first cause is the one reported.
    if (ok) SetErrno();
    ok = false;
  } else if (close(fd) != 0 && ok) {
    SetErrno();
    ok = false;
  }
  // rename swaps the name in one step: whoever opens the target finds the old file or the complete
  // new one.
  if (ok && (Faulted(FileOperation::kRename, temp, target) || rename(temp.c_str(), target.c_str()) != 0)) {
    SetErrno();
    ok = false;
  }
  if (!ok) {
    std::uint32_t error = GetLastError();
    unlink(temp.c_str());
    SetLastError(error);
    return false;
  }
  // Make the rename itself durable.
  std::size_t slash = target.rfind('/');
  // "/saves/a.sav" gives "/saves", "/a.sav" gives "/", and "a.sav" gives ".".
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  bool synced = dir >= 0 && !Faulted(FileOperation::kSync, folder) && fsync(dir) == 0;
  // Read before the close below, which could change errno.
  if (!synced && folderSyncError) *folderSyncError = static_cast<std::uint32_t>(errno);
  if (dir >= 0) close(dir);
  return true;
}

bool IsReplaceTemporaryName(const std::string& name, std::string* target) {
  const std::string mark = ".new-";
  const std::size_t letters = 6;
  // At least one character must precede the mark, so a name of exactly 11 characters (5 for the
  // mark and 6 letters) is refused.
  if (name.size() <= mark.size() + letters) return false;
  // "a.sav.new-Ab12Cd" has 16 characters: at is 16 - 6 - 5 = 5, and the target is "a.sav".
  const std::size_t at = name.size() - letters - mark.size();
  if (name.compare(at, mark.size(), mark) != 0) return false;
  for (std::size_t i = name.size() - letters; i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  if (target) *target = name.substr(0, at);
  return true;
}

bool PathExists(const std::string& path) {
  struct stat info;
  return lstat(ToSystemPath(path).c_str(), &info) == 0;
}

bool MoveFileNoReplace(const std::string& from, const std::string& to) {
  const std::string source = ToSystemPath(from), target = ToSystemPath(to);
  if (Faulted(FileOperation::kRename, source, target)) {
    SetErrno();
    return false;
  }
  // The system checks for the new name and moves in one step, so no file created in between can be
  // overwritten.
  if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
  // EINVAL and ENOSYS mean that this kind of rename is not available here. Any other error, such
  // as EEXIST for a taken name, is final.
  if (errno != EINVAL && errno != ENOSYS) {
    SetErrno();
    return false;
  }
  // A file system without that rename: a second name, then the first one goes.
  if (link(source.c_str(), target.c_str()) != 0) {
    SetErrno();
    return false;
  }
  // Only after the link has succeeded, so the file has a name at every moment. link itself fails
  // on an existing name, which keeps the promise not to replace.
  unlink(source.c_str());
  return true;
}

bool LinkFileNoReplace(const std::string& from, const std::string& to) {
  const std::string source = ToSystemPath(from), target = ToSystemPath(to);
  if (Faulted(FileOperation::kLink, source, target) || link(source.c_str(), target.c_str()) != 0) {
    SetErrno();
    return false;
  }
  return true;
}

void SetWriteLimitForTesting(long long bytes) { gWriteBudget = bytes < 0 ? -1 : bytes; }

void AddFileFaultForTesting(const FileFault& fault) {
  std::lock_guard<std::mutex> guard(gFaultLock);
  // seen starts at 0, so operations before this call do not count towards the occurrence.
  gFaults.push_back({fault, 0});
  gFaultsArmed = true;
}

void ClearFileFaultsForTesting() {
  std::lock_guard<std::mutex> guard(gFaultLock);
  gFaults.clear();
  // Files still open lose their remembered path too; faults added later cannot find them by name.
  gOpenPaths.clear();
  gFaultsFired = 0;
  gFaultsArmed = false;
}

int FileFaultsFiredForTesting() {
  std::lock_guard<std::mutex> guard(gFaultLock);
  return gFaultsFired;
}

// --- Folders -----------------------------------------------------------------

namespace {
// mkdir says only that the name is taken; when no folder holds it, the reason is why the
// path cannot be one: a link that leads nowhere (what stat answers) or a file in the way.
int FolderNotMadeReason(const std::string& system, int error) {
  if (error != EEXIST) return error;
  struct stat info;
  if (stat(system.c_str(), &info) != 0) return errno;
  // Something that follows to a folder keeps EEXIST, so a caller can tell "already there" from
  // "cannot be made".
  return S_ISDIR(info.st_mode) ? EEXIST : ENOTDIR;
}
}  // namespace

bool CreateFolder(const std::string& path) {
  const std::string system = ToSystemPath(path);
  if (Faulted(FileOperation::kCreateFolder, system) || mkdir(system.c_str(), 0755) != 0) {
    // errno is handed over as an argument because the stat inside the function may overwrite it.
    SetLastError(static_cast<std::uint32_t>(FolderNotMadeReason(system, errno)));
    return false;
  }
  return true;
}

bool FolderExists(const std::string& path) {
  struct stat info;
  return stat(ToSystemPath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool GetFolderIdentity(const std::string& path, FolderIdentity* identity) {
  struct stat info;
  // stat follows links, so a link and the folder it leads to give the same identity. On failure
  // *identity is left untouched.
  if (stat(ToSystemPath(path).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  identity->device = static_cast<std::uint64_t>(info.st_dev);
  identity->inode = static_cast<std::uint64_t>(info.st_ino);
  return true;
}

bool MatchesMask(const std::string& name, const std::string& pattern) {
  const std::size_t size = pattern.size();
  // "save.*" matches "save.dat" through the full pattern, and "save" through the second try with
  // ".*" cut off.
  if (size >= 2 && pattern.compare(size - 2, 2, ".*") == 0) {
    if (GlobMatch(pattern, name)) return true;
    return name.find('.') == std::string::npos && GlobMatch(pattern.substr(0, size - 2), name);
  }
  // "*." becomes "*" for names without a dot: "README" matches, "a.txt" does not.
  if (size >= 1 && pattern[size - 1] == '.')
    return name.find('.') == std::string::npos && GlobMatch(pattern.substr(0, size - 1), name);
  return GlobMatch(pattern, name);
}

std::vector<FoundFile> FindFiles(const std::string& mask) {
  std::vector<FoundFile> found;
  const std::string system = ToSystemPath(mask);
  std::size_t slash = system.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : system.substr(0, slash);
  std::string pattern = slash == std::string::npos ? system : system.substr(slash + 1);
  // A mask that ends in a separator names no entries: the result is empty and the last error is
  // not set.
  if (pattern.empty()) return found;
  DIR* dir = opendir(folder.c_str());
  if (!dir) {
    SetErrno();
    return found;
  }
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == ".." || !MatchesMask(name, pattern)) continue;
    bool isFolder = entry->d_type == DT_DIR;
    // The entry's own type does not settle these two: some file systems report none, and a link
    // must be followed. A link that leads nowhere is listed as a file.
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      struct stat info;
      isFolder = stat((folder + "/" + name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
    found.push_back({name, isFolder});
  }
  closedir(dir);
  // readdir gives entries in no defined order.
  std::sort(found.begin(), found.end(),
            [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
  return found;
}

// --- User folders and language ------------------------------------------------

std::string PicturesFolder() {
  const std::string home = HomeFolder();
  std::string config;
  // A relative XDG folder is invalid and ignored.
  if (const char* xdg = getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
    config = xdg;
  else if (!home.empty())
    config = home + "/.config";
  std::string folder;
  if (!config.empty()) {
    std::ifstream dirs(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_PICTURES_DIR=\"";
    while (std::getline(dirs, line)) {
      // The length check makes sure the closing quote is not the opening one, which is part of
      // key; without it the length computed below would wrap around.
      if (line.compare(0, key.size(), key) != 0 || line.size() < key.size() + 1 || line.back() != '"')
        continue;
      // With a home of "/home/u", the line XDG_PICTURES_DIR="$HOME/Bilder" gives "$HOME/Bilder"
      // here and "/home/u/Bilder" after the next step.
      std::string value = line.substr(key.size(), line.size() - key.size() - 1);
      if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
      // A value that is not absolute is skipped; of several usable lines the last one wins.
      if (!value.empty() && value[0] == '/') folder = value;
    }
  }
  if (folder.empty()) {
    if (home.empty()) return std::string();
    folder = home + "/Pictures";
  }
  // The desktop makes this folder for every user; do the same when it is missing.
  mkdir(folder.c_str(), 0755);
  // The path is returned whether or not mkdir succeeded; usually it fails because the folder
  // exists.
  return folder;
}

std::string UserLanguage() {
  const char* value = nullptr;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    value = getenv(name);
    if (value && *value) break;
    // An empty variable counts as unset, and the reset leaves value null when none of the three
    // has text.
    value = nullptr;
  }
  std::string language;
  if (value)
    for (const char* c = value; *c && language.size() < 2; ++c) {
      char lower = LowerAscii(*c);
      // "de_DE.UTF-8" gives "de". "C.UTF-8" stops at the dot with one letter and falls back to
      // "en"; "POSIX" would give "po", hence its own test below.
      if (lower < 'a' || lower > 'z') break;
      language += lower;
    }
  // "C" and "POSIX" name no language; the engine's default is English.
  if (language.size() < 2 || strncmp(value, "POSIX", 5) == 0) return "en";
  return language;
}

}  // namespace platform
