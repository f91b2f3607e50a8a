// Between the image readers of platform/gfx: the texture a decoded image goes into, the
// size checks every reader makes, the refusal text, and the readers of their own files.
// Only platform/gfx includes this header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gfx/gfx_image.h"

namespace platform {
namespace image {

// Larger images are refused before anything is allocated for them.
constexpr std::uint32_t kMaxImageSide = 16384;
constexpr std::uint64_t kMaxImagePixels = 1u << 25;  // 128 MiB of 32-bit pixels

// Whether a file of `size` bytes can hold the image the header declares: no more than
// the cap of pixels, and at least the bytes its encoding needs at its densest
// (`pixelsPerByte` pixels for each byte of the file).
bool Plausible(std::uint64_t width, std::uint64_t height, std::size_t size, std::uint64_t pixelsPerByte);
// The refusal of a size that fails Plausible.
std::string SizeRefusal(std::uint64_t width, std::uint64_t height, std::size_t size);

inline std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
inline std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// A decoded image waiting for its texture, and why it was refused when it was.
struct Target {
  Device* device = nullptr;
  std::uint32_t width = 0, height = 0;  // requested, or the defaults
  Pool pool = D3DPOOL_MANAGED;
  std::uint32_t usage = 0;
  Texture* texture = nullptr;
  LockedRect locked;
  std::uint32_t textureWidth = 0, textureHeight = 0;
  std::string refusal;
};

// Notes why the bytes are refused (a phrase that follows "is not shown: ").
GfxResult Refuse(Target* t, std::string why);
// Makes and locks the texture for an image of the size given, as requested in `t`.
GfxResult MakeTexture(Target* t, std::uint32_t imageWidth, std::uint32_t imageHeight, Format format);
// The destination of image row y, or null when the texture is smaller than the image.
std::uint8_t* RowOf(Target* t, std::uint32_t y);

GfxResult DecodeJpeg(const std::uint8_t* data, std::size_t size, Target* t, ImageInfo* info);

// The palette of an indexed BMP: where it starts, the bytes of an entry, the colours its
// header implies (its count of colours, or all its bits can name) and how many of those
// lie between its header and its pixels.
struct BmpPalette {
  std::size_t at = 0;
  std::uint32_t entryBytes = 4, implied = 0, stored = 0;
};
// Finds the palette of the BMP, whose header is whole; refuses one that stores none, whose
// pixels would show colours taken from their own bytes.
GfxResult FindBmpPalette(const std::uint8_t* data, std::size_t size, BmpPalette* palette, Target* t);

// BMP files; those of BI_RLE8 or BI_RLE4 through DecodeBmpRuns, refused with the reason
// when their runs are damaged.
GfxResult DecodeBmp(const std::uint8_t* data, std::size_t size, Target* t, ImageInfo* info);
GfxResult DecodeBmpRuns(const std::uint8_t* data, std::size_t size, Target* t, ImageInfo* info);
// TGA files, the run-length ones refused when their packets do not fill the picture.
GfxResult DecodeTga(const std::uint8_t* data, std::size_t size, Target* t, ImageInfo* info);

}  // namespace image
}  // namespace platform
