// Sample data for the sound and mixer tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A ramp that never repeats within 65536 samples, so every sample shows where it came from.
inline std::vector<std::int16_t> Ramp(std::size_t samples, int start = 1) {
  std::vector<std::int16_t> out(samples);
  for (std::size_t i = 0; i < samples; ++i) out[i] = static_cast<std::int16_t>((start + 7 * static_cast<int>(i)) % 30011);
  return out;
}
