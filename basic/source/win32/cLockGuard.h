// Scoped entry into one of the engine's critical sections (recursive locks).
#pragma once

#include "platform/sys/sys.h"

using cCriticalSection = platform::RecursiveLock;

class cLockGuard {
 public:
  explicit cLockGuard(cCriticalSection* lock) : mLock(lock) {
    if (mLock) mLock->Enter();
  }
  ~cLockGuard() {
    if (mLock) mLock->Leave();
  }
  cLockGuard(const cLockGuard&) = delete;
  cLockGuard& operator=(const cLockGuard&) = delete;

 private:
  cCriticalSection* mLock;
};
