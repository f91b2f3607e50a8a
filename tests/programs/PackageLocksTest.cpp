// The set-up script's look at the kernel's lock table: which entries are a package
// lock's, told by device and inode, over a lock table written by the test.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/TempFolder.h"

namespace {

// What lock_holders prints for the one lock file over the given table.
std::string Holders(const std::string& file, const std::string& table) {
  // The shell that popen starts strips the single quotes, and bash then gets the script as $0, the
  // lock file as $1 and the table as $2, so neither path may hold a single quote. The two
  // variables are set after the script is sourced, so that the test's values are the ones in force
  // when lock_holders runs.
  const std::string command = "bash -c 'source \"$0\"; package_locks=(\"$1\"); lock_table=\"$2\"; lock_holders' '" +
                              std::string(VELMORA_SOURCE_DIR) + "/tools/package_locks.sh' '" + file + "' '" + table +
                              "'";
  std::FILE* pipe = popen(command.c_str(), "r");
  // This text fails either kind of case: it is not empty, and it does not begin with the expected
  // holder line.
  if (!pipe) return "popen failed";
  std::string out;
  char buffer[512];
  while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, got);
  // The status is that of lock_holders, the last command, so it must return 0 even when it finds
  // no holder.
  EXPECT_EQ(pclose(pipe), 0) << out;
  return out;
}

// Lower-case hex, padded to two digits, as the kernel's lock table writes a device: major 0 and
// minor 42 give "00:2a". The inode after it is decimal.
std::string Hex(unsigned major, unsigned minor) {
  char text[32];
  std::snprintf(text, sizeof text, "%02x:%02x", major, minor);
  return text;
}

TEST(PackageLocks, AnEntryCountsWhenItsDeviceAndInodeAreTheFiles) {
  TempFolder folder;
  const std::string lock = folder.File("lock");
  WriteFileText(lock, "");
  struct stat file;
  ASSERT_EQ(stat(lock.c_str(), &file), 0);
  const std::string inode = std::to_string(file.st_ino);
  const std::string here = Hex(major(file.st_dev), minor(file.st_dev));
  // A tmpfs elsewhere, with a file of the same inode number.
  const std::string other = here == "00:2a" ? "00:2b" : "00:2a";
  // The entries that should be reported carry this test's own process, which is sure to be alive;
  // the decoys beside them carry process 1.
  const std::string holder = std::to_string(getpid());
  const std::string named = "  " + lock + ": held by process " + holder + " (";

  struct Case {
    const char* what;
    std::string table;
    bool held;
  } cases[] = {
      {"the file's own lock", "1: POSIX  ADVISORY  WRITE " + holder + " " + here + ":" + inode + " 0 EOF\n", true},
      {"the same inode on another device, while the table knows the file's device",
       "1: POSIX  ADVISORY  WRITE " + holder + " " + other + ":" + inode + " 0 EOF\n"
       "2: FLOCK  ADVISORY  WRITE 1 " + here + ":7 0 EOF\n",
       false},
      {"no entry names the file's device (a container's overlay): the inode alone",
       "1: POSIX  ADVISORY  WRITE " + holder + " " + other + ":" + inode + " 0 EOF\n", true},
      {"a waiter on the file", "1: POSIX  ADVISORY  WRITE 1 " + here + ":7 0 EOF\n"
                               "1: -> POSIX  ADVISORY  WRITE " + holder + " " + here + ":" + inode + " 0 EOF\n",
       false},
      {"another file on the same device", "1: POSIX  ADVISORY  WRITE " + holder + " " + here + ":" +
                                              std::to_string(file.st_ino + 1) + " 0 EOF\n",
       false},
      {"the file's own lock beside one alike elsewhere",
       "1: POSIX  ADVISORY  WRITE 1 " + other + ":" + inode + " 0 EOF\n"
       "2: POSIX  ADVISORY  WRITE " + holder + " " + here + ":" + inode + " 0 EOF\n",
       true},
  };
  for (const Case& c : cases) {
    const std::string table = folder.File("locks");
    WriteFileText(table, c.table);
    const std::string out = Holders(lock, table);
    if (c.held) {
      EXPECT_EQ(out.rfind(named, 0), 0u) << c.what << "\n" << out;
      // The space after the 1 keeps a holder such as 1234 from matching.
      EXPECT_EQ(out.find("process 1 "), std::string::npos) << c.what << "\n" << out;
    } else {
      EXPECT_EQ(out, "") << c.what;
    }
  }
}

}  // namespace
