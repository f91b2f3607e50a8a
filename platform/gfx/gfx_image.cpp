// Textures from image file bytes: PNG through libspng, BMP in gfx_image_bmp.cpp, TGA in
// gfx_image_tga.cpp, JPEG in gfx_image_jpeg.cpp, DDS through our own reader; PNG writing
// for screenshots.
// Sections: helpers, decoders, DDS, block decoding, texture creation, PNG writing.
#include <spng.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/gfx_image_decode.h"

namespace platform {

namespace image {

// Tests the sides before multiplying them, so the product is formed only from sides within the
// limit. pixelsPerByte is the most pixels one byte of the file may stand for: DecodeBmp passes 8,
// one bit a pixel, so a 100-byte file may declare at most 800 pixels. Passing kMaxImagePixels
// leaves only the limits on sides and total in force for a file that is not empty.
bool Plausible(std::uint64_t width, std::uint64_t height, std::size_t size, std::uint64_t pixelsPerByte) {
  if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) return false;
  const std::uint64_t pixels = width * height;
  return pixels <= kMaxImagePixels && pixels <= static_cast<std::uint64_t>(size) * pixelsPerByte;
}

// Repeats the tests of Plausible in the same order to find which one failed. The last branch takes
// whatever is left, so call this only for a size already turned down; DecodePng also comes here
// when its own test against the compressed bytes fails.
std::string SizeRefusal(std::uint64_t width, std::uint64_t height, std::size_t size) {
  char text[200];
  const auto w = static_cast<unsigned long long>(width), h = static_cast<unsigned long long>(height);
  if (width == 0 || height == 0)
    std::snprintf(text, sizeof text, "its size, %llu x %llu, holds no pixel", w, h);
  else if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels)
    std::snprintf(text, sizeof text, "its size, %llu x %llu, is more than the %u pixels a side and %llu in all read here",
                  w, h, kMaxImageSide, static_cast<unsigned long long>(kMaxImagePixels));
  else
    std::snprintf(text, sizeof text, "its size, %llu x %llu, is more than its %zu bytes can hold", w, h, size);
  return text;
}

// Stores the reason and returns the matching code, so a decoder can leave with one return
// statement. CreateTextureFromFileInMemory later copies the text to its caller.
GfxResult Refuse(Target* t, std::string why) {
  t->refusal = std::move(why);
  return kGfxInvalidData;
}

namespace {

// 0 and 1 give 1, 600 gives 1024, and 1024 stays. The bound at 2^30 ends the loop for a huge v,
// where p would otherwise be shifted out to 0 and never reach it; the result is then smaller than
// v.
std::uint32_t NextPow2(std::uint32_t v) {
  std::uint32_t p = 1;
  while (p < v && p < (1u << 30)) p <<= 1;
  return p;
}

}  // namespace

// Settles the texture's size from the request, the image and the device, then creates the texture
// and leaves it locked for the decoder to fill. CreateTextureFromFileInMemory unlocks it
// afterwards, whether or not the decoder succeeds.
GfxResult MakeTexture(Target* t, std::uint32_t imageWidth, std::uint32_t imageHeight, Format format) {
  DeviceCaps caps;
  t->device->GetDeviceCaps(&caps);
  std::uint32_t w = t->width, h = t->height;
  // A device without free texture sizes gets powers of 2 for each request, a size given outright
  // included.
  bool pow2 = !caps.nonPow2Textures;
  if (w == kDefaultSizeNonPow2 || w == 0) w = imageWidth;
  else if (w == kDefaultSize) w = imageWidth, pow2 = true;
  if (h == kDefaultSizeNonPow2 || h == 0) h = imageHeight;
  else if (h == kDefaultSize) h = imageHeight, pow2 = true;
  // Both sides are rounded even if only one asked for it: a 600 x 300 image gets a 1024 x 512
  // texture. The image is not scaled; it fills the top-left corner.
  if (pow2) {
    w = NextPow2(w);
    h = NextPow2(h);
  }
  GfxResult result = t->device->CreateTexture(w, h, 1, t->usage, format, t->pool, &t->texture);
  if (Failed(result)) {
    char text[120];
    std::snprintf(text, sizeof text, "no texture of %u x %u could be made (0x%x)", w, h, result);
    t->refusal = text;
    return result;
  }
  result = t->texture->LockRect(0, &t->locked, 0);
  if (Failed(result)) {
    // A texture left in the Target would be unlocked and released by
    // CreateTextureFromFileInMemory, so this one, which never got its lock, is released and
    // cleared here.
    t->texture->Release();
    t->texture = nullptr;
    t->refusal = "its texture could not be locked";
    return result;
  }
  // The size really made, which may be larger or smaller than the image; the decoders clip their
  // copying to it.
  t->textureWidth = w;
  t->textureHeight = h;
  return kGfxOk;
}

// The address of row y in the locked texture, or null past its last row. The rows are counted for
// four-byte pixels, so DecodeDds, whose formats vary, works out its own addresses. The pitch is
// the device's and may exceed the width times 4.
std::uint8_t* RowOf(Target* t, std::uint32_t y) {
  if (y >= FormatRows(D3DFMT_A8R8G8B8, t->textureHeight)) return nullptr;
  return static_cast<std::uint8_t*>(t->locked.bits) + static_cast<size_t>(t->locked.pitch) * y;
}

namespace {

// Whole little-endian pixels, red and blue exchanged: a form the compiler vectorises,
// where swapping single bytes costs several instructions a pixel.
void SwizzleRgbaToBgra(std::uint8_t* row, std::uint32_t pixels) {
  for (std::uint32_t i = 0; i < pixels; ++i, row += 4) {
    std::uint32_t p;
    // Copied through memcpy because row is a plain byte pointer, with no promise of 4-byte
    // alignment.
    std::memcpy(&p, row, 4);
    // The bytes 11 22 33 44 (R G B A) load as 0x44332211. The first mask keeps 0x44002200, 0x33
    // drops to the bottom and 0x11 rises to bits 16 to 23, giving 0x44112233, stored as 33 22 11
    // 44.
    p = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
    std::memcpy(row, &p, 4);
  }
}

}  // namespace

}  // namespace image

namespace {

using namespace image;

// --- Decoders -------------------------------------------------------------------------------------

// The library's words after `what`; a file that ends early says so, whatever the step.
GfxResult PngFailed(Target* t, const char* what, int error) {
  // Tested before the library's text is used, so a truncated file gets the same words from each
  // step that calls this.
  if (error == SPNG_IO_EOF) return Refuse(t, "its PNG file ends before its picture does");
  return Refuse(t, std::string(what) + " (" + spng_strerror(error) + ")");
}

// Checks the header and the declared size before making a texture, then takes one of two ways:
// rows decoded straight into the texture when they fit it, or the whole picture decoded to a
// buffer and cropped. A failure after MakeTexture just returns, since the caller disposes of the
// texture.
GfxResult DecodePng(const std::uint8_t* data, std::size_t size, Target* t, ImageInfo* info) {
  std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(0), spng_ctx_free);
  // No reason is stored here, so the caller falls back on its general phrase.
  if (!ctx) return kGfxOutOfMemory;
  // Caps a single chunk, and the chunk data the library keeps, at 64 MiB each, whatever lengths
  // the file declares.
  spng_set_chunk_limits(ctx.get(), 64u << 20, 64u << 20);
  int error = spng_set_png_buffer(ctx.get(), data, size);
  if (error != 0) return PngFailed(t, "its PNG data cannot be read", error);
  spng_ihdr ihdr;
  error = spng_get_ihdr(ctx.get(), &ihdr);
  if (error != 0) return PngFailed(t, "its PNG header is damaged", error);
  // Deflate packs at most about 1032 bytes into one: the file must hold at least that
  // share of the filtered rows it declares.
  std::uint32_t channels = 1;
  // Greyscale and palette images stay at one channel, a palette index counting as one sample.
  switch (ihdr.color_type) {
    case SPNG_COLOR_TYPE_TRUECOLOR: channels = 3; break;
    case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA: channels = 2; break;
    case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA: channels = 4; break;
    default: break;
  }
  // Each row is one filter byte plus its samples rounded up to whole bytes. 100 x 100 RGBA at 8
  // bits makes 100 * 401 = 40100 bytes, so the file must have at least 39. The product could wrap
  // for enormous sides, but Plausible is evaluated first and turns those down.
  const std::uint64_t rawBytes =
      static_cast<std::uint64_t>(ihdr.height) * (1 + (static_cast<std::uint64_t>(ihdr.width) * channels * ihdr.bit_depth + 7) / 8);
  if (!Plausible(ihdr.width, ihdr.height, size, kMaxImagePixels) || rawBytes > static_cast<std::uint64_t>(size) * 1032)
    return Refuse(t, SizeRefusal(ihdr.width, ihdr.height, size));
  spng_trns trns;
  error = spng_get_trns(ctx.get(), &trns);
  // SPNG_ECHUNKAVAIL only means that the file has no tRNS chunk. The value of error is used again
  // just below, where 0 means that transparency was found, so nothing may overwrite it in between.
  if (error != 0 && error != SPNG_ECHUNKAVAIL) return PngFailed(t, "its PNG data is damaged", error);
  const bool alpha = ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ||
                     ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA || error == 0;
  info->width = ihdr.width;
  info->height = ihdr.height;
  info->format = alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
  info->fileKind = ImageFileKind::Png;
  // Asked for before MakeTexture, so a header the library rejects here costs no texture.
  size_t imageSize = 0;
  error = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &imageSize);
  if (error != 0) return PngFailed(t, "its PNG header is damaged", error);
  GfxResult result = MakeTexture(t, info->width, info->height, info->format);
  if (Failed(result)) return result;
  size_t rowBytes = static_cast<size_t>(ihdr.width) * 4;
  // The library writes a full row of rowBytes each time, so a narrower texture would be overrun.
  // The height test guarantees that RowOf returns no null in the loop below.
  bool fits = t->textureWidth == ihdr.width && t->textureHeight >= ihdr.height;
  // Interlaced rows arrive in several partial passes, so such a picture needs the buffer below.
  if (ihdr.interlace_method == 0 && fits) {
    // Row by row into the texture, each row swizzled while it is still in the cache.
    error = spng_decode_image(ctx.get(), nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
    if (error != 0) return PngFailed(t, "its PNG data is damaged", error);
    for (std::uint32_t y = 0; y < ihdr.height; ++y) {
      std::uint8_t* row = RowOf(t, y);
      error = spng_decode_row(ctx.get(), row, rowBytes);
      // The library reports the final row with SPNG_EOI instead of 0. The same code on an earlier
      // row means the picture ended too soon and counts as damage.
      if (error != 0 && !(error == SPNG_EOI && y + 1 == ihdr.height)) return PngFailed(t, "its PNG data is damaged", error);
      SwizzleRgbaToBgra(row, ihdr.width);
    }
    return kGfxOk;
  }
  std::vector<std::uint8_t> whole(imageSize);
  error = spng_decode_image(ctx.get(), whole.data(), whole.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
  if (error != 0) return PngFailed(t, "its PNG data is damaged", error);
  // Only the part common to image and texture is copied. A 600 x 300 image in a 1024 x 512 texture
  // writes 600 columns of 300 rows, and nothing here writes the rest.
  std::uint32_t rows = std::min(t->textureHeight, ihdr.height);
  std::uint32_t columns = std::min(t->textureWidth, ihdr.width);
  for (std::uint32_t y = 0; y < rows; ++y) {
    std::uint8_t* row = RowOf(t, y);
    std::memcpy(row, &whole[y * rowBytes], static_cast<size_t>(columns) * 4);
    SwizzleRgbaToBgra(row, columns);
  }
  return kGfxOk;
}

// --- DDS --------------------------------------------------------------------------------------------

constexpr std::uint32_t kDdsHeaderSize = 124;
constexpr std::uint32_t kDdpfAlphaPixels = 0x1, kDdpfAlpha = 0x2, kDdpfFourCc = 0x4, kDdpfRgb = 0x40,
                        kDdpfLuminance = 0x20000, kDdpfBumpDuDv = 0x80000;

// The pixel size in bits and the bit mask of each channel. The order of the members matters:
// DecodeDds fills them in sequence from consecutive header fields.
struct Masks {
  std::uint32_t bits, r, g, b, a;
};

// Maps the header's pixel format to one the device knows, or D3DFMT_UNKNOWN. The flags are tried
// in a fixed order, four-character code first, and the masks must match exactly, because DecodeDds
// copies pixels without converting them.
Format DdsFormat(std::uint32_t flags, std::uint32_t fourCc, const Masks& m) {
  if (flags & kDdpfFourCc) {
    // The D3DFMT values of the DXT formats are their four-character codes, so the field can be
    // returned as it is.
    if (fourCc == D3DFMT_DXT1 || fourCc == D3DFMT_DXT3 || fourCc == D3DFMT_DXT5) return fourCc;
    // This format has no letters: the field holds the D3DFMT number itself.
    if (fourCc == D3DFMT_A16B16G16R16) return fourCc;
    return D3DFMT_UNKNOWN;
  }
  if (flags & kDdpfBumpDuDv) {
    if (m.bits == 16 && m.r == 0xFF && m.g == 0xFF00) return D3DFMT_V8U8;
    if (m.bits == 32 && m.r == 0xFFFF && m.g == 0xFFFF0000) return D3DFMT_V16U16;
    return D3DFMT_UNKNOWN;
  }
  bool alpha = (flags & kDdpfAlphaPixels) != 0;
  if (flags & kDdpfRgb) {
    // Without the alpha flag, or with another alpha mask, the fourth byte is ignored and the
    // pixels count as opaque.
    if (m.bits == 32 && m.r == 0xFF0000 && m.g == 0xFF00 && m.b == 0xFF)
      return alpha && m.a == 0xFF000000 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    if (m.bits == 24 && m.r == 0xFF0000 && m.g == 0xFF00 && m.b == 0xFF) return D3DFMT_R8G8B8;
    if (m.bits == 16 && m.r == 0xF800 && m.g == 0x7E0 && m.b == 0x1F) return D3DFMT_R5G6B5;
    if (m.bits == 16 && m.r == 0x7C00 && m.g == 0x3E0 && m.b == 0x1F)
      return alpha && m.a == 0x8000 ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5;
    if (m.bits == 16 && m.r == 0xF00 && m.g == 0xF0 && m.b == 0xF && m.a == 0xF000) return D3DFMT_A4R4G4B4;
    return D3DFMT_UNKNOWN;
  }
  if (flags & kDdpfLuminance) {
    if (m.bits == 8 && !alpha) return D3DFMT_L8;
    if (m.bits == 16 && !alpha) return D3DFMT_L16;
    return D3DFMT_UNKNOWN;
  }
  if ((flags & kDdpfAlpha) && m.bits == 8) return D3DFMT_A8;
  return D3DFMT_UNKNOWN;
}

// Multiplied in 64 bits, so that a large level cannot wrap and appear to fit in the file.
std::uint64_t LevelBytes(Format format, std::uint32_t width, std::uint32_t height) {
  return static_cast<std::uint64_t>(FormatPitch(format, width)) * FormatRows(format, height);
}

// Validates the header against the bytes present, then copies the first level as stored. The
// offsets from h are counted after the four-byte "DDS " mark. Later levels must be present but are
// not copied.
GfxResult DecodeDds(const std::uint8_t* data, std::size_t size, Target* t, ImageInfo* info) {
  if (size < 4 + kDdsHeaderSize) return Refuse(t, "its DDS header is cut short");
  const std::uint8_t* h = data + 4;
  // The header carries two sizes of its own: 124 for the whole, and 32 for the pixel format block
  // that starts at offset 72.
  if (ReadU32(h) != kDdsHeaderSize || ReadU32(h + 72) != 32) return Refuse(t, "its DDS header is damaged");
  std::uint32_t height = ReadU32(h + 8), width = ReadU32(h + 12);
  std::uint32_t mipCount = ReadU32(h + 24);
  std::uint32_t pfFlags = ReadU32(h + 76), fourCc = ReadU32(h + 80);
  Masks masks = {ReadU32(h + 84), ReadU32(h + 88), ReadU32(h + 92), ReadU32(h + 96), ReadU32(h + 100)};
  std::uint32_t caps2 = ReadU32(h + 108);
  // Only the sides are tested here; the total is bounded further down, where the levels must fit
  // in the file.
  if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide)
    return Refuse(t, SizeRefusal(width, height, size));
  if (caps2 & (0x200 | 0x200000)) return Refuse(t, "it is a cube map or a volume, which are not read here");
  Format format = DdsFormat(pfFlags, fourCc, masks);
  if (format == D3DFMT_UNKNOWN) return Refuse(t, "its DDS pixel format is one this game does not read");
  // The header must match the bytes: every level it announces has to be there.
  std::uint32_t maxLevels = 1;
  // Counts the halvings of the longer side down to 1: 256 x 64 takes eight, so it may have nine
  // levels. This limit also keeps the shifts by level below 32 bits.
  for (std::uint32_t s = std::max(width, height); s > 1; s >>= 1) ++maxLevels;
  if (mipCount == 0) mipCount = 1;
  if (mipCount > maxLevels) return Refuse(t, "its DDS header announces more levels than its size has");
  std::uint64_t needed = 0;
  // The shorter side stays at 1 once it runs out: level 7 of 256 x 64 is 2 x 1, not 2 x 0.
  for (std::uint32_t level = 0; level < mipCount; ++level)
    needed += LevelBytes(format, std::max(1u, width >> level), std::max(1u, height >> level));
  // Cannot go below zero, since the first test of this function required the complete header.
  std::uint64_t available = size - 4 - kDdsHeaderSize;
  if (needed > available) return Refuse(t, "its pixel data ends before the levels its header announces");

  info->width = width;
  info->height = height;
  info->format = format;
  info->fileKind = ImageFileKind::Dds;
  // The file's own level count, though MakeTexture makes a texture of one level.
  info->mipLevels = mipCount;
  GfxResult result = MakeTexture(t, width, height, format);
  if (Failed(result)) return result;
  const std::uint8_t* pixels = data + 4 + kDdsHeaderSize;
  std::uint32_t pitch = FormatPitch(format, width);
  // Counted by FormatRows on both sides, in the rows the format is stored in, not necessarily rows
  // of pixels. File and texture each advance by their own pitch, and only the smaller width is
  // copied.
  std::uint32_t rows = std::min(FormatRows(format, t->textureHeight), FormatRows(format, height));
  std::uint32_t rowBytes = std::min(pitch, FormatPitch(format, t->textureWidth));
  for (std::uint32_t y = 0; y < rows; ++y)
    std::memcpy(static_cast<std::uint8_t*>(t->locked.bits) + static_cast<size_t>(t->locked.pitch) * y,
                pixels + static_cast<size_t>(pitch) * y, rowBytes);
  return kGfxOk;
}

// --- Block decoding -----------------------------------------------------------------------------------

std::uint32_t Expand565(std::uint16_t c) {
  std::uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
  // The top bits are repeated at the bottom so that the full range is reached: 31 becomes 248 | 7
  // = 255, 16 becomes 128 | 4 = 132, and 0 stays 0.
  r = (r << 3) | (r >> 2);
  g = (g << 2) | (g >> 4);
  b = (b << 3) | (b >> 2);
  return 0xFF000000u | r << 16 | g << 8 | b;
}

// Blends red, green and blue separately, rounding down, and always returns an opaque colour. wa
// and wb must add up to total, or a channel could spill into the next. 255 and 0 with weights 2, 1
// of 3 give 170.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int wa, int wb, int total) {
  std::uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    out |= static_cast<std::uint32_t>((ca * wa + cb * wb) / total) << shift;
  }
  return out;
}

// Decodes the 8-byte colour part shared by the DXT formats: two 565 colours, then 16 two-bit
// palette indices.
void ColorBlock(const std::uint8_t* block, bool allowTransparent, std::uint32_t out[16]) {
  std::uint16_t c0 = static_cast<std::uint16_t>(block[0] | block[1] << 8);
  std::uint16_t c1 = static_cast<std::uint16_t>(block[2] | block[3] << 8);
  std::uint32_t palette[4];
  palette[0] = Expand565(c0);
  palette[1] = Expand565(c1);
  // The order of the two stored colours selects the mode: the first one larger means four opaque
  // colours, otherwise three and a transparent one. DXT3 and DXT5 carry alpha separately and use
  // four colours in either order, hence allowTransparent.
  if (c0 > c1 || !allowTransparent) {
    palette[2] = Mix(palette[0], palette[1], 2, 1, 3);
    palette[3] = Mix(palette[0], palette[1], 1, 2, 3);
  } else {
    palette[2] = Mix(palette[0], palette[1], 1, 1, 2);
    palette[3] = 0;
  }
  std::uint32_t indices = ReadU32(block + 4);
  // Texels run left to right and top to bottom from the lowest bits: texel 5, the second of the
  // second row, uses bits 10 and 11.
  for (int i = 0; i < 16; ++i) out[i] = palette[(indices >> (2 * i)) & 3];
}

}  // namespace

// Expands DXT blocks to width * height pixels, rows top-down without padding. blocks must hold
// every block, partly covered ones at the edges included, and bgra every pixel; neither is
// checked. A format other than DXT1 and DXT3 is read as DXT5.
void DecodeBlocks(Format format, const std::uint8_t* blocks, std::uint32_t width, std::uint32_t height,
                  std::uint32_t* bgra) {
  std::uint32_t blockBytes = format == D3DFMT_DXT1 ? 8 : 16;
  // Rounded up, so a width of 5 takes two blocks across.
  std::uint32_t across = (width + 3) / 4, down = (height + 3) / 4;
  for (std::uint32_t by = 0; by < down; ++by) {
    for (std::uint32_t bx = 0; bx < across; ++bx) {
      const std::uint8_t* block = blocks + (static_cast<size_t>(by) * across + bx) * blockBytes;
      std::uint32_t texels[16];
      if (format == D3DFMT_DXT1) {
        ColorBlock(block, true, texels);
      } else {
        // The first 8 bytes of these blocks hold alpha, the last 8 colour.
        ColorBlock(block + 8, false, texels);
        if (format == D3DFMT_DXT3) {
          for (int i = 0; i < 16; ++i) {
            // Four bits a texel, the even one in the low half of the byte. Times 17 spreads 0 to
            // 15 over 0 to 255 exactly: 15 gives 255, 8 gives 136.
            std::uint32_t a = (block[i / 2] >> (4 * (i & 1))) & 0xF;
            texels[i] = (texels[i] & 0xFFFFFF) | (a * 17) << 24;
          }
        } else {
          std::uint32_t a[8] = {block[0], block[1]};
          if (a[0] > a[1]) {
            // Six steps between the two stored values: 255 and 185 give 245, 235, 225, 215, 205
            // and 195.
            for (int i = 1; i < 7; ++i) a[i + 1] = ((7 - i) * a[0] + i * a[1]) / 7;
          } else {
            // With the first value not larger there are only four steps, and the last two entries
            // are fixed at 0 and 255: 50 and 100 give 60, 70, 80 and 90.
            for (int i = 1; i < 5; ++i) a[i + 1] = ((5 - i) * a[0] + i * a[1]) / 5;
            a[6] = 0;
            a[7] = 255;
          }
          // The 48 index bits are gathered into one number because a three-bit index can straddle
          // two bytes, as texel 2 does with bits 6 to 8.
          std::uint64_t bits = 0;
          for (int i = 0; i < 6; ++i) bits |= static_cast<std::uint64_t>(block[2 + i]) << (8 * i);
          for (int i = 0; i < 16; ++i) texels[i] = (texels[i] & 0xFFFFFF) | a[(bits >> (3 * i)) & 7] << 24;
        }
      }
      for (int i = 0; i < 16; ++i) {
        std::uint32_t x = bx * 4 + (i & 3), y = by * 4 + (i >> 2);
        // Edge blocks reach past an image whose sides are no multiple of 4. Without the test on x,
        // those texels would land at the start of the next row.
        if (x < width && y < height) bgra[static_cast<size_t>(y) * width + x] = texels[i];
      }
    }
  }
}

// --- Texture creation ---------------------------------------------------------------------------------

GfxResult CreateTextureFromFileInMemory(Device* device, const void* data, std::size_t size, std::uint32_t width,
                                        std::uint32_t height, std::uint32_t, std::uint32_t usage, Format format,
                                        Pool pool, std::uint32_t, std::uint32_t, std::uint32_t, ImageInfo* info,
                                        Texture** texture, std::string* refusal) {
  if (!texture) return kGfxInvalidCall;
  *texture = nullptr;
  // Cleared first, so a text from an earlier call does not outlast a successful one.
  if (refusal) refusal->clear();
  if (!device || !data || size == 0) {
    if (refusal) *refusal = !device ? "there is no graphics device" : "its file is empty";
    return kGfxInvalidCall;
  }
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  ImageInfo scratch;
  // Gives the decoders a place to write even when the caller wants no info, so none of them has to
  // test for null.
  ImageInfo* out = info ? info : &scratch;
  *out = ImageInfo();
  Target target;
  target.device = device;
  target.width = width;
  target.height = height;
  target.pool = pool;
  target.usage = usage;
  GfxResult result = kGfxInvalidData;
  // The engine loads with the file's own format; a requested format is not converted to.
  (void)format;
  static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // Each test checks the length before it reads the bytes. TGA comes last because it has no
  // signature at its start: whatever matches nothing else is tried as TGA.
  if (size >= 8 && std::memcmp(bytes, kPng, 8) == 0) result = DecodePng(bytes, size, &target, out);
  else if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) result = DecodeJpeg(bytes, size, &target, out);
  else if (size >= 4 && std::memcmp(bytes, "DDS ", 4) == 0) result = DecodeDds(bytes, size, &target, out);
  else if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') result = DecodeBmp(bytes, size, &target, out);
  else result = DecodeTga(bytes, size, &target, out);
  // The one place where the lock ends. A decoder may fail with its texture half filled and simply
  // return; the texture is then unlocked and released here.
  if (target.texture) {
    target.texture->UnlockRect(0);
    if (Failed(result)) {
      target.texture->Release();
      target.texture = nullptr;
    }
  }
  // A failed read also resets info, since a decoder may have filled it before it failed.
  if (Failed(result)) {
    *out = ImageInfo();
    if (refusal) *refusal = target.refusal.empty() ? "its bytes cannot be read" : target.refusal;
    return result;
  }
  *texture = target.texture;
  // From here on the caller owns the texture and has to release it.
  return kGfxOk;
}

// --- PNG writing -------------------------------------------------------------------------------------------

bool WritePng(const std::string& path, const std::uint32_t* pixels, std::uint32_t width, std::uint32_t height) {
  if (!pixels || width == 0 || height == 0) return false;
  // Widened before multiplying, so the byte count is not limited to 32 bits.
  std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    std::uint32_t p = pixels[i];
    // Shifts produce the R, G, B, A byte order PNG wants whatever the machine's own order:
    // 0x80FF4000 becomes FF 40 00 80.
    rgba[4 * i + 0] = static_cast<std::uint8_t>(p >> 16);
    rgba[4 * i + 1] = static_cast<std::uint8_t>(p >> 8);
    rgba[4 * i + 2] = static_cast<std::uint8_t>(p);
    rgba[4 * i + 3] = static_cast<std::uint8_t>(p >> 24);
  }
  std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
  if (!ctx) return false;
  // Has to be set before encoding, or there would be no memory buffer to fetch afterwards.
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr = {};
  ihdr.width = width;
  ihdr.height = height;
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  spng_set_ihdr(ctx.get(), &ihdr);
  if (spng_encode_image(ctx.get(), rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0) return false;
  size_t length = 0;
  int error = 0;
  // The library hands this buffer over to its caller, so it outlives the context and is freed by
  // hand below.
  void* png = spng_get_png_buffer(ctx.get(), &length, &error);
  if (!png) return false;
  std::string systemPath = path;
  // Paths may arrive with backslashes, which are ordinary characters in a file name outside
  // Windows.
  std::replace(systemPath.begin(), systemPath.end(), '\\', '/');
  std::FILE* file = std::fopen(systemPath.c_str(), "wb");
  bool ok = file && std::fwrite(png, 1, length, file) == length;
  // Closing flushes what is still buffered, so a full disk may show only here, after fwrite has
  // reported success.
  if (file && std::fclose(file) != 0) ok = false;
  std::free(png);
  return ok;
}

}  // namespace platform
