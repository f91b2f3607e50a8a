// The single-instance guard on POSIX: an abstract Unix socket name (sys.h).
#include "platform/sys/sys.h"
#include "platform/sys/test_switches.h"

#include <errno.h>
#include <limits.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace platform {

namespace {

// Ours among the names of every other program on the machine.
const char kPrefix[] = "velmora-instance:";
// sun_path less the NUL that puts the name in the abstract namespace.
constexpr std::size_t kNameRoom = sizeof(sockaddr_un::sun_path) - 1;

// The path's parts, "." and ".." and empty ones taken out as far as the path itself allows.
std::vector<std::string> PartsOf(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (from <= path.size()) {
    std::size_t to = path.find('/', from);
    if (to == std::string::npos) to = path.size();
    const std::string part = path.substr(from, to - from);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    from = to + 1;
  }
  return parts;
}

std::string Joined(const std::vector<std::string>& parts, std::size_t count) {
  std::string path;
  for (std::size_t i = 0; i < count; ++i) path += "/" + parts[i];
  return path.empty() ? "/" : path;
}

// The data home as the system names it: links resolved, so every spelling of it meets the
// same name. On a first start it may not exist yet; its missing levels are no links.
std::string ResolvedHome(const std::string& dataHome) {
  const std::string path = ToSystemPath(dataHome);
  if (path.empty() || path[0] != '/') return std::string();
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved)) return resolved;
  const std::vector<std::string> parts = PartsOf(path);
  for (std::size_t kept = parts.size(); kept-- > 0;) {
    if (!realpath(Joined(parts, kept).c_str(), resolved)) continue;
    std::string home = strcmp(resolved, "/") == 0 ? std::string() : resolved;
    for (std::size_t i = kept; i < parts.size(); ++i) home += "/" + parts[i];
    return home;
  }
  return Joined(parts, parts.size());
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

}  // namespace

std::string InstanceLock::NameForFolder(const std::string& dataHome, const std::string& folder) {
  const std::string home = ResolvedHome(dataHome);
  const std::vector<std::string> parts = PartsOf(ToSystemPath(folder));
  if (home.empty() || parts.empty()) return std::string();
  // Below the data home the path is taken as written: what is there may change meanwhile.
  return NameOf((home == "/" ? std::string() : home) + Joined(parts, parts.size()));
}

std::string InstanceLock::NameForClass(const std::string& dataHome, const std::string& className) {
  const std::string home = ResolvedHome(dataHome);
  if (home.empty() || className.empty()) return std::string();
  // A path starts with '/', so no folder's name can be a class's.
  return NameOf("class " + className + " " + home);
}

InstanceLock::~InstanceLock() { Release(); }

InstanceLock::Result InstanceLock::Acquire(const std::string& name) {
  Release();
  HoldForTestAt("lock");
  if (name.empty() || name.size() > kNameRoom) return Failed(ENOENT);
  if (FailForTestAt("lock")) return Failed(EACCES);
  // Not inherited: a program this one starts must not keep the name after it ends.
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return Failed(errno);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  memcpy(address.sun_path + 1, name.data(), name.size());
  const socklen_t size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0) {
    const int error = errno;
    close(fd);
    if (error != EADDRINUSE) return Failed(error);
    SetLastError(static_cast<std::uint32_t>(error));
    return Result::kHeldByOther;
  }
  mFd = fd;
  HoldForTestAt("locked");
  return Result::kAcquired;
}

void InstanceLock::Release() {
  if (mFd >= 0) {
    close(mFd);  // the kernel drops the name with the socket's last descriptor
    mFd = -1;
  }
}

}  // namespace platform
