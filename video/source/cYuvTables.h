// Integer tables for turning Theora's Y'CbCr samples into RGB with lookups only: five
// tables of (coefficient x i - offset) >> 8 and a clamp over every signed 16-bit value.
#pragma once

#include <cstdint>

struct cYuvTables {
  std::int32_t y[256];       // 1.164 (Y - 16)
  std::int32_t vRed[256];    // 1.596 (V - 128)
  std::int32_t uGreen[256];  // 0.391 (U - 128)
  std::int32_t vGreen[256];  // 0.813 (V - 128)
  std::int32_t uBlue[256];   // 2.018 (U - 128)
  std::uint8_t clamp[65536];  // indexed by value + 32768

  std::uint8_t Clamp(std::int32_t value) const { return clamp[static_cast<std::uint16_t>(value + 32768)]; }
};

// Built once; every later call returns the same tables.
const cYuvTables& BuildYuvTables();
