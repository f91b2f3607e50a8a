// PowerVR texture files: headers, level chains, pixel orders and PVRTC colours.
#include <gtest/gtest.h>

#include <cstring>

#include "GraphicsTestSupport.h"
#include "graphics/source/directx/cPvrImage.h"
#include "support/PvrWriter.h"

namespace {

constexpr std::uint32_t kMipMaps = 0x100, kTwiddled = 0x200, kCubeMap = 0x1000;

std::string Repeat(const std::string& block, std::uint64_t bytes) {
  std::string out;
  while (out.size() < bytes) out += block;
  return out.substr(0, bytes);
}

bool Read(const std::string& file, cPvrImage& image) {
  return ReadPvr(reinterpret_cast<const unsigned char*>(file.data()), file.size(), image);
}

const std::string kGreyBlock = PvrtcBlock(0, PvrtcOpaqueA(4, 4, 2), false, PvrtcOpaqueB(4, 4, 4));

TEST(PvrReader, PvrtcLevelsArePaddedToTwoByTwoBlocks) {
  // 256 x 128 at 4 bits with 8 mip-maps: the last four levels are 8 x 8 pixels of blocks.
  const std::uint64_t sizes[] = {16384, 4096, 1024, 256, 64, 32, 32, 32, 32};
  std::uint64_t total = 0;
  for (std::uint64_t s : sizes) total += s;
  PvrHeader header;
  header.width = 256, header.height = 128, header.mipCount = 8, header.flags = 0x19 | kMipMaps | kTwiddled;
  header.bits = 4;
  cPvrImage image;
  ASSERT_TRUE(Read(PvrFile(header, Repeat(kGreyBlock, total)), image));
  ASSERT_EQ(image.levelCount, 9);
  EXPECT_EQ(image.formatCode, 2);
  std::uint32_t w = 256, h = 128;
  for (int l = 0; l < 9; ++l) {
    EXPECT_EQ(image.levels[l].width, w) << l;
    EXPECT_EQ(image.levels[l].height, h) << l;
    EXPECT_EQ(image.levels[l].bytes.size(), std::size_t{w} * h * 4) << l;
    w = std::max(w / 2, 1u), h = std::max(h / 2, 1u);
  }
  // One byte short and the last level lies outside the data.
  EXPECT_FALSE(Read(PvrFile(header, Repeat(kGreyBlock, total - 1)), image));

  // A 2 x 2 level at 2 bits takes the 32 bytes of 16 x 8 pixels.
  PvrHeader small;
  small.width = small.height = 2, small.flags = 0x18, small.bits = 2;
  ASSERT_TRUE(Read(PvrFile(small, Repeat(kGreyBlock, 32)), image));
  EXPECT_EQ(image.levels[0].bytes.size(), 16u);
  EXPECT_FALSE(Read(PvrFile(small, Repeat(kGreyBlock, 31)), image));
}

TEST(PvrReader, SurfacesFollowEachOther) {
  PvrHeader header;
  header.width = 2, header.height = 1, header.flags = 0x16, header.bits = 8, header.dataSize = 2;
  cPvrImage image;
  // Surface count 0 without the cube flag: one surface.
  ASSERT_TRUE(Read(PvrFile(header, "ab"), image));
  EXPECT_EQ(image.levelCount, 1);
  header.surfaces = 2;
  ASSERT_TRUE(Read(PvrFile(header, "abcd"), image));
  ASSERT_EQ(image.levelCount, 2);
  EXPECT_EQ(std::string(image.levels[1].bytes.begin(), image.levels[1].bytes.end()), "cd");
  // The 44-byte header has no surface count.
  header.headerSize = 44;
  ASSERT_TRUE(Read(PvrFile(header, "ab"), image));
  EXPECT_EQ(image.levelCount, 1);
}

TEST(PvrReader, RefusesWhatItCannotLoad) {
  struct Case {
    const char* name;
    PvrHeader header;
    std::string data;
  };
  auto make = [](std::uint32_t headerSize, std::uint32_t flags, std::uint32_t bits, std::uint32_t mips = 0) {
    PvrHeader h;
    h.headerSize = headerSize, h.width = 4, h.height = 4, h.flags = flags, h.bits = bits, h.mipCount = mips;
    return h;
  };
  PvrHeader wide = make(52, 0x12, 32);
  wide.width = 16385, wide.height = 1;
  PvrHeader odd = make(52, 0x19, 4);
  odd.width = 12;
  PvrHeader manySurfaces = make(52, 0x16, 8);
  manySurfaces.surfaces = 17;
  // Two 4 x 4 L8 surfaces of 16 bytes each, told to lie 15 bytes apart: they would share
  // bytes and a level would be read twice.
  PvrHeader overlapping = make(52, 0x16, 8);
  overlapping.surfaces = 2, overlapping.dataSize = 15;
  PvrHeader sixteenSurfaces = make(52, 0x16, 8);
  sixteenSurfaces.surfaces = 16, sixteenSurfaces.dataSize = 16;
  const Case cases[] = {
      {"header size 40", make(40, 0x12, 32), std::string(64, '\0')},
      {"RGB 555", make(52, 0x14, 16), std::string(32, '\0')},
      {"bits do not match the type", make(52, 0x16, 32), std::string(64, '\0')},
      {"twiddled 8888", make(52, 0x12 | kTwiddled, 32), std::string(64, '\0')},
      {"cube map", make(52, 0x12 | kCubeMap, 32), std::string(64 * 6, '\0')},
      {"17 levels", make(52, 0x16 | kMipMaps, 8, 16), std::string(64, '\0')},
      {"17 surfaces", manySurfaces, std::string(16 * 17, '\0')},
      {"surfaces that share bytes", overlapping, std::string(32, '\0')},
      {"more surfaces than the bytes hold", sixteenSurfaces, std::string(16 * 15 + 8, '\0')},
      {"level past the data", make(52, 0x12, 32), std::string(63, '\0')},
      {"too wide", wide, std::string(16385 * 4, '\0')},
      {"PVRTC of 12 pixels", odd, std::string(64, '\0')},
      {"header cut", make(52, 0x12, 32), ""},
  };
  for (const Case& c : cases) {
    cPvrImage image;
    std::string file = PvrFile(c.header, c.data);
    if (c.data.empty()) file.resize(30);
    EXPECT_FALSE(Read(file, image)) << c.name;
  }
}

// Pixels of one 8 x 8 PVRTC image made of four identical blocks: the interpolation is then
// constant, so each modulation value gives an exact colour.
std::vector<std::uint32_t> DecodeIdentical(const std::string& block, bool twoBit) {
  const std::uint32_t w = twoBit ? 16 : 8, h = 8;
  std::string data = Repeat(block, 32);
  std::vector<unsigned char> out(w * h * 4);
  EXPECT_TRUE(DecompressPvrtc(reinterpret_cast<const unsigned char*>(data.data()), data.size(), twoBit, w, h,
                              true, out.data()));
  std::vector<std::uint32_t> pixels(w * h);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = std::uint32_t{out[i * 4]} << 24 | out[i * 4 + 1] << 16 | out[i * 4 + 2] << 8 | out[i * 4 + 3];
  return pixels;
}

TEST(PvrtcDecoder, ModulationValuesGiveExactColours) {
  // Colour A = (8, 0, 0), colour B = (24, 16, 8), both opaque; output R, G, B, A.
  const std::uint16_t a = PvrtcOpaqueA(1, 0, 0), b = PvrtcOpaqueB(3, 2, 1);
  // 4 bits: the first row of the block holds the values 0, 1, 2, 3.
  std::vector<std::uint32_t> px = DecodeIdentical(PvrtcBlock(0xE4, a, false, b), false);
  EXPECT_EQ(px[0], 0x080000FFu);
  EXPECT_EQ(px[1], 0x0E0603FFu);  // 3/8 of B
  EXPECT_EQ(px[2], 0x120A05FFu);  // 5/8
  EXPECT_EQ(px[3], 0x181008FFu);
  EXPECT_EQ(px[4], 0x080000FFu);  // the next block starts over
  // Punch-through: 0, 4, 4, 8 eighths, value 2 transparent.
  px = DecodeIdentical(PvrtcBlock(0xE4, a, true, b), false);
  EXPECT_EQ(px[0], 0x080000FFu);
  EXPECT_EQ(px[1], 0x100804FFu);
  EXPECT_EQ(px[2], 0x10080400u);
  EXPECT_EQ(px[3], 0x181008FFu);
  // 2 bits, one bit per pixel: 0 or all of B.
  px = DecodeIdentical(PvrtcBlock(0xAAAAAAAAu, a, false, b), true);
  EXPECT_EQ(px[0], 0x080000FFu);
  EXPECT_EQ(px[1], 0x181008FFu);
  // 2 bits interpolated: the stored checkerboard values are all 2 (5/8) except the first,
  // whose low bit is the mode bit and which takes bit 1 twice (3, all of B); pixel (1, 0)
  // is averaged from its neighbours: all four (8, 5, 5, 5), left and right (8, 5), or
  // up and down (5, 5), as the mode bits choose.
  struct Interpolated {
    std::uint32_t modulation;
    std::uint32_t averaged;
  };
  const Interpolated modes[] = {{0xAAAAAAAAu, 0x140C06FFu}, {0xAAAAAAABu, 0x160E07FFu}, {0xAABAAAABu, 0x120A05FFu}};
  for (const Interpolated& mode : modes) {
    px = DecodeIdentical(PvrtcBlock(mode.modulation, a, true, b), true);
    EXPECT_EQ(px[0], 0x181008FFu) << std::hex << mode.modulation;
    EXPECT_EQ(px[1], mode.averaged) << std::hex << mode.modulation;
    EXPECT_EQ(px[2], 0x120A05FFu) << std::hex << mode.modulation;
  }
  // A translucent colour B: 3 bits of alpha and 4 of each colour.
  const std::uint16_t translucent = 7 << 12 | 0xF << 8;
  px = DecodeIdentical(PvrtcBlock(0xFFFFFFFFu, a, false, translucent), false);
  EXPECT_EQ(px[0], 0xFF0000EEu);
}

TEST_F(GraphicsTest, PvrPixelsAreStoredInDeviceOrder) {
  ASSERT_TRUE(CreateDevice());
  struct Case {
    std::uint32_t type, bits;
    std::string pixel;     // as stored in the file
    platform::Format format;
    std::string expected;  // the texture's first texel bytes
  };
  const Case cases[] = {
      {0x10, 16, std::string("\x34\x12", 2), platform::D3DFMT_A4R4G4B4, std::string("\x23\x41", 2)},
      {0x12, 32, std::string("\x0A\x14\x1E\x28", 4), platform::D3DFMT_A8R8G8B8, std::string("\x1E\x14\x0A\x28", 4)},
      {0x11, 16, std::string("\x34\x92", 2), platform::D3DFMT_A1R5G5B5, std::string("\x34\x92", 2)},
      {0x13, 16, std::string("\x34\x12", 2), platform::D3DFMT_R5G6B5, std::string("\x34\x12", 2)},
      {0x15, 24, std::string("\x0A\x14\x1E", 3), platform::D3DFMT_R8G8B8, std::string("\x1E\x14\x0A", 3)},
      {0x16, 8, std::string("\x5A", 1), platform::D3DFMT_L8, std::string("\x5A", 1)},
      {0x17, 16, std::string("\x5A\x80", 2), platform::D3DFMT_A8R8G8B8, std::string("\x5A\x5A\x5A\x80", 4)},
  };
  for (const Case& c : cases) {
    PvrHeader header;
    header.width = 2, header.height = 2, header.flags = c.type, header.bits = c.bits;
    std::string data;
    for (int i = 0; i < 4; ++i) data += c.pixel;
    cDirectGraphicsTexture texture;
    ASSERT_TRUE(LoadTexture(texture, PvrFile(header, data))) << std::hex << c.type;
    EXPECT_EQ(texture.GetDesc().format, c.format) << std::hex << c.type;
    EXPECT_EQ(texture.GetImageWidth(), 2u);
    cTextureLock lock;
    ASSERT_TRUE(texture.Lock(&lock, 0, false));
    EXPECT_EQ(std::string(static_cast<const char*>(lock.bits), c.expected.size()), c.expected) << std::hex << c.type;
    texture.Unlock(0);
  }
}

TEST_F(GraphicsTest, PvrMipChainFillsEveryLevel) {
  ASSERT_TRUE(CreateDevice());
  PvrHeader header;
  header.width = 4, header.height = 2, header.mipCount = 2, header.flags = 0x16 | kMipMaps, header.bits = 8;
  cDirectGraphicsTexture texture;
  ASSERT_TRUE(LoadTexture(texture, PvrFile(header, std::string(8, 'a') + "bc" + "d")));
  ASSERT_EQ(texture.GetD3DTexture()->GetLevelCount(), 3u);
  const char firsts[] = {'a', 'b', 'd'};
  for (std::uint32_t l = 0; l < 3; ++l) {
    cTextureLock lock;
    ASSERT_TRUE(texture.Lock(&lock, l, false));
    EXPECT_EQ(*static_cast<const char*>(lock.bits), firsts[l]) << l;
    texture.Unlock(l);
  }
  // Bytes that are no image and no accepted PVR file leave no texture.
  LogCapture log;
  header.bits = 16;
  EXPECT_FALSE(LoadTexture(texture, PvrFile(header, std::string(64, 'a'))));
  EXPECT_EQ(texture.GetD3DTexture(), nullptr);
  EXPECT_NE(log.Text().find("Loading image failed"), std::string::npos);
}

}  // namespace
