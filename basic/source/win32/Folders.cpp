/*
 * Keeps the application-data root and a stack of earlier current folders, and builds file
 * operations on the platform layer, which does the actual disk work. Files are set aside or kept
 * under numbered names, and the platform's no-replace calls settle a race for a name. Mask
 * searches all go through the platform's FindFiles, whose entry names carry no folder, so callers
 * put the folder back before acting on a result.
 */
#include "basic/source/win32/Folders.h"

#include "basic/source/cFileStream.h"
#include "platform/sys/files.h"
#include "platform/sys/sys.h"

namespace {
std::string gAppDataPath;
std::vector<std::string> gFolderStack;

// The names a file set aside takes, the first free one of path + suffix, then ".1", ".2"...
constexpr int kAsideNames = 1000;
std::string AsideName(const std::string& path, const std::string& suffix, int n) {
  return n == 0 ? path + suffix : path + suffix + "." + std::to_string(n);
}

// The drive test looks at two characters only, so "C:save" counts as absolute just as "C:\save"
// does.
bool IsAbsolute(const std::string& path) {
  if (!path.empty() && (path[0] == '/' || path[0] == '\\')) return true;
  // A drive letter, as paths written on Windows carry it.
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
}
}  // namespace

// Hands out a reference to the global itself, so a later SetAppDataPath changes what a holder of
// it sees.
const std::string& GetAppDataPath() { return gAppDataPath; }
void SetAppDataPath(const std::string& path) { gAppDataPath = path; }
std::string GetCurrentFolder() { return platform::CurrentFolder(); }
std::string MakeEmptyString() { return std::string(); }
bool SetCurrentFolder(const std::string& path) { return platform::SetCurrentFolder(path); }

void PushCurrentFolder(const std::string& path) {
  // Saved before the switch and even when the switch fails, so each push still pairs with one pop.
  gFolderStack.push_back(GetCurrentFolder());
  SetCurrentFolder(path);
}

void PopCurrentFolder() {
  if (gFolderStack.empty()) return;
  SetCurrentFolder(gFolderStack.back());
  gFolderStack.pop_back();
}

bool MakeDirectory(const std::string& path) { return platform::CreateFolder(path); }

bool CreateDirectoryRecursive(const std::string& path) {
  cPath parts(path);
  const std::string& parent = parts.GetDirectory();
  // Stop where a level failed: its reason is the one to keep, the levels below would
  // only add that their parent is missing.
  if (!parent.empty() && !DirectoryExists(parent) && !CreateDirectoryRecursive(parent)) return false;
  // The second test makes a folder that already exists count as success.
  return MakeDirectory(path) || platform::FolderExists(path);
}

bool RemoveFile(const std::string& path) { return platform::DeleteFile(path); }

bool MoveFileAside(const std::string& path, const std::string& suffix) {
  for (int n = 0; n < kAsideNames; ++n) {
    const std::string target = AsideName(path, suffix, n);
    // Only skips names already in use; the no-replace move below is what protects a file that
    // appears in between.
    if (platform::PathExists(target)) continue;
    if (platform::MoveFileNoReplace(path, target)) return true;
    // Taken meanwhile: try the next name; any other failure is final.
    if (!platform::PathExists(target)) return false;
  }
  return false;
}

std::string KeepFileBeside(const std::string& path, const std::string& suffix, const std::string* bytes) {
  if (platform::FolderExists(path)) {
    platform::SetLastError(platform::NonFileError("a folder"));
    return std::string();
  }
  for (int n = 0; n < kAsideNames; ++n) {
    const std::string target = AsideName(path, suffix, n);
    if (platform::PathExists(target)) {
      // Without bytes there is nothing to compare, so a taken name is just passed over.
      if (bytes && CheckSaveTarget(target, bytes) == cSaveTarget::kOwn) return target;
      continue;
    }
    if (platform::LinkFileNoReplace(path, target)) return target;
    if (platform::PathExists(target)) continue;
    // No second name here: a rename keeps the bytes as whole.
    if (platform::MoveFileNoReplace(path, target)) return target;
    if (!platform::PathExists(target)) return std::string();
  }
  return std::string();
}

void RemoveLeftoverSaves(const std::string& folder, bool (*isOwnTarget)(const std::string& name)) {
  std::string prefix = folder;
  // An empty folder stays empty, which makes the mask search the current folder.
  if (!prefix.empty() && prefix.back() != '\\' && prefix.back() != '/') prefix += '\\';
  for (const platform::FoundFile& found : platform::FindFiles(prefix + "*.new-*")) {
    std::string target;
    // The order matters: the name test fills target, which isOwnTarget then reads.
    if (found.isFolder || !platform::IsReplaceTemporaryName(found.name, &target) || !isOwnTarget(target)) continue;
    RemoveFile(prefix + found.name);
  }
}

void EnumerateFiles(std::vector<std::string>* folders, std::vector<cPath>* paths,
                    const std::string& mask, bool fullPaths) {
  if (!folders && !paths) return;
  std::string prefix;
  if (fullPaths) {
    const std::string folder = cPath(mask).GetDirectory();
    // With "/game" current, the mask "save\*.sav" gives the prefix "/game\save\".
    if (IsAbsolute(folder))
      prefix = folder;
    else
      prefix = folder.empty() ? GetCurrentFolder() : GetCurrentFolder() + "\\" + folder;
    prefix += "\\";
  }
  for (const platform::FoundFile& entry : platform::FindFiles(mask)) {
    std::string name = prefix + entry.name;
    if (entry.isFolder && folders)
      folders->push_back(name);
    else if (paths)
      paths->emplace_back(name);
  }
}

bool DirectoryExists(const std::string& mask) {
  for (const platform::FoundFile& entry : platform::FindFiles(mask))
    if (entry.isFolder) return true;
  return false;
}

bool HasFiles(const std::string& mask) { return !platform::FindFiles(mask).empty(); }

void DeleteFiles(const std::string& mask) {
  std::vector<cPath> paths;
  std::vector<std::string> folders;
  // Passing a folder list keeps folders out of paths, so RemoveFile is not called on them.
  EnumerateFiles(&folders, &paths, mask, true);
  for (const cPath& path : paths) RemoveFile(path.GetPath());
}
