// Direct3D formats on GL: the texture formats, and one pixel of a colour in a format.
#include <cstring>

#include "platform/gfx/gfx_resources.h"

namespace platform {
namespace glgfx {

// Translates Direct3D formats in two ways: GlFormatOf gives the GL storage, transfer layout and
// channel swizzle for uploading a texture, and EncodePixel packs one 0xAARRGGBB colour into a
// format's bytes. Both are plain lookups with no shared state; for a format they do not list they
// return false and leave their outputs untouched. The two lists differ: a DXT format can be
// uploaded, after decoding, but has no single pixel to encode.
bool GlFormatOf(Format format, GlFormat* out) {
  const GLint kRgba[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
  const GLint kRgb1[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ONE};
  const GLint kLum[4] = {GL_RED, GL_RED, GL_RED, GL_ONE};
  // The one stored channel sits in red; the swizzle moves it to alpha and reads black for the
  // colours.
  const GLint kAlpha[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
  const GLint kUv[4] = {GL_RED, GL_GREEN, GL_ONE, GL_ONE};
  auto set = [&](GLint internal, GLenum fmt, GLenum type, const GLint* swizzle, bool expand) {
    out->internal = internal;
    out->format = fmt;
    out->type = type;
    std::memcpy(out->swizzle, swizzle, sizeof out->swizzle);
    out->expand = expand;
    return true;
  };
  switch (format) {
    case D3DFMT_A8R8G8B8: return set(GL_RGBA, GL_BGRA, GL_UNSIGNED_BYTE, kRgba, false);
    case D3DFMT_X8R8G8B8: return set(GL_RGBA, GL_BGRA, GL_UNSIGNED_BYTE, kRgb1, false);
    case D3DFMT_R8G8B8: return set(GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, kRgb1, false);
    case D3DFMT_R5G6B5: return set(GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, kRgb1, false);
    case D3DFMT_X1R5G5B5: return set(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, kRgb1, false);
    case D3DFMT_A1R5G5B5: return set(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, kRgba, false);
    case D3DFMT_A4R4G4B4: return set(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, kRgba, false);
    case D3DFMT_L8: return set(GL_R8, GL_RED, GL_UNSIGNED_BYTE, kLum, false);
    case D3DFMT_A8: return set(GL_R8, GL_RED, GL_UNSIGNED_BYTE, kAlpha, false);
    case D3DFMT_L16: return set(GL_R16, GL_RED, GL_UNSIGNED_SHORT, kLum, false);
    case D3DFMT_V8U8: return set(GL_RG8_SNORM, GL_RG, GL_BYTE, kUv, false);
    case D3DFMT_V16U16: return set(GL_RG16_SNORM, GL_RG, GL_SHORT, kUv, false);
    case D3DFMT_A16B16G16R16: return set(GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT, kRgba, false);
    case D3DFMT_DXT1:
    case D3DFMT_DXT3:
    case D3DFMT_DXT5: return set(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, kRgba, true);
    default: return false;
  }
}

bool EncodePixel(Format format, std::uint32_t argb, std::uint8_t* out, std::uint32_t* size) {
  std::uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  std::uint32_t value = 0;
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: value = argb; *size = 4; break;
    case D3DFMT_R8G8B8: value = argb & 0xFFFFFF; *size = 3; break;
    case D3DFMT_R5G6B5: value = (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3); *size = 2; break;
    case D3DFMT_X1R5G5B5:
    // Alpha keeps its top bit only: 0x80FF0000 gives 1 << 15 | 31 << 10 = 0xFC00.
    case D3DFMT_A1R5G5B5: value = (a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3); *size = 2; break;
    case D3DFMT_A4R4G4B4: value = (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4); *size = 2; break;
    // The weights add up to 256, so white stays 255 after the shift.
    case D3DFMT_L8: value = (r * 77 + g * 150 + b * 29) >> 8; *size = 1; break;
    case D3DFMT_A8: value = a; *size = 1; break;
    default: return false;
  }
  // The low bytes of value are copied, which on a little-endian machine puts blue first, as these
  // Direct3D formats have it in memory.
  std::memcpy(out, &value, *size);
  return true;
}

}  // namespace glgfx
}  // namespace platform
