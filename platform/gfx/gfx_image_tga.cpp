// TGA files of every kind common writers make: colour-mapped, true colour and grey (with
// or without alpha), plain or run-length, 15, 16, 24 and 32 bits a pixel and colour map
// entry, in any of the four origins. Read by our own code since stb_image drops the alpha
// bit of 16-bit pixels, looks colour maps up without their first index and ignores the
// right-to-left bit.
// The pixels go straight into the texture, and only once the data is known to fill it.
#include <cstdio>
#include <cstring>

#include "platform/gfx/gfx_image_decode.h"

namespace platform {
namespace image {

namespace {

struct TgaHeader {
  std::uint32_t idLength, mapType, type, mapFirst, mapLength, mapBits, width, height, bits, descriptor;
};

TgaHeader ReadHeader(const std::uint8_t* d) {
  return {d[0], d[1], d[2], ReadU16(d + 3), ReadU16(d + 5), d[7], ReadU16(d + 12), ReadU16(d + 14), d[16], d[17]};
}

std::uint32_t BytesOf(std::uint32_t bits) { return (bits + 7) / 8; }

// A stored pixel or colour map entry as 0xAARRGGBB. A 16-bit value carries its alpha in
// the top bit when the header gives it an attribute bit; 15-bit ones never do. A 16-bit
// grey pixel is its grey, then its alpha.
std::uint32_t Colour(const std::uint8_t* p, std::uint32_t bits, bool alphaBit, bool grey) {
  if (grey) return (bits == 16 ? static_cast<std::uint32_t>(p[1]) << 24 : 0xFF000000u) | p[0] * 0x010101u;
  switch (bits) {
    case 15:
    case 16: {
      const std::uint32_t v = ReadU16(p);
      const std::uint32_t r = v >> 10 & 31, g = v >> 5 & 31, b = v & 31;
      const std::uint32_t a = !alphaBit || (v & 0x8000) ? 0xFFu : 0u;
      return a << 24 | (r << 3 | r >> 2) << 16 | (g << 3 | g >> 2) << 8 | (b << 3 | b >> 2);
    }
    case 24: return 0xFF000000u | static_cast<std::uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
    default: return ReadU32(p);  // blue, green, red, alpha
  }
}

// Walks the pixel data, plain or in run-length packets, handing each stored value to
// `put` in file order; false (with the count read) when the data ends before the picture
// is filled.
template <class Put>
bool Walk(const std::uint8_t* data, std::size_t size, std::size_t at, bool runs, std::uint32_t valueBytes,
          std::uint64_t pixels, std::uint64_t* filled, Put&& put) {
  std::uint64_t n = 0;
  if (!runs) {
    if (at + pixels * valueBytes > size) {
      *filled = (size - std::min<std::size_t>(at, size)) / valueBytes;
      return false;
    }
    for (; n < pixels; ++n) put(n, data + at + n * valueBytes);
    *filled = n;
    return true;
  }
  while (n < pixels && at < size) {
    const std::uint8_t packet = data[at++];
    const std::uint64_t count = std::min<std::uint64_t>((packet & 0x7Fu) + 1, pixels - n);
    const std::uint64_t bytes = packet & 0x80 ? valueBytes : ((packet & 0x7Fu) + 1) * valueBytes;
    if (at + bytes > size) break;
    for (std::uint64_t i = 0; i < count; ++i, ++n) put(n, data + at + (packet & 0x80 ? 0 : i * valueBytes));
    at += bytes;
  }
  *filled = n;
  return n >= pixels;
}

}  // namespace

GfxResult DecodeTga(const std::uint8_t* data, std::size_t size, Target* t, ImageInfo* info) {
  if (size < 18) return Refuse(t, "its bytes are no image this game reads");
  const TgaHeader h = ReadHeader(data);
  const bool runs = h.type >= 9 && h.type <= 11;
  const std::uint32_t kind = runs ? h.type - 8 : h.type;  // 1 colour-mapped, 2 true colour, 3 grey
  const bool formOk = h.mapType <= 1 && (kind != 1 || h.mapType == 1) &&
                      ((kind == 1 && h.bits == 8 && (h.mapBits == 15 || h.mapBits == 16 || h.mapBits == 24 || h.mapBits == 32)) ||
                       (kind == 2 && (h.bits == 15 || h.bits == 16 || h.bits == 24 || h.bits == 32)) ||
                       (kind == 3 && (h.bits == 8 || h.bits == 16)));
  if (kind < 1 || kind > 3 || !formOk) {
    // Not a TGA this game reads; say which only when the header looks like one (an icon
    // file, say, would be named a TGA).
    const bool pixelBits = h.bits == 8 || h.bits == 15 || h.bits == 16 || h.bits == 24 || h.bits == 32;
    if (kind < 1 || kind > 3 || h.mapType > 1 || !pixelBits || h.width == 0 || h.height == 0)
      return Refuse(t, "its bytes are no image this game reads");
    char text[160];
    std::snprintf(text, sizeof text, "its TGA form (type %u, %u bits a pixel, colour map of %u bits) is one this game does not read",
                  h.type, h.bits, h.mapType ? h.mapBits : 0);
    return Refuse(t, text);
  }
  // The walk below finds out whether the data holds every pixel (run-length packets give
  // at most 128 a byte) before anything is allocated.
  if (!Plausible(h.width, h.height, size, kMaxImagePixels)) return Refuse(t, SizeRefusal(h.width, h.height, size));
  const std::size_t mapAt = 18 + h.idLength;
  const std::uint32_t mapBytes = h.mapType ? BytesOf(h.mapBits) : 0;
  const std::size_t dataAt = mapAt + static_cast<std::size_t>(h.mapLength) * mapBytes * (h.mapType ? 1 : 0);
  if (dataAt > size) return Refuse(t, "its colour map lies outside the file");
  // The top bits of a 16-bit colour are alpha when the header names an attribute bit;
  // 32-bit values and 16-bit grey ones always carry alpha.
  const bool attribute = (h.descriptor & 15) != 0, grey = kind == 3;
  const std::uint32_t colourBits = kind == 1 ? h.mapBits : h.bits;
  const bool alpha = colourBits == 32 || (colourBits == 16 && (attribute || grey));
  const std::uint32_t valueBytes = BytesOf(h.bits);
  const std::uint64_t pixels = static_cast<std::uint64_t>(h.width) * h.height;

  // First make sure the data fills the picture, and that every index names an entry.
  std::uint64_t filled = 0;
  bool indexOutside = false;
  const bool whole = Walk(data, size, dataAt, runs, valueBytes, pixels, &filled, [&](std::uint64_t, const std::uint8_t* p) {
    if (kind == 1 && (p[0] < h.mapFirst || p[0] - h.mapFirst >= h.mapLength)) indexOutside = true;
  });
  if (!whole) {
    char text[160];
    std::snprintf(text, sizeof text, "its %sdata ends after %llu of the %u x %u pixels its header declares",
                  runs ? "run-length " : "pixel ", static_cast<unsigned long long>(filled), h.width, h.height);
    return Refuse(t, text);
  }
  if (indexOutside) return Refuse(t, "a pixel of it names a colour its colour map does not hold");

  info->width = h.width;
  info->height = h.height;
  info->format = alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
  info->fileKind = ImageFileKind::Tga;
  GfxResult result = MakeTexture(t, h.width, h.height, info->format);
  if (Failed(result)) return result;
  const bool topDown = (h.descriptor & 0x20) != 0, rightToLeft = (h.descriptor & 0x10) != 0;
  const std::uint8_t* map = data + mapAt;
  Walk(data, size, dataAt, runs, valueBytes, pixels, &filled, [&](std::uint64_t n, const std::uint8_t* p) {
    const std::uint32_t fileX = static_cast<std::uint32_t>(n % h.width), fileY = static_cast<std::uint32_t>(n / h.width);
    const std::uint32_t x = rightToLeft ? h.width - 1 - fileX : fileX, y = topDown ? fileY : h.height - 1 - fileY;
    if (x >= t->textureWidth) return;
    std::uint8_t* row = RowOf(t, y);
    if (!row) return;
    const std::uint32_t colour = kind == 1 ? Colour(map + (p[0] - h.mapFirst) * mapBytes, h.mapBits, attribute, false)
                                           : Colour(p, h.bits, attribute, grey);
    std::memcpy(row + 4 * x, &colour, 4);
  });
  return kGfxOk;
}

}  // namespace image
}  // namespace platform
