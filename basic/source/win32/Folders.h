// The program's folders and files: the application-data root, the current folder and a
// stack of earlier ones, folder creation, file removal and enumeration by mask. Paths use
// '\' as the engine writes them; '/' works as well, since the platform layer accepts both.
#pragma once

#include <string>
#include <vector>

#include "basic/source/win32/cPath.h"

// The application-data root, set once by the program entry; ends with a backslash
// once the entry has finished setting it up.
const std::string& GetAppDataPath();
void SetAppDataPath(const std::string& path);
// The current folder, without a trailing separator (except for the root itself).
std::string GetCurrentFolder();
std::string MakeEmptyString();
bool SetCurrentFolder(const std::string& path);
// Remembers the current folder on the folder stack, then makes the path current.
// Main thread only, like the current folder itself.
void PushCurrentFolder(const std::string& path);
// Makes the most recently pushed folder current again; nothing when the stack is empty.
void PopCurrentFolder();

// One folder; its parent must exist. The result is not looked at by the engine.
bool MakeDirectory(const std::string& path);
// Creates the missing folders along the path; a path ending with a separator creates its
// last folder too. True when the folder is there afterwards; otherwise the last error is
// that of the first level that could not be made. It logs nothing.
bool CreateDirectoryRecursive(const std::string& path);
bool RemoveFile(const std::string& path);
// Gives the file the first free name of path + suffix, then path + suffix + ".1", ".2" and
// so on, by a rename: it needs no free space and never replaces a file. False when the
// file could not be moved (it then stays where it was).
bool MoveFileAside(const std::string& path, const std::string& suffix);
// Keeps the file's bytes under the first name MoveFileAside would pick, by a second name:
// the file stays at its own name until a save replaces it, so a kill at any moment leaves
// it there. Where the file system gives no second names the file is moved instead. Nothing
// is made when one of those names already holds the bytes given (null: not known). The
// name that holds them; empty, the last error set, when none could be given. A folder is
// never moved.
std::string KeepFileBeside(const std::string& path, const std::string& suffix, const std::string* bytes);
// Removes the temporary files that a save killed half-way left in the folder, only those
// named as the file layer names them and whose target's name the test accepts.
void RemoveLeftoverSaves(const std::string& folder, bool (*isOwnTarget)(const std::string& name));

// Lists the entries matching the mask (Windows mask rules, sorted by name) without "."
// and "..". Folders go to the folder list when one is given, else to the path list with
// everything else. With full paths every entry is prefixed by the mask's folder (made
// absolute with the current folder when it is relative) and a backslash.
void EnumerateFiles(std::vector<std::string>* folders, std::vector<cPath>* paths,
                    const std::string& mask, bool fullPaths);
// True when the mask matches at least one folder.
bool DirectoryExists(const std::string& mask);
// True when the mask matches at least one entry of any kind.
bool HasFiles(const std::string& mask);
// Removes every file that matches; folders and files that cannot be removed stay.
void DeleteFiles(const std::string& mask);
