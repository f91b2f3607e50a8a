// Windows cursor files for the sample content and the tests: ".cur" directories of DIB
// or PNG images, and ".ani" animations of such files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cursor_writer {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;  // 0xAARRGGBB, rows from the top
};

// A DIB image (BITMAPINFOHEADER, colour rows, AND mask) at 1, 4, 8, 24 or 32 bits;
// pixels with alpha 0 are masked. Below 32 bits alpha is all or nothing and the
// palette is made from the colours used.
std::string DibImage(const Pixels& pixels, int bits);
// PNG bytes of the pixels.
std::string PngImage(const Pixels& pixels);

struct Entry {
  std::string image;  // DibImage or PngImage bytes
  int width = 32, height = 32;  // as the directory states them
  int hotX = 0, hotY = 0;
};
// A ".cur" (type 2) or ".ico" (type 1) file.
std::string CursorFile(const std::vector<Entry>& entries, int type = 2);

struct Animation {
  std::vector<std::string> frames;   // ".cur" file bytes
  std::vector<std::uint32_t> rates;  // jiffies (1/60 s) per step; empty: no "rate" chunk
  std::vector<std::uint32_t> sequence;  // frame per step; empty: no "seq " chunk
  std::uint32_t defaultRate = 10;
  std::uint32_t flags = 1;  // 1 icon frames, 2 sequence (set by AniFile when sequence is given)
};
std::string AniFile(const Animation& animation);

// The sample shapes: a 32 x 32 arrow (black with a white edge, hotspot 1, 1) and a
// hand-sized ring in the given colour.
Pixels Arrow();
Pixels Ring(std::uint32_t argb);

}  // namespace cursor_writer
