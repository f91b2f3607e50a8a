// BMP files through SDL's own reader (OS/2 and Windows headers, rows either way up, 1 to
// 32 bits a pixel, bit fields, alpha in 32-bit pixels and v4/v5 masks), bit fields of
// masks it has no format for and of BI_ALPHABITFIELDS through our own, and the
// run-length ones through gfx_image_runs.cpp: SDL reads top-down runs upside down.
// The file must hold the rows its header declares before SDL makes room for them.
#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/gfx/gfx_image_decode.h"
#include "platform/gfx/gfx_internal.h"

namespace platform {
namespace image {

namespace {

constexpr std::uint32_t kBmpRgb = 0, kBmpRle8 = 1, kBmpRle4 = 2, kBmpBitFields = 3, kBmpAlphaBitFields = 6;

// The palette index of pixel x of a row of an indexed surface.
std::uint32_t IndexOf(const SDL_Surface* s, const std::uint8_t* row, std::uint32_t x) {
  switch (SDL_PIXELTYPE(s->format->format)) {
    case SDL_PIXELTYPE_INDEX1: return row[x / 8] >> (7 - x % 8) & 1;
    case SDL_PIXELTYPE_INDEX4: return row[x / 2] >> (x % 2 ? 0 : 4) & 15;
    default: return row[x];
  }
}

// A channel of `mask` in `value` widened (or narrowed) to 8 bits; `otherwise` without a mask.
// In 64 bits: a channel of more than 24 bits times 255 does not fit in 32.
std::uint32_t Channel(std::uint32_t value, std::uint32_t mask, std::uint32_t otherwise) {
  if (mask == 0) return otherwise;
  int shift = 0;
  while (!(mask >> shift & 1)) ++shift;
  const std::uint64_t top = mask >> shift, channel = (value & mask) >> shift;
  return static_cast<std::uint32_t>((channel * 255 + top / 2) / top);
}

// Bit fields SDL has no pixel format for (channels of 10 bits, say) and those of
// BI_ALPHABITFIELDS: each channel scaled from its mask's width. The masks follow the
// 40-byte header, or are the header's own.
GfxResult DecodeBitFields(const std::uint8_t* data, std::size_t size, std::int64_t height, std::uint32_t bits,
                          Target* t, ImageInfo* info) {
  const std::uint32_t headerSize = ReadU32(data + 14), compression = ReadU32(data + 30);
  const bool alphaMask = headerSize >= 56 || compression == kBmpAlphaBitFields;
  if (bits != 16 && bits != 32) {
    char text[100];
    std::snprintf(text, sizeof text, "its BMP bit fields of %u bits a pixel are a form this game does not read", bits);
    return Refuse(t, text);
  }
  if (size < (alphaMask ? 70u : 66u)) return Refuse(t, "its BMP header is cut short");
  const std::uint32_t red = ReadU32(data + 54), green = ReadU32(data + 58), blue = ReadU32(data + 62);
  const std::uint32_t alpha = alphaMask ? ReadU32(data + 66) : 0;
  const auto width = static_cast<std::uint32_t>(ReadU32(data + 18));
  const auto rows = static_cast<std::uint32_t>(height < 0 ? -height : height);
  const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4, dataAt = ReadU32(data + 10);
  info->width = width;
  info->height = rows;
  info->format = alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
  info->fileKind = ImageFileKind::Bmp;
  GfxResult result = MakeTexture(t, width, rows, info->format);
  if (Failed(result)) return result;
  const std::uint32_t columns = std::min(t->textureWidth, width);
  for (std::uint32_t y = 0; y < rows; ++y) {
    std::uint8_t* to = RowOf(t, y);
    if (!to) break;
    const std::uint8_t* from = data + dataAt + stride * (height < 0 ? y : rows - 1 - y);
    for (std::uint32_t x = 0; x < columns; ++x) {
      const std::uint32_t v = bits == 16 ? ReadU16(from + 2 * x) : ReadU32(from + 4 * x);
      const std::uint32_t colour = Channel(v, alpha, 255) << 24 | Channel(v, red, 0) << 16 | Channel(v, green, 0) << 8 |
                                   Channel(v, blue, 0);
      std::memcpy(to + 4 * x, &colour, 4);
    }
  }
  return kGfxOk;
}

// SDL keeps an error text per thread, made by any call that may fail, and frees it only on
// threads it made itself: a loader thread that read a BMP frees it once the read is done.
// The render thread keeps its SDL state, which records the GL context SDL made current there.
struct SdlThreadStateRelease {
  ~SdlThreadStateRelease() {
    if (!glgfx::IsRenderThread()) SDL_TLSCleanup();
  }
};

}  // namespace

GfxResult FindBmpPalette(const std::uint8_t* data, std::size_t size, BmpPalette* palette, Target* t) {
  const std::uint32_t headerSize = ReadU32(data + 14), dataAt = ReadU32(data + 10);
  const bool os2 = headerSize == 12;  // three bytes an entry, as many as the bits name
  const std::uint32_t bits = ReadU16(data + (os2 ? 24 : 28)), all = 1u << std::min(bits, 8u);
  const std::uint32_t counted = os2 ? 0 : ReadU32(data + 46);
  palette->at = 14 + static_cast<std::size_t>(headerSize);
  palette->entryBytes = os2 ? 3 : 4;
  palette->implied = counted == 0 || counted > all ? all : counted;
  const std::size_t end = std::min<std::size_t>(dataAt, size);
  const std::size_t room = end > palette->at ? (end - palette->at) / palette->entryBytes : 0;
  palette->stored = static_cast<std::uint32_t>(std::min<std::size_t>(palette->implied, room));
  if (palette->stored > 0) return kGfxOk;
  char text[160];
  std::snprintf(text, sizeof text, "its header implies a palette of %u colours, and none is stored before its pixels",
                palette->implied);
  return Refuse(t, text);
}

GfxResult DecodeBmp(const std::uint8_t* data, std::size_t size, Target* t, ImageInfo* info) {
  if (size < 26 || ReadU32(data + 14) > size - 14) return Refuse(t, "its BMP header is cut short");
  const std::uint32_t headerSize = ReadU32(data + 14);
  if (headerSize < 12) return Refuse(t, "its BMP header is damaged");
  const bool os2 = headerSize == 12;  // 16-bit sizes, no compression
  if (!os2 && headerSize < 40) {
    char text[100];
    std::snprintf(text, sizeof text, "its BMP header of %u bytes is one this game does not read", headerSize);
    return Refuse(t, text);
  }
  const std::int64_t width = os2 ? ReadU16(data + 18) : static_cast<std::int32_t>(ReadU32(data + 18));
  const std::int64_t height = os2 ? ReadU16(data + 20) : static_cast<std::int32_t>(ReadU32(data + 22));
  const std::uint32_t bits = ReadU16(data + (os2 ? 24 : 28));
  const std::uint32_t compression = os2 ? kBmpRgb : ReadU32(data + 30);
  if (compression == kBmpRle8 || compression == kBmpRle4) return DecodeBmpRuns(data, size, t, info);
  if (compression != kBmpRgb && compression != kBmpBitFields && compression != kBmpAlphaBitFields)
    return Refuse(t, "its BMP compression is one this game does not read");
  const std::uint64_t w = width > 0 ? width : 0, h = height < 0 ? -height : height;
  if (!Plausible(w, h, size, kMaxImagePixels)) return Refuse(t, SizeRefusal(w, h, size));
  // Every row is stored, each padded to whole 32-bit words.
  const std::uint64_t dataAt = ReadU32(data + 10), stride = (w * bits + 31) / 32 * 4;
  if (dataAt >= size) return Refuse(t, "its pixel data lies outside the file");
  if (dataAt + stride * h > size) {
    char text[200];
    std::snprintf(text, sizeof text, "its pixel data ends after %llu of the %llu rows of the %llu x %llu pixels its header declares",
                  static_cast<unsigned long long>((size - dataAt) / stride), static_cast<unsigned long long>(h),
                  static_cast<unsigned long long>(w), static_cast<unsigned long long>(h));
    return Refuse(t, text);
  }
  if (!Plausible(w, h, size, 8)) return Refuse(t, SizeRefusal(w, h, size));  // no bits a pixel
  // Masks that follow the 40-byte header must come before the pixels, or they are made of
  // the pixels' bytes.
  if (compression != kBmpRgb && headerSize == 40 && dataAt < (compression == kBmpAlphaBitFields ? 70u : 66u))
    return Refuse(t, "its header names bit masks, and none is stored before its pixels");
  // SDL's reader takes the masks of BI_ALPHABITFIELDS for fixed ones.
  if (compression == kBmpAlphaBitFields) return DecodeBitFields(data, size, height, bits, t, info);
  if (size > INT_MAX) return Refuse(t, "its file is larger than 2 GiB");
  BmpPalette palette;
  if (bits >= 1 && bits <= 8 && compression == kBmpRgb) {
    const GfxResult found = FindBmpPalette(data, size, &palette, t);
    if (Failed(found)) return found;
  }

  const SdlThreadStateRelease release;  // after the surface is freed: declared before it
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
      SDL_LoadBMP_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1), SDL_FreeSurface);
  if (!surface && compression != kBmpRgb && !os2 && size >= 70 && SDL_MasksToPixelFormatEnum(
      static_cast<int>(bits), ReadU32(data + 54), ReadU32(data + 58), ReadU32(data + 62),
      headerSize >= 56 ? ReadU32(data + 66) : 0) == SDL_PIXELFORMAT_UNKNOWN)
    return DecodeBitFields(data, size, height, bits, t, info);
  if (!surface) return Refuse(t, std::string("its BMP data cannot be read (") + SDL_GetError() + ")");
  SDL_Surface* s = surface.get();
  const bool indexed = SDL_ISPIXELFORMAT_INDEXED(s->format->format);
  info->width = static_cast<std::uint32_t>(s->w);
  info->height = static_cast<std::uint32_t>(s->h);
  info->format = !indexed && s->format->Amask ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
  info->fileKind = ImageFileKind::Bmp;
  GfxResult result = MakeTexture(t, info->width, info->height, info->format);
  if (Failed(result)) return result;
  const std::uint32_t columns = std::min(t->textureWidth, info->width);
  for (std::uint32_t y = 0; y < info->height; ++y) {
    std::uint8_t* to = RowOf(t, y);
    if (!to) break;
    const auto* from = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::size_t>(s->pitch) * y;
    if (indexed) {
      // SDL reads as many entries as the header implies, those past a short palette out
      // of the pixels: a pixel may name only those stored.
      const SDL_Palette* colours = s->format->palette;
      const std::uint32_t known = std::min(palette.stored, colours ? static_cast<std::uint32_t>(colours->ncolors) : 0u);
      for (std::uint32_t x = 0; x < columns; ++x) {
        const std::uint32_t index = IndexOf(s, from, x);
        if (index >= known) return Refuse(t, "a pixel of it names a colour its palette does not hold");
        const SDL_Color c = colours->colors[index];
        const std::uint32_t colour = 0xFF000000u | static_cast<std::uint32_t>(c.r) << 16 | c.g << 8 | c.b;
        std::memcpy(to + 4 * x, &colour, 4);
      }
    } else if (SDL_ConvertPixels(static_cast<int>(columns), 1, s->format->format, from, s->pitch,
                                 SDL_PIXELFORMAT_ARGB8888, to, t->locked.pitch) != 0) {
      return Refuse(t, std::string("its BMP pixels cannot be converted (") + SDL_GetError() + ")");
    }
  }
  return kGfxOk;
}

}  // namespace image
}  // namespace platform
