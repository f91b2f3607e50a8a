/*
 * Builds PowerVR files and PVRTC blocks as byte strings, with every number passing through Put32,
 * low byte first on any host.
 */
#include "support/PvrWriter.h"

namespace {
void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
}  // namespace

std::string PvrFile(const PvrHeader& h, const std::string& data) {
  std::string out;
  Put32(out, h.headerSize);
  Put32(out, h.height);
  Put32(out, h.width);
  Put32(out, h.mipCount);
  Put32(out, h.flags);
  // With several surfaces the caller must set dataSize, as the fallback counts all the data.
  Put32(out, h.dataSize ? h.dataSize : static_cast<std::uint32_t>(data.size()));
  Put32(out, h.bits);
  for (int i = 0; i < 4; ++i) Put32(out, 0);  // colour masks
  if (h.headerSize == 52) {
    Put32(out, 0x21525650);  // "PVR!"
    Put32(out, h.surfaces);
  }
  return out + data;
}

std::string PvrtcBlock(std::uint32_t modulation, std::uint16_t colourA, bool modeFlag, std::uint16_t colourB) {
  std::string out;
  Put32(out, modulation);
  // Bit 0 of colour A is masked off because the mode flag takes its place.
  Put32(out, static_cast<std::uint32_t>(colourB) << 16 | (colourA & 0xFFFEu) | (modeFlag ? 1u : 0u));
  return out;
}

// Blue is shifted past bit 0; red 31 alone gives 0xFC00. Arguments aren't masked, so larger ones
// spill into neighbouring fields.
std::uint16_t PvrtcOpaqueA(int r5, int g5, int b4) {
  return static_cast<std::uint16_t>(0x8000 | r5 << 10 | g5 << 5 | b4 << 1);
}

std::uint16_t PvrtcOpaqueB(int r5, int g5, int b5) {
  return static_cast<std::uint16_t>(0x8000 | r5 << 10 | g5 << 5 | b5);
}
