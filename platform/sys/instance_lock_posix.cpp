// The single-instance guard on POSIX: an abstract Unix socket name (sys.h).
#include "platform/sys/sys.h"
#include "platform/sys/test_switches.h"

#include <errno.h>
#include <limits.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>

namespace platform {

namespace {

// Ours among the names of every other program on the machine.
const char kPrefix[] = "velmora-instance:";
// sun_path less the NUL that puts the name in the abstract namespace.
constexpr std::size_t kNameRoom = sizeof(sockaddr_un::sun_path) - 1;
// A holder binds its name a moment before it listens on it, and a copy that ends frees
// it: a start that meets a name it cannot connect to looks again this many times.
constexpr int kLooks = 100;
constexpr unsigned kLookPauseMs = 2;
// Where the system keeps the folder of each user's login.
const char kLoginFolders[] = "/run/user";

std::string& LoginFoldersForTest() {
  static std::string parent;
  return parent;
}

// The login's runtime folder as the system names it; empty where the login has none.
std::string ResolvedRuntimeFolder(const std::string& folder) {
  if (folder.empty() || folder[0] != '/') return std::string();
  char resolved[PATH_MAX];
  if (!realpath(folder.c_str(), resolved)) return std::string();
  return resolved;
}

std::uint64_t Fnv1a64(const std::string& text) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

// The key as it is where it fits; else its digest, and as much of its end as fits, so the
// name still tells whose it is.
std::string NameOf(const std::string& key) {
  const std::string whole = kPrefix + key;
  if (whole.size() <= kNameRoom) return whole;
  char digest[24];
  std::snprintf(digest, sizeof digest, "%016llx:", static_cast<unsigned long long>(Fnv1a64(key)));
  const std::string head = kPrefix + std::string(digest);
  return head + key.substr(key.size() - (kNameRoom - head.size()));
}

InstanceLock::Result Failed(int error) {
  SetLastError(static_cast<std::uint32_t>(error));
  return InstanceLock::Result::kFailed;
}

sockaddr_un AddressOf(const std::string& name, socklen_t* size) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  memcpy(address.sun_path + 1, name.data(), name.size());
  *size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return address;
}

enum class Answer { kCredentials, kNone, kFull, kError };

// Connects to the holder of the name and reads whose it is. A running copy takes the
// connection and lets it go; the credentials stay with this end.
Answer AskHolder(const std::string& name, ucred* holder) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return Answer::kError;
  socklen_t size = 0;
  const sockaddr_un address = AddressOf(name, &size);
  Answer answer = Answer::kCredentials;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0) {
    // Refused: bound and not listening yet, or no holder any more. Again: the queue is full.
    answer = errno == ECONNREFUSED || errno == ENOENT ? Answer::kNone
             : errno == EAGAIN                        ? Answer::kFull
                                                      : Answer::kError;
  } else {
    socklen_t length = sizeof *holder;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, holder, &length) != 0) answer = Answer::kError;
  }
  close(fd);
  return answer;
}

enum class Owner { kFound, kGone, kUnknown };

// The user whose listening socket holds the name, from the kernel's table of sockets: what
// a full queue leaves to know. kUnknown where the table cannot be read (no such family, a
// sandbox that refuses it).
Owner OwnerOfListener(const std::string& name, std::uint32_t* owner) {
  const int fd = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
  if (fd < 0) return Owner::kUnknown;
  struct {
    nlmsghdr header;
    unix_diag_req request;
  } ask{};
  ask.header.nlmsg_len = sizeof ask;
  ask.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  ask.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
  ask.request.sdiag_family = AF_UNIX;
  ask.request.udiag_states = 1u << 10;  // listening (TCP_LISTEN's number)
  ask.request.udiag_show = UDIAG_SHOW_NAME | UDIAG_SHOW_UID;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  if (sendto(fd, &ask, sizeof ask, 0, reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel) !=
      static_cast<ssize_t>(sizeof ask)) {
    close(fd);
    return Owner::kUnknown;
  }
  // The name as bound: the NUL of the abstract namespace, then the name.
  const std::string bound = std::string(1, '\0') + name;
  Owner result = Owner::kUnknown;
  alignas(nlmsghdr) char buffer[32768];
  for (bool done = false; !done;) {
    sockaddr_nl from{};
    socklen_t fromSize = sizeof from;
    ssize_t got = recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || from.nl_pid != 0) break;  // only the kernel's word counts
    for (auto* header = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(header, got);
         header = NLMSG_NEXT(header, got)) {
      if (header->nlmsg_type == NLMSG_ERROR) {
        done = true;
        break;
      }
      if (header->nlmsg_type == NLMSG_DONE) {
        // The table read to its end: a name no listener holds any more is free again.
        if (result == Owner::kUnknown) result = Owner::kGone;
        done = true;
        break;
      }
      if (header->nlmsg_type != SOCK_DIAG_BY_FAMILY || result == Owner::kFound) continue;
      const auto* socket = static_cast<const unix_diag_msg*>(NLMSG_DATA(header));
      int left = static_cast<int>(header->nlmsg_len) - static_cast<int>(NLMSG_LENGTH(sizeof *socket));
      bool named = false, owned = false;
      std::uint32_t uid = 0;
      for (auto* field = reinterpret_cast<const rtattr*>(socket + 1); RTA_OK(field, left);
           field = RTA_NEXT(field, left)) {
        const std::size_t length = RTA_PAYLOAD(field);
        if (field->rta_type == UNIX_DIAG_NAME)
          named = length == bound.size() && memcmp(RTA_DATA(field), bound.data(), length) == 0;
        else if (field->rta_type == UNIX_DIAG_UID && length >= sizeof uid) {
          memcpy(&uid, RTA_DATA(field), sizeof uid);
          owned = true;
        }
      }
      if (named && owned) {
        *owner = uid;
        result = Owner::kFound;
      }
    }
  }
  close(fd);
  return result;
}

// Blocked in the calling thread for a moment, so that a thread started then has them
// blocked from its first instruction.
class AllSignalsBlocked {
 public:
  AllSignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &mKept);
  }
  ~AllSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &mKept, nullptr); }
  AllSignalsBlocked(const AllSignalsBlocked&) = delete;
  AllSignalsBlocked& operator=(const AllSignalsBlocked&) = delete;

 private:
  sigset_t mKept;
};

}  // namespace

std::string InstanceLock::NameFor(const std::string& className) {
  const std::uint32_t user = static_cast<std::uint32_t>(geteuid());
  return NameFor(user, LoginRuntimeFolder(user, getenv("XDG_RUNTIME_DIR")), className);
}

std::string InstanceLock::LoginRuntimeFolder(std::uint32_t userId, const char* variable) {
  if (variable && *variable) return variable;
  const std::string& parent = LoginFoldersForTest();
  const std::string folder = (parent.empty() ? std::string(kLoginFolders) : parent) + "/" + std::to_string(userId);
  return IsLoginFolderOf(folder, userId) ? folder : std::string();
}

bool InstanceLock::IsLoginFolderOf(const std::string& folder, std::uint32_t userId) {
  struct stat info;
  // Whoever may write it, or may point a link, could choose the name a start meets.
  return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == userId &&
         (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

void InstanceLock::SetLoginFoldersForTest(const std::string& parent) { LoginFoldersForTest() = parent; }

std::string InstanceLock::NameFor(std::uint32_t userId, const std::string& runtimeFolder,
                                  const std::string& className) {
  if (className.empty()) return std::string();
  std::string key = "uid " + std::to_string(userId) + " " + className;
  const std::string folder = ResolvedRuntimeFolder(runtimeFolder);
  // A folder starts with '/', so no class name can pass for one.
  if (!folder.empty()) key += " " + folder;
  return NameOf(key);
}

InstanceLock::~InstanceLock() { Release(); }

InstanceLock::Result InstanceLock::Acquire(const std::string& name) {
  Release();
  mHolderUserId = mHolderProcessId = -1;
  HoldForTestAt("lock");
  if (name.empty() || name.size() > kNameRoom) return Failed(ENOENT);
  if (FailForTestAt("lock")) return Failed(EACCES);
  socklen_t size = 0;
  const sockaddr_un address = AddressOf(name, &size);
  for (int look = 0;; ++look) {
    // Not inherited: a program this one starts must not keep the name after it ends. Its
    // connections are taken until none waits, never waited for.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return Failed(errno);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0) {
      // Listening, so that a later start can ask whose the name is.
      if (listen(fd, SOMAXCONN) != 0) {
        const int error = errno;
        close(fd);
        return Failed(error);
      }
      mFd = fd;
      StartTakingConnections();
      HoldForTestAt("locked");
      return Result::kAcquired;
    }
    const int error = errno;
    close(fd);
    if (error != EADDRINUSE) return Failed(error);
    ucred holder{};
    const Answer answer = AskHolder(name, &holder);
    if (answer == Answer::kCredentials) {
      mHolderUserId = static_cast<long>(holder.uid);
      mHolderProcessId = static_cast<long>(holder.pid);
      SetLastError(static_cast<std::uint32_t>(EADDRINUSE));
      return holder.uid == geteuid() ? Result::kRunning : Result::kHeldByOther;
    }
    if (answer == Answer::kFull) {
      // A full queue says nothing of the holder: a copy that is stopped, or flooded by
      // someone's connections, has one too. The kernel's table says whose the socket is.
      std::uint32_t owner = 0;
      const Owner found = OwnerOfListener(name, &owner);
      if (found == Owner::kFound) {
        mHolderUserId = static_cast<long>(owner);
        SetLastError(static_cast<std::uint32_t>(EADDRINUSE));
        return owner == geteuid() ? Result::kRunning : Result::kHeldByOther;
      }
      if (found == Owner::kUnknown && look + 1 >= kLooks) {
        // Still full and no one to ask: a copy that runs is likelier than a squatter that
        // fills its own queue, and two copies on one player's saves cost more than none.
        SetLastError(static_cast<std::uint32_t>(EAGAIN));
        return Result::kRunning;
      }
    }
    if (answer != Answer::kError && look + 1 < kLooks) {
      SleepMs(kLookPauseMs);
      continue;
    }
    // A holder that takes no connection is no copy that answers as ours do.
    SetLastError(static_cast<std::uint32_t>(answer == Answer::kFull ? EAGAIN : ECONNREFUSED));
    return Result::kHeldByOther;
  }
}

void InstanceLock::StartTakingConnections() {
  mWake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (mWake >= 0) {
    // Every signal is left to the program's own threads.
    AllSignalsBlocked blocked;
    mTaker = StartThread(&InstanceLock::TakeConnections, this, nullptr);
  }
  if (mTaker == 0) {
    // The name still holds; only a queue that fills could wear it out.
    const std::string error = ErrorText(mWake < 0 ? static_cast<std::uint32_t>(errno) : GetLastError());
    Notice(("The single-instance guard takes no connections: no thread for it (" + error + ").\n").c_str());
    if (mWake >= 0) close(mWake);
    mWake = -1;
  }
}

unsigned InstanceLock::TakeConnections(void* self) {
  const auto* lock = static_cast<const InstanceLock*>(self);
  pthread_setname_np(pthread_self(), "instance guard");
  pollfd looks[2] = {{lock->mFd, POLLIN, 0}, {lock->mWake, POLLIN, 0}};
  for (;;) {
    // Asleep until a connection comes or the hold ends: nothing while the game idles.
    if (poll(looks, 2, -1) < 0) {
      if (errno != EINTR) SleepMs(100);
      continue;
    }
    if (looks[1].revents != 0) return 0;
    for (;;) {
      const int taken = accept4(lock->mFd, nullptr, nullptr, SOCK_CLOEXEC);
      if (taken >= 0) {
        close(taken);
        continue;
      }
      if (errno == EINTR || errno == ECONNABORTED) continue;
      // Out of descriptors or memory: a moment's pause (the end may come in it) rather than
      // a poll that wakes at once for the same connection.
      if (errno != EAGAIN && errno != EWOULDBLOCK) poll(&looks[1], 1, 100);
      break;
    }
  }
}

void InstanceLock::Release() {
  if (mTaker != 0) {
    const std::uint64_t end = 1;
    while (write(mWake, &end, sizeof end) < 0 && errno == EINTR) {
    }
    JoinThread(mTaker);
    mTaker = 0;
  }
  if (mWake >= 0) {
    close(mWake);
    mWake = -1;
  }
  if (mFd >= 0) {
    close(mFd);  // the kernel drops the name with the socket's last descriptor
    mFd = -1;
  }
}

}  // namespace platform
