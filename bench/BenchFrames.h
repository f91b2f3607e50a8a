// Shared by the drawing benchmarks: the headless device, the sample packs and interleaved
// timing rounds.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <string>
#include <vector>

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

// Seconds of all rounds, the best round's seconds per frame, the calling thread's CPU
// seconds of all rounds, and each round's seconds and CPU seconds.
struct Timing {
  double total = 0;
  double best = 1e30;
  double cpu = 0;
  std::vector<double> rounds;
  std::vector<double> roundsCpu;
};

// Ratios of pairs of runs, one side against the other. On a busy machine one pair says
// little: the median of several, with their spread, says how far to trust it.
class PairRatios {
 public:
  void Add(double engine, double bare) {
    if (bare > 0) mRatios.push_back(engine / bare);
  }
  // Every pair of two timings' rounds.
  static PairRatios Of(const std::vector<double>& engine, const std::vector<double>& bare) {
    PairRatios pairs;
    for (size_t i = 0; i < engine.size() && i < bare.size(); ++i) pairs.Add(engine[i], bare[i]);
    return pairs;
  }
  // The value a fraction of the way up the sorted ratios, between neighbours.
  double Quantile(double fraction) const {
    if (mRatios.empty()) return 0;
    std::vector<double> sorted = mRatios;
    std::sort(sorted.begin(), sorted.end());
    const double at = fraction * static_cast<double>(sorted.size() - 1);
    const size_t below = static_cast<size_t>(at);
    if (below + 1 >= sorted.size()) return sorted.back();
    return sorted[below] + (at - static_cast<double>(below)) * (sorted[below + 1] - sorted[below]);
  }
  double Median() const { return Quantile(0.5); }
  // "median 1.04 of 9 pairs (quartiles 1.02-1.06, range 0.99-1.11)", digits after the point.
  std::string Describe(int digits = 3) const {
    char text[160];
    std::snprintf(text, sizeof text, "median %.*f of %zu pairs (quartiles %.*f-%.*f, range %.*f-%.*f)", digits,
                  Median(), mRatios.size(), digits, Quantile(0.25), digits, Quantile(0.75), digits, Quantile(0),
                  digits, Quantile(1));
    return text;
  }

 private:
  std::vector<double> mRatios;
};

// Median of some seconds (0 for none).
inline double MedianOf(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t half = values.size() / 2;
  return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// Interleaved rounds of two frame kinds, so drift hits both sides alike: each round is a
// pair, its first side taking turns.
template <typename A, typename B>
void Compare(A& a, B& b, int rounds, int frames, Timing* aTime, Timing* bTime) {
  a.Draw();
  b.Draw();
  *aTime = *bTime = Timing();
  auto run = [frames](auto& side, Timing* time) {
    auto start = Clock::now();
    const double cpuStart = ThreadSeconds();
    for (int i = 0; i < frames; ++i) side.Draw();
    const double seconds = Seconds(start), cpu = ThreadSeconds() - cpuStart;
    time->cpu += cpu;
    time->total += seconds;
    time->best = std::min(time->best, seconds / frames);
    time->rounds.push_back(seconds);
    time->roundsCpu.push_back(cpu);
  };
  for (int round = 0; round < rounds; ++round) {
    if (round % 2 == 0) {
      run(a, aTime);
      run(b, bTime);
    } else {
      run(b, bTime);
      run(a, aTime);
    }
  }
}

}  // namespace bench
