// How long a test waits for what should come soon (a load, a child's end, a thread's
// step) before it calls it a hang. The bound costs nothing while the code behaves, so it
// is generous: a machine busy with other builds may be many times slower than a quiet
// one, and a test must fail only for a hang, never for the load beside it.
#pragma once

#include <chrono>
#include <thread>

constexpr std::chrono::seconds kHangBound{120};

// Until `done` holds: a short pause, then `step` (a frame, say), again and again, for at
// most the hang bound; whether `done` held.
template <typename Done, typename Step>
bool StepUntil(Done done, Step step, std::chrono::milliseconds pause = std::chrono::milliseconds(1)) {
  const auto until = std::chrono::steady_clock::now() + kHangBound;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(pause);
    step();
  }
  return true;
}

// The same with nothing to do between the looks.
template <typename Done>
bool PollUntil(Done done, std::chrono::milliseconds pause = std::chrono::milliseconds(1)) {
  return StepUntil(done, [] {}, pause);
}
