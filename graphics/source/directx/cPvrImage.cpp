// Sections: header and levels, PVRTC blocks, texture upload.
#include "graphics/source/directx/cPvrImage.h"

#include <algorithm>
#include <cstring>

#include "basic/source/cMemoryStream.h"
#include "graphics/source/directx/cDirectGraphicsTexture.h"

namespace {

// --- Header and levels ------------------------------------------------------------------

constexpr std::uint32_t kMipMaps = 0x100;
constexpr std::uint32_t kTwiddled = 0x200;
constexpr std::uint32_t kCubeMap = 0x1000;
constexpr std::uint32_t kMaxSide = 16384;

enum PixelType : std::uint32_t {
  kArgb4444 = 0x10,
  kArgb1555 = 0x11,
  kArgb8888 = 0x12,
  kRgb565 = 0x13,
  kRgb888 = 0x15,
  kI8 = 0x16,
  kAi88 = 0x17,
  kPvrtc2 = 0x18,
  kPvrtc4 = 0x19,
};

struct cPixelType {
  std::uint32_t type;
  std::uint32_t bits;  // the header's bits per pixel must say the same
  int formatCode;
};

// AI 88 has no Direct3D format the device draws; it is widened to A8R8G8B8.
const cPixelType kPixelTypes[] = {
    {kArgb4444, 16, 6}, {kArgb1555, 16, 5}, {kArgb8888, 32, 2}, {kRgb565, 16, 4}, {kRgb888, 24, 1},
    {kI8, 8, 7},        {kAi88, 16, 2},     {kPvrtc2, 2, 2},    {kPvrtc4, 4, 2},
};

std::uint32_t Read32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

bool IsPowerOfTwo(std::uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// Bytes of the level that the PVR data stores before anything is converted: PVRTC pads
// small levels to 2 x 2 blocks.
std::uint64_t StoredLevelSize(std::uint32_t type, std::uint32_t bits, std::uint32_t w, std::uint32_t h) {
  std::uint64_t bw = w, bh = h;
  if (type == kPvrtc2) bw = std::max<std::uint64_t>(w, 16), bh = std::max<std::uint64_t>(h, 8);
  if (type == kPvrtc4) bw = std::max<std::uint64_t>(w, 8), bh = std::max<std::uint64_t>(h, 8);
  return (static_cast<std::uint64_t>(bits) * bw * bh + 7) / 8;
}

// The level as the device format wants it: the stored bytes reordered or widened.
bool ConvertLevel(std::uint32_t type, const unsigned char* in, std::uint64_t inSize, std::uint32_t w,
                  std::uint32_t h, cPvrImage::cLevel& level) {
  level.width = w;
  level.height = h;
  const std::uint64_t pixels = static_cast<std::uint64_t>(w) * h;
  std::vector<unsigned char>& out = level.bytes;
  switch (type) {
    case kPvrtc2:
    case kPvrtc4:
      out.resize(pixels * 4);
      return DecompressPvrtc(in, inSize, type == kPvrtc2, w, h, true, out.data());
    case kArgb8888:  // R, G, B, A -> B, G, R, A
      out.assign(in, in + pixels * 4);
      for (std::uint64_t i = 0; i < pixels; ++i) std::swap(out[i * 4], out[i * 4 + 2]);
      return true;
    case kRgb888:  // R, G, B -> B, G, R
      out.assign(in, in + pixels * 3);
      for (std::uint64_t i = 0; i < pixels; ++i) std::swap(out[i * 3], out[i * 3 + 2]);
      return true;
    case kArgb4444:  // RGBA nibbles -> ARGB: alpha moves from the low to the high nibble
      out.resize(pixels * 2);
      for (std::uint64_t i = 0; i < pixels; ++i) {
        std::uint16_t v = static_cast<std::uint16_t>(in[i * 2] | in[i * 2 + 1] << 8);
        v = static_cast<std::uint16_t>(v >> 4 | v << 12);
        out[i * 2] = static_cast<unsigned char>(v & 0xFF);
        out[i * 2 + 1] = static_cast<unsigned char>(v >> 8);
      }
      return true;
    case kAi88:  // intensity, alpha -> B, G, R, A
      out.resize(pixels * 4);
      for (std::uint64_t i = 0; i < pixels; ++i) {
        out[i * 4] = out[i * 4 + 1] = out[i * 4 + 2] = in[i * 2];
        out[i * 4 + 3] = in[i * 2 + 1];
      }
      return true;
    default:  // 1555, 565 and I 8 are laid out as their Direct3D formats
      out.assign(in, in + pixels * (type == kI8 ? 1 : 2));
      return true;
  }
}

}  // namespace

bool ReadPvr(const unsigned char* data, std::uint64_t size, cPvrImage& image) {
  image = cPvrImage();
  if (!data || size < 44) return false;
  const std::uint32_t headerSize = Read32(data);
  if (headerSize != 44 && headerSize != 52) return false;
  if (size < headerSize) return false;
  const std::uint32_t height = Read32(data + 4);
  const std::uint32_t width = Read32(data + 8);
  const std::uint32_t mipCount = Read32(data + 12);
  const std::uint32_t flags = Read32(data + 16);
  const std::uint32_t surfaceSize = Read32(data + 20);
  const std::uint32_t bits = Read32(data + 24);
  const std::uint32_t type = flags & 0xFF;

  std::uint32_t surfaces = (flags & kCubeMap) ? 6 : 1;
  if (headerSize == 52 && Read32(data + 48) >= 1) surfaces = Read32(data + 48);
  const bool pvrtc = type == kPvrtc2 || type == kPvrtc4;
  if ((flags & kTwiddled) && !pvrtc) return false;
  const cPixelType* pixel = nullptr;
  for (const cPixelType& entry : kPixelTypes)
    if (entry.type == type) pixel = &entry;
  if (!pixel || bits != pixel->bits || (flags & kCubeMap)) return false;
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return false;
  if (pvrtc && !(IsPowerOfTwo(width) && IsPowerOfTwo(height))) return false;

  const std::uint64_t levelsPerSurface = 1 + ((flags & kMipMaps) ? static_cast<std::uint64_t>(mipCount) : 0);
  if (levelsPerSurface * surfaces > cPvrImage::kMaxLevels) return false;
  // The bytes of one surface's level chain. Each surface must hold its chain within its
  // data size, and the file must hold every surface: surfaces never share bytes, so no
  // level is read (and decoded) twice.
  std::uint64_t chainBytes = 0;
  for (std::uint64_t l = 0, w = width, h = height; l < levelsPerSurface; ++l) {
    chainBytes += StoredLevelSize(type, bits, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h));
    w = std::max<std::uint64_t>(w / 2, 1);
    h = std::max<std::uint64_t>(h / 2, 1);
  }
  const std::uint64_t surfaceBytes = surfaces > 1 ? std::uint64_t{surfaceSize} : chainBytes;
  if (surfaceBytes < chainBytes || surfaceBytes * surfaces > size - headerSize) return false;
  image.formatCode = pixel->formatCode;
  for (std::uint32_t s = 0; s < surfaces; ++s) {
    std::uint64_t offset = headerSize + s * surfaceBytes;
    std::uint32_t w = width, h = height;
    for (std::uint64_t l = 0; l < levelsPerSurface; ++l) {
      const std::uint64_t bytes = StoredLevelSize(type, bits, w, h);
      if (!ConvertLevel(type, data + offset, bytes, w, h, image.levels[image.levelCount])) return false;
      ++image.levelCount;
      offset += bytes;
      w = std::max<std::uint32_t>(w / 2, 1);
      h = std::max<std::uint32_t>(h / 2, 1);
    }
  }
  return image.levelCount > 0;
}

bool ReadPvr(cMemoryStream& stream, cPvrImage& image) { return ReadPvr(stream.GetBuffer(), stream.GetSize(), image); }

// --- PVRTC blocks -----------------------------------------------------------------------

namespace {

// One block's two colours unpacked to 5:5:5:4 bits (r, g, b, a).
struct cBlockColours {
  int a[4];
  int b[4];
};

int Expand4To5(int v) { return v << 1 | v >> 3; }

cBlockColours UnpackColours(std::uint32_t word) {
  cBlockColours c;
  const std::uint32_t hi = word >> 16;
  if (hi & 0x8000) {
    c.b[0] = (hi >> 10) & 0x1F, c.b[1] = (hi >> 5) & 0x1F, c.b[2] = hi & 0x1F, c.b[3] = 0xF;
  } else {
    c.b[0] = Expand4To5((hi >> 8) & 0xF), c.b[1] = Expand4To5((hi >> 4) & 0xF), c.b[2] = Expand4To5(hi & 0xF);
    c.b[3] = ((hi >> 12) & 0x7) << 1;
  }
  const std::uint32_t lo = word & 0xFFFF;
  if (lo & 0x8000) {
    c.a[0] = (lo >> 10) & 0x1F, c.a[1] = (lo >> 5) & 0x1F, c.a[2] = Expand4To5((lo >> 1) & 0xF), c.a[3] = 0xF;
  } else {
    c.a[0] = Expand4To5((lo >> 8) & 0xF), c.a[1] = Expand4To5((lo >> 4) & 0xF);
    const int blue = (lo >> 1) & 0x7;
    c.a[2] = blue << 2 | blue >> 1;
    c.a[3] = ((lo >> 12) & 0x7) << 1;
  }
  return c;
}

// Morton index of a block: y in the even bits, x in the odd ones, up to the smaller
// dimension; the larger dimension's remaining bits go on top.
std::uint32_t Twiddle(std::uint32_t x, std::uint32_t y, std::uint32_t xBlocks, std::uint32_t yBlocks) {
  const std::uint32_t minSide = std::min(xBlocks, yBlocks);
  std::uint32_t result = 0, bit = 1, shift = 0;
  for (std::uint32_t src = 1; src < minSide; src <<= 1, bit <<= 2, ++shift) {
    if (y & src) result |= bit;
    if (x & src) result |= bit << 1;
  }
  const std::uint32_t rest = xBlocks > yBlocks ? x >> shift : y >> shift;
  return result | rest << (2 * shift);
}

// Modulation weights (eighths of colour B) of one block, -1 where an interpolated 2-bit
// block leaves a pixel to its neighbours; `punch` marks 4-bit punch-through pixels.
struct cBlockModulation {
  int weight[4][8];
  bool punch[4][8];
  int mode;  // 2-bit interpolated blocks: 0 none, 1 all four neighbours, 2 horizontal, 3 vertical
};

const int kWeights[4] = {0, 3, 5, 8};

cBlockModulation UnpackModulation(std::uint32_t bits, bool modeFlag, bool twoBit) {
  cBlockModulation m{};
  if (!twoBit) {
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        const int v = (bits >> (2 * (y * 4 + x))) & 3;
        m.weight[y][x] = modeFlag ? (v == 0 ? 0 : v == 3 ? 8 : 4) : kWeights[v];
        m.punch[y][x] = modeFlag && v == 2;
      }
    return m;
  }
  if (!modeFlag) {
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 8; ++x) m.weight[y][x] = ((bits >> (y * 8 + x)) & 1) ? 8 : 0;
    return m;
  }
  // Interpolated: the first stored value's low bit selects the mode, bit 20 the
  // direction; both then take the copy of their neighbour bit.
  m.mode = 1;
  if (bits & 1) {
    m.mode = (bits & (1u << 20)) ? 3 : 2;
    bits = (bits & (1u << 21)) ? bits | (1u << 20) : bits & ~(1u << 20);
  }
  bits = (bits & 2) ? bits | 1 : bits & ~1u;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      if (((x ^ y) & 1) == 0) {
        m.weight[y][x] = kWeights[bits & 3];
        bits >>= 2;
      } else {
        m.weight[y][x] = -1;
      }
    }
  return m;
}

}  // namespace

bool DecompressPvrtc(const unsigned char* compressed, std::uint64_t size, bool twoBit, std::uint32_t width,
                     std::uint32_t height, bool wrap, unsigned char* out) {
  if (!compressed || !out || !IsPowerOfTwo(width) || !IsPowerOfTwo(height)) return false;
  const std::uint32_t blockW = twoBit ? 8 : 4, blockH = 4;
  const std::uint32_t xBlocks = std::max<std::uint32_t>(width / blockW, 2);
  const std::uint32_t yBlocks = std::max<std::uint32_t>(height / blockH, 2);
  const std::uint64_t blocks = static_cast<std::uint64_t>(xBlocks) * yBlocks;
  if (size < blocks * 8) return false;

  std::vector<cBlockColours> colours(blocks);
  std::vector<cBlockModulation> modulation(blocks);
  for (std::uint32_t by = 0; by < yBlocks; ++by)
    for (std::uint32_t bx = 0; bx < xBlocks; ++bx) {
      const unsigned char* block = compressed + static_cast<std::uint64_t>(Twiddle(bx, by, xBlocks, yBlocks)) * 8;
      const std::uint32_t colourWord = Read32(block + 4);
      colours[by * xBlocks + bx] = UnpackColours(colourWord);
      modulation[by * xBlocks + bx] = UnpackModulation(Read32(block), colourWord & 1, twoBit);
    }

  const std::int64_t fullW = static_cast<std::int64_t>(xBlocks) * blockW;
  const std::int64_t fullH = static_cast<std::int64_t>(yBlocks) * blockH;
  auto blockIndex = [&](std::int64_t bx, std::int64_t by) {
    if (wrap) {
      bx = (bx % xBlocks + xBlocks) % xBlocks;
      by = (by % yBlocks + yBlocks) % yBlocks;
    } else {
      bx = std::clamp<std::int64_t>(bx, 0, xBlocks - 1);
      by = std::clamp<std::int64_t>(by, 0, yBlocks - 1);
    }
    return static_cast<std::size_t>(by * xBlocks + bx);
  };
  // The stored weight at a pixel of the block grid (coordinates wrap like the blocks).
  auto storedWeight = [&](std::int64_t px, std::int64_t py) {
    px = (px % fullW + fullW) % fullW;
    py = (py % fullH + fullH) % fullH;
    return modulation[blockIndex(px / blockW, py / blockH)].weight[py % blockH][px % blockW];
  };

  const int scale = static_cast<int>(blockW * blockH);  // weight sum of the bilinear step
  for (std::uint32_t py = 0; py < height; ++py)
    for (std::uint32_t px = 0; px < width; ++px) {
      // The four blocks whose centres surround the pixel, and its place between them.
      const std::int64_t fx = static_cast<std::int64_t>(px) - blockW / 2;
      const std::int64_t fy = static_cast<std::int64_t>(py) - blockH / 2;
      const std::int64_t bx0 = fx >= 0 ? fx / blockW : -1, by0 = fy >= 0 ? fy / blockH : -1;
      const int wx = static_cast<int>(fx - bx0 * blockW), wy = static_cast<int>(fy - by0 * blockH);
      const cBlockColours& p = colours[blockIndex(bx0, by0)];
      const cBlockColours& q = colours[blockIndex(bx0 + 1, by0)];
      const cBlockColours& r = colours[blockIndex(bx0, by0 + 1)];
      const cBlockColours& s = colours[blockIndex(bx0 + 1, by0 + 1)];
      const int kp = (blockW - wx) * (blockH - wy), kq = wx * (blockH - wy), kr = (blockW - wx) * wy, ks = wx * wy;
      int a8[4], b8[4];
      for (int c = 0; c < 4; ++c) {
        // Scaled to 16ths of a 5- or 4-bit step, then widened by repeating the top bits.
        const int va = (p.a[c] * kp + q.a[c] * kq + r.a[c] * kr + s.a[c] * ks) * 16 / scale;
        const int vb = (p.b[c] * kp + q.b[c] * kq + r.b[c] * kr + s.b[c] * ks) * 16 / scale;
        a8[c] = c < 3 ? (va >> 1) + (va >> 6) : va + (va >> 4);
        b8[c] = c < 3 ? (vb >> 1) + (vb >> 6) : vb + (vb >> 4);
      }

      const cBlockModulation& m = modulation[blockIndex(px / blockW, py / blockH)];
      const std::uint32_t lx = px % blockW, ly = py % blockH;
      int weight = m.weight[ly][lx];
      if (weight < 0) {
        const std::int64_t x = px, y = py;
        const int left = storedWeight(x - 1, y), right = storedWeight(x + 1, y);
        const int up = storedWeight(x, y - 1), down = storedWeight(x, y + 1);
        if (m.mode == 2) weight = (left + right + 1) / 2;
        else if (m.mode == 3) weight = (up + down + 1) / 2;
        else weight = (left + right + up + down + 2) / 4;
      }
      unsigned char* o = out + (static_cast<std::uint64_t>(py) * width + px) * 4;
      for (int c = 0; c < 4; ++c) o[c] = static_cast<unsigned char>((a8[c] * (8 - weight) + b8[c] * weight) / 8);
      if (!twoBit && m.punch[ly][lx]) o[3] = 0;
    }
  return true;
}

// --- Texture upload ---------------------------------------------------------------------

bool ReadPvrTexture(cDirectGraphicsTexture& texture, const unsigned char* data, std::uint64_t size) {
  if (!data || size == 0) return false;
  cPvrImage image;
  if (!ReadPvr(data, size, image)) return false;
  const cPvrImage::cLevel& first = image.levels[0];
  if (!texture.CreateEx(first.width, first.height, image.formatCode, static_cast<std::uint32_t>(image.levelCount), 0,
                        platform::D3DPOOL_MANAGED))
    return false;
  const std::uint32_t pixelBytes = image.formatCode == 7 ? 1 : image.formatCode == 1 ? 3 : image.formatCode == 2 ? 4 : 2;
  // A texture that cannot be filled is dropped rather than left half written.
  auto fail = [&texture] {
    texture.Adopt(nullptr, 0, 0);
    return false;
  };
  for (int l = 0; l < image.levelCount; ++l) {
    const cPvrImage::cLevel& level = image.levels[l];
    platform::SurfaceDesc desc;
    if (platform::Failed(texture.GetD3DTexture()->GetLevelDesc(static_cast<std::uint32_t>(l), &desc))) return fail();
    cTextureLock lock;
    if (!texture.Lock(&lock, static_cast<std::uint32_t>(l), false) || !lock.bits || lock.pitch <= 0) return fail();
    // Row by row with the lock's pitch; a level of another surface may not match the
    // texture level's size, so only the common part is copied.
    const std::uint32_t rows = std::min(level.height, desc.height);
    const std::uint64_t rowBytes = static_cast<std::uint64_t>(std::min(level.width, desc.width)) * pixelBytes;
    const std::uint64_t copied = std::min<std::uint64_t>(rowBytes, static_cast<std::uint32_t>(lock.pitch));
    auto* bits = static_cast<unsigned char*>(lock.bits);
    for (std::uint32_t y = 0; y < rows; ++y)
      std::memcpy(bits + static_cast<std::uint64_t>(y) * static_cast<std::uint32_t>(lock.pitch),
                  level.bytes.data() + static_cast<std::uint64_t>(y) * level.width * pixelBytes, copied);
    texture.Unlock(static_cast<std::uint32_t>(l));
  }
  return true;
}

bool ReadPvrTexture(cDirectGraphicsTexture& texture, cMemoryStream& stream) {
  return ReadPvrTexture(texture, stream.GetBuffer(), stream.GetSize());
}

void RegisterPvrReader() {
  cDirectGraphicsTexture::SetFallbackReader(
      [](const unsigned char* bytes, std::uint64_t size, cDirectGraphicsTexture& texture) {
        return ReadPvrTexture(texture, bytes, size);
      });
}
