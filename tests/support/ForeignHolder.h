// A process of another user that holds an abstract socket name, listening, until the object
// goes: as any process on the machine may bind the name a program takes as its guard.
#pragma once

#include <fcntl.h>
#include <stddef.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

class ForeignHolder {
 public:
  // Only root can give a child another user; elsewhere Pid() is 0 and nothing is held.
  ForeignHolder(const std::string& name, uid_t user) {
    if (geteuid() != 0) return;
    int ready[2], hold[2];
    if (pipe2(ready, O_CLOEXEC) != 0) return;
    if (pipe2(hold, O_CLOEXEC) != 0) {
      close(ready[0]);
      close(ready[1]);
      return;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    memcpy(address.sun_path + 1, name.data(), name.size());
    const socklen_t size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    mPid = fork();
    if (mPid == 0) {
      // Only system calls from here, as after a fork in a program with threads.
      close(ready[0]);
      close(hold[1]);
      char held = 0;
      if (setgid(user) == 0 && setuid(user) == 0) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        held = fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0 && listen(fd, 4) == 0;
      }
      if (write(ready[1], &held, 1) != 1) _exit(1);
      while (read(hold[0], &held, 1) > 0) {
      }
      _exit(0);
    }
    close(ready[1]);
    close(hold[0]);
    mTell = hold[1];
    char held = 0;
    mHeld = mPid > 0 && read(ready[0], &held, 1) == 1 && held == 1;
    close(ready[0]);
  }
  ~ForeignHolder() { End(); }
  ForeignHolder(const ForeignHolder&) = delete;
  ForeignHolder& operator=(const ForeignHolder&) = delete;

  // The holder ends; the kernel drops the name with it.
  void End() {
    if (mTell >= 0) close(mTell);
    mTell = -1;
    if (mPid > 0) waitpid(mPid, nullptr, 0);
    mPid = mPid > 0 ? -1 : mPid;
  }
  // 0 where no process of another user can be made here (not root).
  pid_t Pid() const { return mPid; }
  bool Holds() const { return mHeld && mPid > 0; }

 private:
  pid_t mPid = 0;
  int mTell = -1;
  bool mHeld = false;
};
