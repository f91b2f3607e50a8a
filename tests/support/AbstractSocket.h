// Sockets on a name of the kernel's abstract namespace, as the single-instance guard binds
// one and as any process may connect to it.
#pragma once

#include <stddef.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/HangBound.h"

// The address of the name: the NUL that puts it in the abstract namespace, then the name.
inline sockaddr_un AbstractAddress(const std::string& name, socklen_t* size) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  memcpy(address.sun_path + 1, name.data(), name.size());
  *size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return address;
}

// Connections to the name, each let go at once, as starts and other processes make them;
// how many the holder took before its queue stayed full for the hang bound.
inline int ConnectionsTaken(const std::string& name, int count) {
  socklen_t size = 0;
  const sockaddr_un address = AbstractAddress(name, &size);
  const timeval bound{static_cast<time_t>(kHangBound.count()), 0};
  int made = 0;
  for (; made < count; ++made) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) break;
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
    const bool taken = connect(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0;
    close(fd);
    if (!taken) break;
  }
  return made;
}

// Connections to the name until the holder's queue takes no more, for the life of the
// object: they wait in the queue of a holder that takes none (a small one: each is a
// descriptor of this process).
class FullQueue {
 public:
  explicit FullQueue(const std::string& name) {
    socklen_t size = 0;
    const sockaddr_un address = AbstractAddress(name, &size);
    for (;;) {
      const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      if (fd < 0) break;
      if (connect(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0) {
        close(fd);
        break;
      }
      mWaiting.push_back(fd);
    }
  }
  ~FullQueue() {
    for (int fd : mWaiting) close(fd);
  }
  FullQueue(const FullQueue&) = delete;
  FullQueue& operator=(const FullQueue&) = delete;

 private:
  std::vector<int> mWaiting;
};
