// Record benchmark: a progress record of 1 MiB and then 8 MiB written into a memory stream
// in the small pieces a record is made of (8-byte values and short strings); the baseline
// copies the same bytes into a std::string reserved in advance. Best of several rounds
// each; the figures are the ratios, which stay flat from 1 to 8 MiB when growth is linear.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "basic/source/cMemoryStream.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 7;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Best(double (*run)(std::uint32_t), std::uint32_t bytes) {
  double best = 1e9;
  for (int round = 0; round < kRounds; ++round) best = std::min(best, run(bytes));
  return best;
}

const char kPiece[12] = {'l', 'o', 'c', 'a', 't', 'i', 'o', 'n', '_', '0', '1', '2'};

double WriteRecord(std::uint32_t bytes) {
  const auto start = Clock::now();
  cMemoryStream stream;
  for (std::uint32_t written = 0; written < bytes; written += sizeof kPiece) stream.Write(kPiece, sizeof kPiece);
  const double seconds = Seconds(Clock::now() - start);
  if (stream.Size() < bytes) std::fprintf(stderr, "record_bench: short record\n");
  return seconds;
}

double AppendReserved(std::uint32_t bytes) {
  const auto start = Clock::now();
  std::string text;
  text.reserve(bytes + sizeof kPiece);
  for (std::uint32_t written = 0; written < bytes; written += sizeof kPiece) text.append(kPiece, sizeof kPiece);
  const double seconds = Seconds(Clock::now() - start);
  if (text.size() < bytes) std::fprintf(stderr, "record_bench: short baseline\n");
  return seconds;
}

}  // namespace

int main() {
  for (std::uint32_t mib : {1u, 8u}) {
    const std::uint32_t bytes = mib << 20;
    const double stream = Best(&WriteRecord, bytes), baseline = Best(&AppendReserved, bytes);
    std::printf("record of %u MiB: memory stream %.3f ms, reserved string %.3f ms, ratio %.2f\n", mib,
                stream * 1e3, baseline * 1e3, stream / baseline);
  }
  return 0;
}
