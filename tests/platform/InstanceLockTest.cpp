// The single-instance guard: its name, made from the data home and the program's folder or
// class, and the name's hold.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sys/sys.h"
#include "support/TempFolder.h"

extern char** environ;

namespace {

using platform::InstanceLock;

const char kPrefix[] = "velmora-instance:";
constexpr std::size_t kRoom = 107;  // a socket's name, less the NUL of the abstract namespace

std::string Resolved(const std::string& path) { return std::filesystem::canonical(path).string(); }

// Every spelling of one data home and folder meets one name; another home, folder or class
// another name.
TEST(InstanceLockName, IsTheDataHomeResolvedThenTheFolderAsWritten) {
  TempFolder data, elsewhere;
  std::filesystem::create_directory_symlink(data.Path(), elsewhere.File("link"));
  const std::string mine = InstanceLock::NameForFolder(data.Path(), "Nimbrel\\Game");
  EXPECT_EQ(mine, kPrefix + Resolved(data.Path()) + "/Nimbrel/Game");
  const struct {
    const char* what;
    std::string name;
    bool same;
  } cases[] = {
      {"the same again", InstanceLock::NameForFolder(data.Path(), "Nimbrel\\Game"), true},
      {"the folder with '/' and stray separators", InstanceLock::NameForFolder(data.Path(), "/Nimbrel//Game/"), true},
      {"the home with a trailing '/', '.' and '..'",
       InstanceLock::NameForFolder(data.Path() + "/./x/../", "Nimbrel/Game"), true},
      {"the home by a link", InstanceLock::NameForFolder(elsewhere.File("link"), "Nimbrel/Game"), true},
      {"another home", InstanceLock::NameForFolder(elsewhere.Path(), "Nimbrel/Game"), false},
      {"another folder", InstanceLock::NameForFolder(data.Path(), "Nimbrel/Other"), false},
      {"the folder in other letters", InstanceLock::NameForFolder(data.Path(), "Nimbrel/game"), false},
      {"the class of that name", InstanceLock::NameForClass(data.Path(), "Nimbrel/Game"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.name == mine, c.same) << c.name;
  }
  EXPECT_EQ(InstanceLock::NameForFolder("/", "Nimbrel/Game"), std::string(kPrefix) + "/Nimbrel/Game");
  EXPECT_EQ(InstanceLock::NameForFolder("", "Nimbrel/Game"), "");
  EXPECT_EQ(InstanceLock::NameForFolder("relative/share", "Nimbrel/Game"), "");
  EXPECT_EQ(InstanceLock::NameForFolder(data.Path(), ""), "");
}

// On a first start the data home may not exist yet: it is named by its nearest parent that
// does, resolved, so the copy that makes it and one started after meet the same name.
TEST(InstanceLockName, ADataHomeNotMadeYetIsNamedAsItWillBe) {
  TempFolder data, elsewhere;
  std::filesystem::create_directory_symlink(data.Path(), elsewhere.File("link"));
  const std::string byLink = InstanceLock::NameForFolder(elsewhere.File("link/fresh/share"), "Nimbrel/Game");
  EXPECT_EQ(byLink, kPrefix + Resolved(data.Path()) + "/fresh/share/Nimbrel/Game");
  std::filesystem::create_directories(data.File("fresh/share"));
  EXPECT_EQ(InstanceLock::NameForFolder(elsewhere.File("link/fresh/share"), "Nimbrel/Game"), byLink);
  EXPECT_EQ(InstanceLock::NameForFolder(data.File("fresh/share"), "Nimbrel/Game"), byLink);
}

// A path too long for a socket's name: a digest of it and as much of its end as fits, one
// name for one path and another for a path that differs only where the name leaves it out.
TEST(InstanceLockName, ALongPathIsNamedByItsDigest) {
  TempFolder data;
  const std::string home = Resolved(data.Path());
  // Whole up to the room there is, a digest from one byte more on.
  const std::size_t fits = kRoom - (sizeof kPrefix - 1) - home.size() - 1;
  const std::string longest = std::string(fits, 'g');
  EXPECT_EQ(InstanceLock::NameForFolder(home, longest), kPrefix + home + "/" + longest);
  const std::string over = InstanceLock::NameForFolder(home, longest + "g");
  EXPECT_EQ(over.size(), kRoom);
  EXPECT_EQ(over.rfind(kPrefix, 0), 0u) << over;
  EXPECT_EQ(over.find(home), std::string::npos) << "the digest stands for the path: " << over;
  const std::string tail = "/" + std::string(200, 'x') + "/Nimbrel/Game";
  const std::string a = InstanceLock::NameForFolder(home + "/a", tail);
  const std::string b = InstanceLock::NameForFolder(home + "/b", tail);
  EXPECT_EQ(a.size(), kRoom);
  EXPECT_EQ(a, InstanceLock::NameForFolder(home + "/a", tail));
  EXPECT_NE(a, b);
  EXPECT_EQ(a.substr(a.size() - 12), "Nimbrel/Game") << "its end tells whose it is";
  InstanceLock lock, other;
  EXPECT_EQ(lock.Acquire(a), InstanceLock::Result::kAcquired);
  EXPECT_EQ(other.Acquire(a), InstanceLock::Result::kHeldByOther);
  EXPECT_EQ(other.Acquire(b), InstanceLock::Result::kAcquired);
}

// A program without a folder of its own, as the screensaver: its class and the data home.
TEST(InstanceLockName, AProgramWithoutAFolderIsNamedByItsClassAndTheDataHome) {
  TempFolder data, elsewhere;
  const std::string mine = InstanceLock::NameForClass(data.Path(), "DimshadeGTCOU");
  EXPECT_EQ(mine.rfind(kPrefix, 0), 0u) << mine;
  EXPECT_EQ(InstanceLock::NameForClass(data.Path() + "/", "DimshadeGTCOU"), mine);
  EXPECT_NE(InstanceLock::NameForClass(elsewhere.Path(), "DimshadeGTCOU"), mine);
  EXPECT_NE(InstanceLock::NameForClass(data.Path(), "Velmora"), mine);
  EXPECT_NE(InstanceLock::NameForFolder(data.Path(), "DimshadeGTCOU"), mine);
  EXPECT_EQ(InstanceLock::NameForClass("", "DimshadeGTCOU"), "");
}

bool Listed(const std::string& name) {
  std::ifstream sockets("/proc/net/unix");
  std::string line;
  while (std::getline(sockets, line))
    if (line.size() > name.size() && line.compare(line.size() - name.size() - 1, std::string::npos, "@" + name) == 0)
      return true;
  return false;
}

// The name is the kernel's, held while its socket is; a program started from here does not
// keep it after this one lets it go.
TEST(InstanceLock, HoldsItsNameUntilReleasedAndNoProgramStartedFromItKeepsIt) {
  TempFolder data;
  const std::string name = InstanceLock::NameForFolder(data.Path(), "Nimbrel/Game");
  InstanceLock lock;
  ASSERT_EQ(lock.Acquire(name), InstanceLock::Result::kAcquired);
  EXPECT_TRUE(lock.IsHeld());
  EXPECT_TRUE(Listed(name));
  EXPECT_TRUE(std::filesystem::is_empty(data.Path())) << "nothing on disk";
  {
    InstanceLock other;
    EXPECT_EQ(other.Acquire(name), InstanceLock::Result::kHeldByOther);
    EXPECT_FALSE(other.IsHeld());
  }
  // posix_spawn returns once the child runs its program, past the closing of its descriptors.
  pid_t child = 0;
  char sleep[] = "/bin/sleep", seconds[] = "600";
  char* arguments[] = {sleep, seconds, nullptr};
  ASSERT_EQ(posix_spawn(&child, sleep, nullptr, nullptr, arguments, environ), 0);
  lock.Release();
  EXPECT_FALSE(lock.IsHeld());
  InstanceLock again;
  EXPECT_EQ(again.Acquire(name), InstanceLock::Result::kAcquired) << "the started program kept the name";
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  again.Release();
  EXPECT_FALSE(Listed(name));
}

}  // namespace
