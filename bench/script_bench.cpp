// Script benchmark: requests for texts far beyond a state's memory limit (string.rep of
// a gigabyte and more, a repeated empty text) against the baseline of one plain call
// into the same state. Both run in this process, best of several rounds; the figure
// is their ratio, and shows how soon such a request ends.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "basic/source/win32/cService.h"
#include "script/source/cScriptServer.h"
#include "script/source/cScriptState.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 7;

double BestOf(cScriptState& state, const char* function) {
  double best = 1e9;
  for (int i = 0; i < kRounds; ++i) {
    Clock::time_point start = Clock::now();
    state.Call(function);
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

}  // namespace

int main() {
  cScriptServer::Instance();
  const std::string text =
      "function plain() local t = {} for i = 1, 1000 do t[i] = i end end\n"
      "function huge() pcall(string.rep, 'x', 2^30) pcall(string.rep, string.rep('x', 1000), 2^20) "
      "pcall(string.rep, '', 2^31) end\n";
  cScriptState state(cNameId("bench"), text.data(), text.size());
  double baseline = BestOf(state, "plain");
  double huge = BestOf(state, "huge");
  std::printf("script_bench: refused long texts %.6f s, plain call %.6f s, ratio %.2f\n", huge, baseline,
              huge / baseline);
  DestroyServices();
  return 0;
}
