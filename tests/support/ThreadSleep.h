// Whether a thread sleeps in a poll() that has a time to wait, read from the kernel's record
// of its system call at this moment: a test that must wake a wait can tell that it is in it.
#pragma once

#include <sys/syscall.h>
#include <sys/types.h>

#include <fstream>
#include <string>

inline bool SleepsInPoll(pid_t process, pid_t thread) {
  std::ifstream file("/proc/" + std::to_string(process) + "/task/" + std::to_string(thread) + "/syscall");
  // "running", or the call's number and its arguments in hexadecimal.
  long number = -1;
  std::string fds, count, timeout;
  if (!(file >> number >> fds >> count >> timeout)) return false;
  return (number == SYS_poll || number == SYS_ppoll) && timeout != "0x0";
}
