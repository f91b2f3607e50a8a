// Run-length pictures: the walk over a TGA's packets that stb_image does not make (it
// fills what is missing with zeros). Data that ends before the picture is filled refuses
// the file.
#include <cstdio>

#include "platform/gfx/gfx_image_decode.h"

namespace platform {
namespace image {

namespace {

bool Say(std::string* refusal, const char* why) {
  *refusal = why;
  return false;
}

}  // namespace

bool TgaRunsFill(const std::uint8_t* data, std::size_t size, std::string* refusal) {
  if (size < 18) return Say(refusal, "its TGA header is cut short");
  const std::uint64_t pixelBytes = (data[16] + 7u) / 8;
  const std::uint64_t colourMap = data[1] ? static_cast<std::uint64_t>(ReadU16(data + 5)) * ((data[7] + 7u) / 8) : 0;
  const std::uint64_t pixels = static_cast<std::uint64_t>(ReadU16(data + 12)) * ReadU16(data + 14);
  std::uint64_t at = 18 + data[0] + colourMap, filled = 0;
  if (pixelBytes == 0) return Say(refusal, "its TGA header names no bits per pixel");
  while (filled < pixels) {
    if (at >= size) break;
    const std::uint8_t packet = data[at++];
    const std::uint64_t count = (packet & 0x7Fu) + 1;
    const std::uint64_t bytes = packet & 0x80 ? pixelBytes : count * pixelBytes;
    if (at + bytes > size) break;
    at += bytes;
    filled += count;
  }
  if (filled >= pixels) return true;
  char text[160];
  std::snprintf(text, sizeof text, "its run-length data ends after %llu of the %u x %u pixels its header declares",
                static_cast<unsigned long long>(filled), ReadU16(data + 12), ReadU16(data + 14));
  *refusal = text;
  return false;
}

}  // namespace image
}  // namespace platform
