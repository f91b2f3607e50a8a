// Shared by the drawing benchmarks: the headless device, the sample packs and interleaved
// timing rounds.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>

#include "basic/source/win32/cWin32Data.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "resource_man/source/cResourceManager.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The calling thread's CPU seconds so far: what submitting a frame costs, less swayed by
// the machine's other load than the wall clock.
inline double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The window and device of the given size, offscreen unless a video driver is named.
inline bool CreateDevice(int width, int height) {
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (!cWin32Data::Instance()->Create(cWin32StartInfo(), "VelmoraBench", false)) return false;
  return cDirectGraphics::Instance()->CreateDevice(VideoMode(), cRect(0, 0, width, height),
                                                   RequestedShaderVersions());
}

// The sample data's packs, named from the repository root, with depth testing off as the
// 2D benches draw; false, having said which is missing, when one does not open.
inline bool OpenSamplePacks(std::initializer_list<const char*> packs) {
  cDirectGraphics::Instance()->SetDepthTest(false);
  for (const char* pack : packs) {
    if (!cResourceManager::Instance()->OpenContainer(pack)) {
      std::fprintf(stderr, "%s not found: run from the repository root\n", pack);
      return false;
    }
  }
  return true;
}

// Seconds of all rounds, the best round's seconds per frame, and the calling thread's CPU
// seconds of all rounds.
struct Timing {
  double total = 0;
  double best = 1e30;
  double cpu = 0;
};

// Interleaved rounds of two frame kinds, so drift hits both sides alike.
template <typename A, typename B>
void Compare(A& a, B& b, int rounds, int frames, Timing* aTime, Timing* bTime) {
  a.Draw();
  b.Draw();
  *aTime = *bTime = Timing();
  auto run = [frames](auto& side, Timing* time) {
    auto start = Clock::now();
    const double cpuStart = ThreadSeconds();
    for (int i = 0; i < frames; ++i) side.Draw();
    const double seconds = Seconds(start);
    time->cpu += ThreadSeconds() - cpuStart;
    time->total += seconds;
    time->best = std::min(time->best, seconds / frames);
  };
  for (int round = 0; round < rounds; ++round) {
    run(a, aTime);
    run(b, bTime);
  }
}

}  // namespace bench
