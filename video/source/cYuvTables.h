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

// One row of texels as bytes blue, green, red, 255, each channel exactly what the tables
// give. Texel i takes luma ys[i] and chroma us[(first + i) >> xShift] - first being the
// picture's first column - with xShift 0 or 1. Sixteen texels at a time where the CPU
// has the vector unit for it; the tables for what is left.
void ConvertRowToBgra(const std::uint8_t* ys, const std::uint8_t* us, const std::uint8_t* vs, std::uint32_t first,
                      int xShift, std::uint32_t count, std::uint8_t* out);
