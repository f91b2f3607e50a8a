// The bounds on how long a step of the start may take, each on a timer of its own, watched
// by one thread of their own: an alarm signal would be shared by the bounds and by
// anyone else who sends one, and would cut whatever its thread was doing.
#include "platform/window/window_internal.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <system_error>
#include <thread>

namespace platform {

namespace {

constexpr int kBoundCount = static_cast<int>(StartBound::Count);

struct BoundTimer {
  std::atomic<int> timer{-1};
  std::atomic<void (*)()> onExpiry{nullptr};
};
BoundTimer gBounds[kBoundCount];

// Every signal is left to the program's other threads.
void WatchBounds() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  pollfd looks[kBoundCount];
  for (int i = 0; i < kBoundCount; ++i) looks[i] = {gBounds[i].timer.load(), POLLIN, 0};
  for (;;) {
    if (poll(looks, kBoundCount, -1) <= 0) continue;
    for (int i = 0; i < kBoundCount; ++i) {
      if (!(looks[i].revents & POLLIN)) continue;
      std::uint64_t expirations = 0;
      if (read(looks[i].fd, &expirations, sizeof expirations) != sizeof expirations) continue;
      if (void (*action)() = gBounds[i].onExpiry.load()) action();
    }
  }
}

}  // namespace

void PrepareStartBounds() {
  static const bool prepared = [] {
    for (BoundTimer& bound : gBounds) bound.timer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    try {
      std::thread(&WatchBounds).detach();
    } catch (const std::system_error&) {
      return false;
    }
    return true;
  }();
  (void)prepared;
}

void ArmStartBound(StartBound bound, unsigned seconds, void (*onExpiry)()) {
  BoundTimer& timer = gBounds[static_cast<int>(bound)];
  timer.onExpiry = onExpiry;
  itimerspec when{};
  when.it_value.tv_sec = seconds;
  const int descriptor = timer.timer.load();
  if (descriptor >= 0) timerfd_settime(descriptor, 0, &when, nullptr);
}

void DisarmStartBound(StartBound bound) {
  const int descriptor = gBounds[static_cast<int>(bound)].timer.load();
  itimerspec never{};
  if (descriptor >= 0) timerfd_settime(descriptor, 0, &never, nullptr);
}

}  // namespace platform
