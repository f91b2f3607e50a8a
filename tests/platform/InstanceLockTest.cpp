// The single-instance guard: its name, made from the user, the login's runtime folder and
// the program's class, the name's hold, and what a start learns of whoever holds it.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <stddef.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/sys/sys.h"
#include "support/AbstractSocket.h"
#include "support/ForeignHolder.h"
#include "support/LoginFolders.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

extern char** environ;

namespace {

using platform::InstanceLock;

const char kPrefix[] = "velmora-instance:";
constexpr std::size_t kRoom = 107;  // a socket's name, less the NUL of the abstract namespace

std::string Resolved(const std::string& path) { return std::filesystem::canonical(path).string(); }

// One user, one login's runtime folder however it is spelt, one class: one name. Another
// user, login or class: another. A login without a runtime folder names the user alone.
TEST(InstanceLockName, IsTheUserTheLoginsRuntimeFolderAndTheClass) {
  TempFolder runtime, elsewhere;
  std::filesystem::create_directory_symlink(runtime.Path(), elsewhere.File("link"));
  std::filesystem::create_directory(runtime.File("x"));
  const std::string mine = InstanceLock::NameFor(1000, runtime.Path(), "Velmora");
  EXPECT_EQ(mine, kPrefix + std::string("uid 1000 Velmora ") + Resolved(runtime.Path()));
  const std::string alone = InstanceLock::NameFor(1000, "", "Velmora");
  EXPECT_EQ(alone, kPrefix + std::string("uid 1000 Velmora"));
  const struct {
    const char* what;
    std::string name;
    std::string expected;
  } cases[] = {
      {"the same again", InstanceLock::NameFor(1000, runtime.Path(), "Velmora"), mine},
      {"the folder by a link", InstanceLock::NameFor(1000, elsewhere.File("link"), "Velmora"), mine},
      {"the folder with '/', '.' and '..'", InstanceLock::NameFor(1000, runtime.Path() + "/./x/../", "Velmora"), mine},
      {"another login's folder", InstanceLock::NameFor(1000, elsewhere.Path(), "Velmora"),
       kPrefix + std::string("uid 1000 Velmora ") + Resolved(elsewhere.Path())},
      {"another user", InstanceLock::NameFor(1001, runtime.Path(), "Velmora"),
       kPrefix + std::string("uid 1001 Velmora ") + Resolved(runtime.Path())},
      {"another class", InstanceLock::NameFor(1000, runtime.Path(), "DimshadeGTCOU"),
       kPrefix + std::string("uid 1000 DimshadeGTCOU ") + Resolved(runtime.Path())},
      {"a folder that is gone", InstanceLock::NameFor(1000, runtime.File("gone"), "Velmora"), alone},
      {"a relative folder", InstanceLock::NameFor(1000, "x", "Velmora"), alone},
      {"no class", InstanceLock::NameFor(1000, runtime.Path(), ""), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.name, c.expected);
  }
}

// The name a program takes is its own user's and login's, from the environment it runs in;
// a start whose environment lost XDG_RUNTIME_DIR (cron, env -i, su) is in the login whose
// folder the system keeps for the user, where there is one that may stand for it.
TEST(InstanceLockName, IsTheRunningUsersInItsLogin) {
  TempFolder runtime, logins;
  const std::uint32_t user = static_cast<std::uint32_t>(geteuid());
  const std::string login = logins.File(std::to_string(user));
  LoginFolders folders(logins.Path());
  ScopedEnvironment environment;
  environment.Set("XDG_RUNTIME_DIR", runtime.Path().c_str());
  EXPECT_EQ(InstanceLock::NameFor("Velmora"), InstanceLock::NameFor(user, runtime.Path(), "Velmora"));
  environment.Set("XDG_RUNTIME_DIR", nullptr);
  EXPECT_EQ(InstanceLock::NameFor("Velmora"), InstanceLock::NameFor(user, "", "Velmora")) << "the login has no folder";
  ASSERT_EQ(mkdir(login.c_str(), 0700), 0);
  EXPECT_EQ(InstanceLock::NameFor("Velmora"), InstanceLock::NameFor(user, login, "Velmora"));
  environment.Set("XDG_RUNTIME_DIR", "");
  EXPECT_EQ(InstanceLock::NameFor("Velmora"), InstanceLock::NameFor(user, login, "Velmora")) << "set empty";
  environment.Set("XDG_RUNTIME_DIR", runtime.Path().c_str());
  EXPECT_EQ(InstanceLock::NameFor("Velmora"), InstanceLock::NameFor(user, runtime.Path(), "Velmora"))
      << "the login's own word goes first";
  environment.Set("XDG_RUNTIME_DIR", nullptr);
  chmod(login.c_str(), 0770);
  EXPECT_EQ(InstanceLock::NameFor("Velmora"), InstanceLock::NameFor(user, "", "Velmora"))
      << "a folder another may write stands for no login";
}

// What may stand for the login's runtime folder where XDG_RUNTIME_DIR is unset: a folder, not
// a link, of the user's, that no one else may write; anyone who could write it, or point a
// link elsewhere, could make a start of the user's meet a name of their choosing.
TEST(InstanceLockName, TheLoginsFolderIsADirectoryOfTheUsersThatNoOneElseMayWrite) {
  TempFolder logins;
  LoginFolders folders(logins.Path());
  const std::uint32_t user = static_cast<std::uint32_t>(geteuid());
  std::string at;  // the folder of the case's user among the logins'
  const std::string real = logins.File("real");
  const struct {
    const char* what;
    std::function<void()> make;
    std::uint32_t owner;
    bool stands;
  } cases[] = {
      {"the user's, for the user alone", [&] { mkdir(at.c_str(), 0700); }, user, true},
      {"the user's, that others may read", [&] { mkdir(at.c_str(), 0700); chmod(at.c_str(), 0755); }, user, true},
      {"missing", [] {}, user, false},
      {"not a directory", [&] { std::ofstream(at) << "x"; }, user, false},
      {"another user's", [&] { mkdir(at.c_str(), 0700); }, user + 1, false},
      {"writable by its group", [&] { mkdir(at.c_str(), 0700); chmod(at.c_str(), 0770); }, user, false},
      {"writable by others", [&] { mkdir(at.c_str(), 0700); chmod(at.c_str(), 0702); }, user, false},
      {"writable by all, as /tmp", [&] { mkdir(at.c_str(), 0700); chmod(at.c_str(), 01777); }, user, false},
      {"a link to a folder that would stand", [&] { mkdir(real.c_str(), 0700); symlink(real.c_str(), at.c_str()); },
       user, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    at = logins.File(std::to_string(c.owner));
    c.make();
    EXPECT_EQ(InstanceLock::IsLoginFolderOf(at, c.owner), c.stands);
    EXPECT_EQ(InstanceLock::LoginRuntimeFolder(c.owner, nullptr), c.stands ? at : std::string());
    EXPECT_EQ(InstanceLock::LoginRuntimeFolder(c.owner, ""), c.stands ? at : std::string()) << "set empty";
    EXPECT_EQ(InstanceLock::LoginRuntimeFolder(c.owner, "/elsewhere"), "/elsewhere") << "set: the login's own word";
    std::filesystem::remove_all(at);
    std::filesystem::remove_all(real);
  }
}

// A runtime folder too long for a socket's name: a digest and as much of its end as fits,
// one name for one folder and another for a folder that differs only where the name leaves
// it out.
TEST(InstanceLockName, ALongRuntimeFolderIsNamedByItsDigest) {
  TempFolder runtime;
  const std::string home = Resolved(runtime.Path());
  const std::string head = std::string(kPrefix) + "uid 7 V ";
  // Whole up to the room there is, a digest from one byte more on.
  const std::string longest = home + "/" + std::string(kRoom - head.size() - home.size() - 1, 'g');
  std::filesystem::create_directories(longest);
  std::filesystem::create_directories(longest + "g");
  EXPECT_EQ(InstanceLock::NameFor(7, longest, "V"), head + longest);
  const std::string over = InstanceLock::NameFor(7, longest + "g", "V");
  EXPECT_EQ(over.size(), kRoom);
  EXPECT_EQ(over.rfind(kPrefix, 0), 0u) << over;
  EXPECT_EQ(over.find(home), std::string::npos) << "the digest stands for the key: " << over;
  const std::string tail = std::string(120, 'x') + "/run";
  std::filesystem::create_directories(home + "/a/" + tail);
  std::filesystem::create_directories(home + "/b/" + tail);
  const std::string a = InstanceLock::NameFor(7, home + "/a/" + tail, "V");
  const std::string b = InstanceLock::NameFor(7, home + "/b/" + tail, "V");
  EXPECT_EQ(a.size(), kRoom);
  EXPECT_EQ(a, InstanceLock::NameFor(7, home + "/a/" + tail, "V"));
  EXPECT_NE(a, b);
  EXPECT_EQ(a.substr(a.size() - 4), "/run") << "its end tells whose it is";
  InstanceLock lock, other;
  EXPECT_EQ(lock.Acquire(a), InstanceLock::Result::kAcquired);
  EXPECT_EQ(other.Acquire(a), InstanceLock::Result::kRunning);
  EXPECT_EQ(other.Acquire(b), InstanceLock::Result::kAcquired);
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
  const std::string name = InstanceLock::NameFor("VelmoraHold");
  InstanceLock lock;
  ASSERT_EQ(lock.Acquire(name), InstanceLock::Result::kAcquired);
  EXPECT_TRUE(lock.IsHeld());
  EXPECT_TRUE(Listed(name));
  {
    InstanceLock other;
    EXPECT_EQ(other.Acquire(name), InstanceLock::Result::kRunning);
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

// A socket bound to the name by hand, listening or not, as any process may bind it.
int BoundSocket(const std::string& name, bool listening) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  socklen_t size = 0;
  const sockaddr_un address = AbstractAddress(name, &size);
  if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0 || (listening && listen(fd, 4) != 0)) {
    if (fd >= 0) close(fd);
    return -1;
  }
  return fd;
}

// Whoever holds the name, a start learns whose it is: a process of this user is the copy
// that runs; one of another user, or one that binds the name and takes no connection, is no
// copy of this user's.
TEST(InstanceLock, AStartLearnsWhoseTheNameIs) {
  const std::string name = InstanceLock::NameFor("VelmoraWhose");
  {
    SCOPED_TRACE("this user's, listening");
    const int fd = BoundSocket(name, true);
    ASSERT_GE(fd, 0);
    InstanceLock lock;
    EXPECT_EQ(lock.Acquire(name), InstanceLock::Result::kRunning);
    EXPECT_EQ(lock.HolderUserId(), static_cast<long>(geteuid()));
    EXPECT_EQ(lock.HolderProcessId(), static_cast<long>(getpid()));
    close(fd);
  }
  {
    SCOPED_TRACE("bound and never listening");
    const int fd = BoundSocket(name, false);
    ASSERT_GE(fd, 0);
    InstanceLock lock;
    EXPECT_EQ(lock.Acquire(name), InstanceLock::Result::kHeldByOther);
    EXPECT_EQ(lock.HolderUserId(), -1);
    EXPECT_FALSE(lock.IsHeld());
    close(fd);
  }
  {
    SCOPED_TRACE("another user's");
    ForeignHolder holder(name, 65534);
    if (holder.Pid() == 0) GTEST_SKIP() << "not root: no process of another user can be made here";
    ASSERT_TRUE(holder.Holds()) << "the other user's process could not bind the name";
    InstanceLock lock;
    EXPECT_EQ(lock.Acquire(name), InstanceLock::Result::kHeldByOther);
    EXPECT_EQ(lock.HolderUserId(), 65534);
    EXPECT_EQ(lock.HolderProcessId(), static_cast<long>(holder.Pid()));
    holder.End();
    EXPECT_EQ(lock.Acquire(name), InstanceLock::Result::kAcquired) << "its end freed the name";
  }
}

// The signals blocked by each task of this process that the guard runs, by its name.
std::vector<unsigned long long> GuardTasks() {
  std::vector<unsigned long long> blocked;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (name != "instance guard") continue;
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("SigBlk:", 0) == 0) blocked.push_back(std::stoull(line.substr(7), nullptr, 16));
  }
  return blocked;
}

// The holder takes and lets go whatever waits on its name, so no number of starts, nor of
// anyone's connections, fills its queue: a start after 5,000 still meets the running copy.
// What takes them blocks every signal, which the program's own threads handle, and ends
// with the hold.
TEST(InstanceLock, NoNumberOfConnectionsWearsTheHoldOut) {
  const std::string name = InstanceLock::NameFor("VelmoraWornOut");
  InstanceLock lock;
  ASSERT_EQ(lock.Acquire(name), InstanceLock::Result::kAcquired);
  EXPECT_EQ(ConnectionsTaken(name, 5000), 5000) << "the queue stayed full";
  InstanceLock other;
  EXPECT_EQ(other.Acquire(name), InstanceLock::Result::kRunning);
  EXPECT_EQ(other.HolderProcessId(), static_cast<long>(getpid()));
  const std::vector<unsigned long long> blocked = GuardTasks();
  ASSERT_EQ(blocked.size(), 1u) << "one task takes the connections";
  // No task blocks SIGKILL or SIGSTOP, nor the two the thread library keeps for itself.
  auto bit = [](int signal) { return 1ULL << (signal - 1); };
  EXPECT_EQ(blocked[0] | bit(SIGKILL) | bit(SIGSTOP) | bit(32) | bit(33), ~0ULL) << std::hex << blocked[0];
  lock.Release();
  EXPECT_TRUE(GuardTasks().empty()) << "it outlived the hold";
  EXPECT_EQ(other.Acquire(name), InstanceLock::Result::kAcquired);
}

// A queue found full, as a holder that is stopped or flooded has it, is no reason to think
// no copy runs: the kernel still says whose the socket is, and a start follows that.
TEST(InstanceLock, AFullQueueIsNeverReadAsNoCopy) {
  const std::string name = InstanceLock::NameFor("VelmoraFull");
  {
    SCOPED_TRACE("this user's");
    const int fd = BoundSocket(name, true);
    ASSERT_GE(fd, 0);
    {
      const FullQueue waiting(name);
      InstanceLock lock;
      EXPECT_EQ(lock.Acquire(name), InstanceLock::Result::kRunning);
      EXPECT_EQ(lock.HolderUserId(), static_cast<long>(geteuid()));
      EXPECT_FALSE(lock.IsHeld());
    }
    close(fd);
  }
  {
    SCOPED_TRACE("another user's");
    ForeignHolder holder(name, 65534);
    if (holder.Pid() == 0) GTEST_SKIP() << "not root: no process of another user can be made here";
    ASSERT_TRUE(holder.Holds());
    const FullQueue waiting(name);
    InstanceLock lock;
    EXPECT_EQ(lock.Acquire(name), InstanceLock::Result::kHeldByOther);
    EXPECT_EQ(lock.HolderUserId(), 65534);
  }
}

}  // namespace
