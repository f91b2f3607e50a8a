/*
 * Checks how paths are taken apart, masks matched, folders listed, and files and folders created,
 * deleted, kept beside and made current, mostly on real files in temporary folders. The current
 * folder belongs to the whole process and is changed through a stack, so every push needs its pop
 * or later tests would start in the wrong place. Slash and backslash are both accepted as
 * separators, and the expected texts fix which of them appears in a result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "basic/source/cFileStream.h"
#include "basic/source/win32/Folders.h"
#include "basic/source/win32/cPath.h"
#include "platform/sys/files.h"
#include "support/FileFaults.h"
#include "support/TempFolder.h"

namespace {

// Runs the test body inside the folder and returns to where it was.
class InFolder {
 public:
  explicit InFolder(const std::string& folder) { PushCurrentFolder(folder); }
  // An InFolder is declared after the TempFolder it enters, so it is destroyed first and the
  // process has left the folder before the folder's own destructor runs.
  ~InFolder() { PopCurrentFolder(); }
};

// Keeps the order of the list, so comparing the result also checks the sorting.
std::vector<std::string> Names(const std::vector<cPath>& paths) {
  std::vector<std::string> names;
  for (const cPath& path : paths) names.push_back(path.GetPath());
  return names;
}

// Covers the edge cases of masks: an upper-case extension, no extension, two dots and a leading
// dot. The folder "dir.slot" matches "*.slot" like a file, which shows whether a function tells
// the two apart.
void MakeTree(const TempFolder& folder) {
  for (const char* name : {"b.TXT", "a.txt", "noext", "c.slot", "d.slot", "x.tar.gz", ".hidden"})
    WriteFileText(folder.File(name), "x");
  std::filesystem::create_directory(folder.File("sub"));
  std::filesystem::create_directory(folder.File("dir.slot"));
}

}  // namespace

// GetPath returns the text as given, while GetFileName joins the name and the lower-cased
// extension again, so "C:\a\b.c.Tga" gives "b.c.tga". Only the last dot after the last separator
// counts: "dir.d\file" has no extension, and ".svn" has an empty name with the extension "svn".
TEST(Path, SplitsFolderNameAndLowerCasedExtension) {
  struct {
    const char* path;
    const char* directory;
    const char* name;
    const char* extension;
    const char* fileName;
  } cases[] = {
      {"C:\\a\\b.c.Tga", "C:\\a", "b.c", "tga", "b.c.tga"},
      {"readme", "", "readme", "", "readme"},
      {"data/fonts/Main.FONT", "data/fonts", "Main", "font", "Main.font"},
      {"mixed\\a/b\\c.Ogg", "mixed\\a/b", "c", "ogg", "c.ogg"},
      {"folder\\", "folder", "", "", ""},
      {"dir.d\\file", "dir.d", "file", "", "file"},
      {".svn", "", "", "svn", ".svn"},
  };
  for (const auto& c : cases) {
    cPath path(c.path);
    EXPECT_EQ(path.GetPath(), c.path);
    EXPECT_EQ(path.GetDirectory(), c.directory) << c.path;
    EXPECT_EQ(path.GetName(), c.name) << c.path;
    EXPECT_EQ(path.GetExtension(), c.extension) << c.path;
    EXPECT_EQ(path.GetFileName(), c.fileName) << c.path;
  }
}

// The pattern must cover the whole name, and case is ignored. A dot in the pattern is not always a
// dot in the name: "*.*" matches "readme" and "foo.*" matches "foo", while "*." matches only names
// without an extension. A question mark at the end still needs a character, so "a?" refuses "a".
TEST(Mask, FollowsWindowsRules) {
  struct {
    const char* name;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"readme", "*.*", true},       {"a.b.c", "*.*", true},        {"A.TXT", "*.txt", true},
      {"a.txt", "*.TXT", true},      {"a.txt2", "*.txt", false},    {"foo", "foo.*", true},
      {"foo.bar", "foo.*", true},    {"foobar", "foo.*", false},    {"noext", "*.", true},
      {"has.ext", "*.", false},      {"ab", "a?", true},            {"a", "a?", false},
      {"lang_pack.de", "lang_pack.de", true}, {"LANG_PACK.DE", "lang_pack.de", true},
      {"game_pack1", "game_pack*", true}, {"xgame_pack", "game_pack*", false},
      {"aXbXc", "a*b*c", true},      {"aXbX", "a*b*c", false},      {"anything", "*", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::MatchesMask(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

TEST(Enumerate, ListsMatchesSortedWithFoldersApart) {
  TempFolder folder;
  MakeTree(folder);
  InFolder inside(folder.Path());
  std::vector<std::string> folders;
  std::vector<cPath> paths;
  // With a folder list given, "dir.slot" and "sub" go there and the path list holds files alone.
  EnumerateFiles(&folders, &paths, "*.*", false);
  EXPECT_EQ(folders, (std::vector<std::string>{"dir.slot", "sub"}));
  EXPECT_EQ(Names(paths),
            (std::vector<std::string>{".hidden", "a.txt", "b.TXT", "c.slot", "d.slot", "noext", "x.tar.gz"}));
  paths.clear();
  EnumerateFiles(nullptr, &paths, "*.slot", false);  // without a folder list folders come along
  EXPECT_EQ(Names(paths), (std::vector<std::string>{"c.slot", "d.slot", "dir.slot"}));
  EXPECT_EQ(paths[1].GetExtension(), "slot");
}

TEST(Enumerate, FullPathsPrefixTheCurrentFolderAndTheMaskFolder) {
  TempFolder folder;
  std::filesystem::create_directories(folder.File("sub/inner"));
  WriteFileText(folder.File("sub/inner/x.txt"), "x");
  WriteFileText(folder.File("top.txt"), "x");
  InFolder inside(folder.Path());
  // Read back after entering instead of using folder.Path(), because the system may report a
  // resolved form of the path, for example where the temporary root is a symbolic link.
  const std::string current = GetCurrentFolder();
  std::vector<cPath> paths;
  EnumerateFiles(nullptr, &paths, "sub\\inner\\*.txt", true);
  // A relative mask gives the current folder, the mask's own folder and the file name, joined by
  // backslashes.
  EXPECT_EQ(Names(paths), std::vector<std::string>{current + "\\sub\\inner\\x.txt"});
  paths.clear();
  EnumerateFiles(nullptr, &paths, "*.txt", true);
  EXPECT_EQ(Names(paths), std::vector<std::string>{current + "\\top.txt"});
  paths.clear();
  // An absolute mask keeps its folder part as written, and only the joint before the file name is
  // a backslash. The result therefore mixes both separators.
  EnumerateFiles(nullptr, &paths, folder.Path() + "/sub/inner/*.txt", true);
  EXPECT_EQ(Names(paths), std::vector<std::string>{folder.Path() + "/sub/inner\\x.txt"});
  // A mixed path still names the file for the engine's own file calls.
  EXPECT_TRUE(cFileStream(paths[0].GetPath(), cFile::kOpenExisting, cFile::kRead, cFile::kRead).IsOpen());
}

TEST(Enumerate, NothingHappensWithoutLists) {
  TempFolder folder;
  MakeTree(folder);
  EnumerateFiles(nullptr, nullptr, folder.Path() + "/*.*", true);  // must not crash
  // A folder that does not exist gives an empty list, the same as one without matches.
  std::vector<cPath> paths;
  EnumerateFiles(nullptr, &paths, folder.Path() + "/missing/*.*", true);
  EXPECT_TRUE(paths.empty());
}

// HasFiles is true when anything matches, a folder included, while DirectoryExists needs a folder.
// Both look names up without regard to case where the check uses "A.TXT" for HasFiles, and a mask
// is accepted as well as a plain name.
TEST(Enumerate, FolderAndFileTests) {
  TempFolder folder;
  MakeTree(folder);
  EXPECT_TRUE(HasFiles(folder.File("sub")));            // only a folder matches
  EXPECT_TRUE(DirectoryExists(folder.File("sub")));
  EXPECT_FALSE(DirectoryExists(folder.File("a.txt")));  // only a file matches
  EXPECT_TRUE(HasFiles(folder.File("A.TXT")));
  EXPECT_FALSE(HasFiles(folder.File("*.none")));
  EXPECT_TRUE(DirectoryExists(folder.Path()));
}

// The folder "dir.slot" matches the mask but must stay. FileExists is true for it as well, so that
// function alone does not tell a file from a folder. RemoveFile reports whether it removed
// something, hence false the second time.
TEST(Folders, DeleteFilesRemovesMatchingFilesOnly) {
  TempFolder folder;
  MakeTree(folder);
  DeleteFiles(folder.File("*.slot"));
  EXPECT_FALSE(FileExists(folder.File("c.slot")));
  EXPECT_FALSE(FileExists(folder.File("d.slot")));
  EXPECT_TRUE(FileExists(folder.File("dir.slot")));
  EXPECT_TRUE(FileExists(folder.File("a.txt")));
  EXPECT_TRUE(RemoveFile(folder.File("a.txt")));
  EXPECT_FALSE(RemoveFile(folder.File("a.txt")));
}

// Either separator works, a trailing one is allowed, and a relative path starts at the current
// folder.
TEST(Folders, CreateDirectoryRecursiveMakesEveryMissingLevel) {
  TempFolder folder;
  CreateDirectoryRecursive(folder.Path() + "\\dev\\product\\");
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("dev/product")));
  CreateDirectoryRecursive(folder.Path() + "/a/b/c");
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("a/b/c")));
  CreateDirectoryRecursive(folder.Path() + "/a/b/c");  // all there: nothing changes
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("a/b/c")));
  InFolder inside(folder.Path());
  CreateDirectoryRecursive("rel\\deeper");
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("rel/deeper")));
}

// Kept beside, a file's bytes gain a free name and the file stays at its own, so a kill
// before the save that replaces it leaves it there; a copy kept earlier is not made again.
TEST(Folders, KeepingAFileBesideGivesItASecondFreeNameAndMovesNoFolder) {
  using platform::FileOperation;
  // Names are tried in the order ".bak", ".bak.1", ".bak.2". One that holds the same bytes is
  // returned as the copy already kept; one with other bytes is passed over and left alone. If a
  // second link to the file cannot be made, the file is renamed, so "a" itself is gone; if that
  // fails too, the result is empty and "a" stays. A folder is not kept at all.
  const struct {
    const char* what;
    std::map<std::string, std::string> before;  // "a" is the file kept, "a/" a folder
    std::vector<FileOperation> failing;         // on every path of the folder
    const char* kept;                           // the name returned; "" none
    std::map<std::string, std::string> after;
  } cases[] = {
      {"a second name", {{"a", "x"}}, {}, "a.bak", {{"a", "x"}, {"a.bak", "x"}}},
      {"past kept files", {{"a", "x"}, {"a.bak", "y"}, {"a.bak.1", ""}}, {}, "a.bak.2",
       {{"a", "x"}, {"a.bak", "y"}, {"a.bak.1", ""}, {"a.bak.2", "x"}}},
      {"kept already", {{"a", "x"}, {"a.bak", "y"}, {"a.bak.1", "x"}}, {}, "a.bak.1",
       {{"a", "x"}, {"a.bak", "y"}, {"a.bak.1", "x"}}},
      {"no second names", {{"a", "x"}}, {FileOperation::kLink}, "a.bak", {{"a.bak", "x"}}},
      {"no name at all", {{"a", "x"}}, {FileOperation::kLink, FileOperation::kRename}, "", {{"a", "x"}}},
      {"a folder", {{"a/", ""}}, {}, "", {{"a/", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    for (const auto& file : c.before) {
      if (file.first.back() == '/')
        std::filesystem::create_directory(folder.File(file.first));
      else
        WriteFileText(folder.File(file.first), file.second);
    }
    // Set up after the files are in place, so the failures meet only the call under test, and anew
    // for each case, so they do not carry over to the next.
    FileFaultScope faults;
    for (FileOperation operation : c.failing) faults.Add(operation, folder.Path(), 0, platform::FileError::kNotPermitted);
    const std::string bytes = "x";
    const std::string kept = KeepFileBeside(folder.File("a"), ".bak", &bytes);
    EXPECT_EQ(kept, *c.kept ? folder.File(c.kept) : "");
    // The whole folder is read back, so a stray extra file, a changed older copy or a lost
    // original fails the case, even when the returned name is right.
    std::map<std::string, std::string> after;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
      const std::string name = entry.path().filename().string();
      if (entry.is_directory())
        after[name + "/"] = "";
      else
        after[name] = ReadFileText(entry.path().string());
    }
    EXPECT_EQ(after, c.after);
  }
}

// Pops undo the pushes in reverse order. The comparison uses canonical paths because the current
// folder is reported with symbolic links resolved.
TEST(Folders, PushAndPopRestoreTheCurrentFolder) {
  TempFolder first, second;
  const std::string start = GetCurrentFolder();
  PushCurrentFolder(first.Path());
  PushCurrentFolder(second.Path());
  EXPECT_EQ(GetCurrentFolder(), std::filesystem::canonical(second.Path()).string());
  PopCurrentFolder();
  EXPECT_EQ(GetCurrentFolder(), std::filesystem::canonical(first.Path()).string());
  PopCurrentFolder();
  EXPECT_EQ(GetCurrentFolder(), start);
  PopCurrentFolder();  // empty stack: nothing changes
  EXPECT_EQ(GetCurrentFolder(), start);
  EXPECT_EQ(MakeEmptyString(), "");
}
