// PowerVR texture files for tests: either header version, any pixel type and flags,
// level data given as bytes, and PVRTC blocks built from their fields.
#pragma once

#include <cstdint>
#include <string>

struct PvrHeader {
  std::uint32_t headerSize = 52;  // 44 or 52
  std::uint32_t width = 1;
  std::uint32_t height = 1;
  std::uint32_t mipCount = 0;
  std::uint32_t flags = 0;  // pixel type in the low byte
  std::uint32_t dataSize = 0;  // of one surface; 0 = the data given
  std::uint32_t bits = 32;
  std::uint32_t surfaces = 0;  // 52-byte header only
};

// The header followed by the data (all surfaces, all levels).
std::string PvrFile(const PvrHeader& header, const std::string& data);

// One 64-bit PVRTC block: the modulation word, then colour A (15 bits, top bit = opaque)
// with the mode flag in bit 0, and colour B (16 bits, top bit = opaque).
std::string PvrtcBlock(std::uint32_t modulation, std::uint16_t colourA, bool modeFlag, std::uint16_t colourB);
// Opaque colour fields: A holds 5:5:4 bits (r, g, b), B holds 5:5:5.
std::uint16_t PvrtcOpaqueA(int r5, int g5, int b4);
std::uint16_t PvrtcOpaqueB(int r5, int g5, int b5);
