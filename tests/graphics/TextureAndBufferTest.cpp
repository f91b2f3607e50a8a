// Textures from image bytes, texture and effect resources, vertex and index buffers.
#include <gtest/gtest.h>

#include <cstring>

#include "GraphicsTestSupport.h"
#include "basic/source/cMemoryStream.h"
#include "graphics/source/directx/cEffectResource.h"
#include "graphics/source/directx/cIndexBuffer.h"
#include "graphics/source/directx/cTextureResource.h"
#include "graphics/source/directx/cVertexBuffer.h"
#include "resource_man/source/cFileSource.h"

namespace {

// Builds small image files, effect files and buffers in memory and checks what the graphics
// classes make of them. The builder functions write headers byte by byte, little-endian except in
// the PNG, so a test can declare one size and supply the bytes of another. The bytes reach
// cDirectGraphicsTexture through LoadTexture, or a resource class through a file in a TempFolder.
// Tests that touch textures or buffers call CreateDevice first. The two-argument Put32 appends to
// a string, while the later three-argument overload overwrites bytes already there.
void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A DDS file: 128 header bytes, then `dataBytes` of pixel data.
std::string Dds(std::uint32_t w, std::uint32_t h, std::uint32_t fourCc, std::uint32_t dataBytes, std::uint32_t fill) {
  // The magic and the 31 words after it make the 128 header bytes: 7 words up to the mip count, 11
  // reserved, 8 of pixel format and 5 at the end.
  std::string out = "DDS ";
  Put32(out, 124);
  Put32(out, 0x1007);
  Put32(out, h);
  Put32(out, w);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 1);
  for (int i = 0; i < 11; ++i) Put32(out, 0);
  Put32(out, 32);
  // Both branches write seven words, so the header keeps its length. A zero fourCc means
  // uncompressed 32-bit pixels, described by a bit count and the red, green, blue and alpha masks.
  if (fourCc) {
    Put32(out, 0x4);
    Put32(out, fourCc);
    for (int i = 0; i < 5; ++i) Put32(out, 0);
  } else {
    Put32(out, 0x41);
    Put32(out, 0);
    Put32(out, 32);
    Put32(out, 0xFF0000);
    Put32(out, 0xFF00);
    Put32(out, 0xFF);
    Put32(out, 0xFF000000);
  }
  for (int i = 0; i < 5; ++i) Put32(out, 0);
  // Only whole 32-bit words are written, so dataBytes should be a multiple of 4; a remainder would
  // be dropped.
  for (std::uint32_t i = 0; i < dataBytes / 4; ++i) Put32(out, fill);
  return out;
}

// Copies the first four bytes of the locked image into an integer. A failed lock gives 0, so a
// test should expect a nonzero texel to tell the two apart.
std::uint32_t FirstTexel(cDirectGraphicsTexture& texture) {
  cTextureLock lock;
  if (!texture.Lock(&lock, 0, false)) return 0;
  std::uint32_t value;
  std::memcpy(&value, lock.bits, 4);
  texture.Unlock(0);
  return value;
}

TEST_F(GraphicsTest, ImageKindIsFoundFromTheBytes) {
  ASSERT_TRUE(CreateDevice());
  struct Case {
    const char* name;
    std::string bytes;
    std::uint32_t width, height;
    platform::Format format;
  };
  std::string bmp = "BM";
  // A 2 x 1 24-bit bottom-up BMP: blue then red.
  Put32(bmp, 62);
  Put32(bmp, 0);
  Put32(bmp, 54);
  Put32(bmp, 40);
  Put32(bmp, 2);
  Put32(bmp, 1);
  // One plane and 24 bits per pixel, as two 16-bit fields. The explicit length is needed because
  // the literal holds zero bytes, at which the string would otherwise end.
  bmp += std::string("\x01\x00\x18\x00", 4);
  for (int i = 0; i < 6; ++i) Put32(bmp, 0);
  // Pixels are stored blue, green, red. Two of them take 6 bytes, and the row is padded to 8,
  // which gives the file size of 54 + 8 = 62 written above.
  bmp += std::string("\xFF\x00\x00\x00\x00\xFF\x00\x00", 8);
  std::string tga(18, '\0');
  tga[2] = 2;
  tga[12] = 1;
  tga[14] = 1;
  tga[16] = 32;
  tga[17] = 0x28;  // top-left origin, 8 alpha bits
  tga += std::string("\x10\x20\x30\x40", 4);
  const Case cases[] = {
      {"png", PngBytes({0x80112233u, 0xFF445566u}, 2, 1), 2, 1, platform::D3DFMT_A8R8G8B8},
      {"bmp", bmp, 2, 1, platform::D3DFMT_X8R8G8B8},
      {"tga", tga, 1, 1, platform::D3DFMT_A8R8G8B8},
      {"dds", Dds(4, 4, 0, 64, 0x7F010203u), 4, 4, platform::D3DFMT_A8R8G8B8},
      {"dxt1", Dds(8, 4, platform::D3DFMT_DXT1, 16, 0), 8, 4, platform::D3DFMT_DXT1},
  };
  // Expected first texels as 0xAARRGGBB, in the order of the cases. The TGA bytes 10 20 30 40 are
  // blue, green, red, alpha and so read as 0x40302010. The last entry only fills the DXT1 slot and
  // is not compared.
  const std::uint32_t firsts[] = {0x80112233u, 0xFF0000FFu, 0x40302010u, 0x7F010203u, 0};
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    cDirectGraphicsTexture texture;
    ASSERT_TRUE(LoadTexture(texture, cases[i].bytes)) << cases[i].name;
    EXPECT_EQ(texture.GetImageWidth(), cases[i].width) << cases[i].name;
    EXPECT_EQ(texture.GetImageHeight(), cases[i].height) << cases[i].name;
    EXPECT_EQ(texture.GetDesc().format, cases[i].format) << cases[i].name;
    // DXT1 data starts with a compressed block, so its first four bytes are not a texel.
    if (cases[i].format != platform::D3DFMT_DXT1) {
      std::uint32_t first = FirstTexel(texture);
      // The top byte of an X8R8G8B8 texel has no defined value, so it is forced to FF before
      // comparing.
      if (cases[i].format == platform::D3DFMT_X8R8G8B8) first |= 0xFF000000u;
      EXPECT_EQ(first, firsts[i]) << cases[i].name;
    }
  }
}

TEST_F(GraphicsTest, UndecodableBytesLogTheResultAndLeaveNoTexture) {
  ASSERT_TRUE(CreateDevice());
  LogCapture log;
  const std::string cases[] = {
      "not an image at all",
      // A DDS whose header announces 16 x 16 pixels over the bytes of 4 x 4.
      Dds(16, 16, 0, 64, 0),
      // A PNG cut in the middle of its data.
      PngBytes(std::vector<std::uint32_t>(64, 0xFF808080u), 8, 8).substr(0, 40),
  };
  for (const std::string& bytes : cases) {
    // A new texture for each input, so the null check cannot be met by what an earlier pass left.
    cDirectGraphicsTexture texture;
    EXPECT_FALSE(LoadTexture(texture, bytes));
    EXPECT_EQ(texture.GetD3DTexture(), nullptr);
  }
  std::string text = log.Text();
  // The result as the log has always given it, then the reader's reason, for each.
  EXPECT_EQ(CountOf(text, "Loading image failed: 0x88760b59: "), 3) << text;
  // The text searched for stops at the opening parenthesis, so whatever follows it in the log is
  // not pinned.
  EXPECT_NE(text.find("..\\..\\graphics\\source\\directx\\cDirectGraphicsTexture.cpp("), std::string::npos) << text;
}

namespace {

// Overwrites two bytes in place, low byte first. The string must already reach past at + 1, since
// indexing does not grow it.
void Put16(std::string& s, std::size_t at, std::uint32_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>(v >> 8);
}
void Put32(std::string& s, std::size_t at, std::uint32_t v) {
  Put16(s, at, v & 0xFFFF);
  Put16(s, at + 2, v >> 16);
}

// An uncompressed 24-bit TGA header declaring w x h, followed by `pixels` bytes.
std::string Tga(std::uint32_t w, std::uint32_t h, std::size_t pixels) {
  // The zeroed fields mean no identifier, no colour map and a bottom-left origin. Width and height
  // are 16-bit, so 16384 still fits.
  std::string s(18, '\0');
  s[2] = 2;
  Put16(s, 12, w);
  Put16(s, 14, h);
  s[16] = 24;
  return s + std::string(pixels, '\x40');
}

// A 24-bit BMP header declaring w x h, followed by `pixels` bytes.
std::string Bmp(std::uint32_t w, std::uint32_t h, std::size_t pixels) {
  std::string s(54, '\0');
  s[0] = 'B';
  s[1] = 'M';
  // The size field matches the real length of the file, so only the dimensions can disagree with
  // the pixel bytes.
  Put32(s, 2, static_cast<std::uint32_t>(54 + pixels));
  Put32(s, 10, 54);
  Put32(s, 14, 40);
  Put32(s, 18, w);
  Put32(s, 22, h);
  Put16(s, 26, 1);
  Put16(s, 28, 24);
  return s + std::string(pixels, '\x40');
}

// The CRC-32 that PNG chunks carry, computed bit by bit without a table. The expression 0u - (crc
// & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is applied only
// for set bits.
std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// A PNG signature and IHDR chunk declaring w x h RGBA pixels, and nothing else.
std::string PngHeader(std::uint32_t w, std::uint32_t h) {
  std::string chunk = "IHDR";
  for (std::uint32_t v : {w, h}) {
    // PNG integers are big-endian, hence the shifts from 24 down to 0; the cast keeps the low byte
    // of each.
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<char>(v >> shift));
  }
  // Eight bits per channel, colour type 6 (RGBA), then compression, filter and interlace methods
  // of 0. With the two dimensions that makes the 13 data bytes announced as 0x0d below.
  chunk += std::string("\x08\x06\x00\x00\x00", 5);
  std::string s = "\x89PNG\r\n\x1a\n";
  s += std::string("\x00\x00\x00\x0d", 4) + chunk;
  // The checksum covers the chunk type and data but not the length. It is correct here, so a
  // reader cannot refuse the header for a bad checksum.
  const std::uint32_t crc = Crc32(chunk);
  for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>(crc >> shift));
  return s;
}

}  // namespace

TEST_F(GraphicsTest, ImagesDeclaringMorePixelsThanTheirBytesAreRefused) {
  ASSERT_TRUE(CreateDevice());
  LogCapture log;
  // The two loading rows have exactly the bytes they need: 2 x 2 x 3 = 12 for the TGA, and two
  // rows padded to 8 = 16 for the BMP. The short TGA holds 12096 of its 12288 bytes. A bare 3000 x
  // 3000 header would need 27,000,000 bytes at 24 bits per pixel.
  const struct {
    const char* what;
    std::string bytes;
    bool loads;
  } cases[] = {
      {"small TGA", Tga(2, 2, 12), true},
      {"small BMP", Bmp(2, 2, 16), true},
      {"TGA header of 16384 x 16384", Tga(16384, 16384, 0), false},
      {"TGA header of 3000 x 3000", Tga(3000, 3000, 0), false},
      {"TGA one row short", Tga(64, 64, 64 * 63 * 3), false},
      {"BMP header of 16384 x 16384", Bmp(16384, 16384, 0), false},
      {"BMP header of 3000 x 3000", Bmp(3000, 3000, 0), false},
      {"PNG header of 16384 x 16384", PngHeader(16384, 16384), false},
      {"PNG header of 3000 x 3000", PngHeader(3000, 3000), false},
  };
  for (const auto& c : cases) {
    cDirectGraphicsTexture texture;
    EXPECT_EQ(c.loads, LoadTexture(texture, c.bytes)) << c.what;
    EXPECT_EQ(c.loads, texture.GetD3DTexture() != nullptr) << c.what;
  }
}

// A decoding failure does not fail the resource: Load returns true, the texture object exists
// without a device texture, and the registry finds the resource by name. Unload then drops the
// texture object too.
TEST_F(GraphicsTest, TextureResourceWithBadBytesIsLoadedButEmpty) {
  ASSERT_TRUE(CreateDevice());
  TempFolder folder;
  WriteFileText(folder.File("broken.png"), "\x89PNG\r\n\x1a\n but nothing after");
  cNameId name("texture-test-broken");
  cTextureResource resource(&name, new cFileSource(folder.File("broken.png")), cTextureResource::TextureTypeId());
  EXPECT_TRUE(resource.Load());
  ASSERT_NE(resource.GetTexture(), nullptr);
  EXPECT_EQ(resource.GetTexture()->GetD3DTexture(), nullptr);
  EXPECT_EQ(GetTextureRegistry().Find(name), &resource);
  // Binding an empty texture binds none.
  resource.GetTexture()->Bind(0);
  EXPECT_TRUE(resource.Unload());
  EXPECT_EQ(resource.GetTexture(), nullptr);
}

TEST_F(GraphicsTest, PowerOfTwoDeviceScalesTheTextureMatrix) {
  // Set before CreateDevice, so the device is created with the restriction in force.
  platform::SetTestNonPow2Textures(false);
  ASSERT_TRUE(CreateDevice());
  cDirectGraphicsTexture texture;
  bool loaded = LoadTexture(texture, PngBytes(std::vector<std::uint32_t>(600 * 300, 0xFF00FF00u), 600, 300));
  // Restored before the assertion on the load, which would leave the test on failure and keep the
  // setting off for later tests.
  platform::SetTestNonPow2Textures(true);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(texture.GetDesc().width, 1024u);
  EXPECT_EQ(texture.GetDesc().height, 512u);
  // 600 and 300 round up to 1024 and 512, and 600/1024 = 300/512 = 0.5859375: the part of the
  // texture that the image covers.
  EXPECT_FLOAT_EQ(texture.GetMatrix().m[0][0], 0.5859375f);
  EXPECT_FLOAT_EQ(texture.GetMatrix().m[1][1], 0.5859375f);
}

TEST_F(GraphicsTest, SwapExchangesImagesAndSelfSwapKeepsThem) {
  ASSERT_TRUE(CreateDevice());
  cDirectGraphicsTexture a, b;
  ASSERT_TRUE(LoadTexture(a, PngBytes({0xFF000001u}, 1, 1)));
  ASSERT_TRUE(LoadTexture(b, PngBytes({0xFF000002u, 0xFF000002u}, 2, 1)));
  platform::Texture* first = a.GetD3DTexture();
  // The device texture must survive a swap with itself, so the pointer is compared with the one
  // taken beforehand.
  a.Swap(a);
  EXPECT_EQ(a.GetD3DTexture(), first);
  a.Swap(b);
  EXPECT_EQ(b.GetD3DTexture(), first);
  EXPECT_EQ(a.GetImageWidth(), 2u);
  EXPECT_EQ(FirstTexel(a), 0xFF000002u);
}

TEST_F(GraphicsTest, VertexBufferLockRangesAndGrowth) {
  ASSERT_TRUE(CreateDevice());
  cVertexBuffer buffer(platform::D3DFVF_XYZ | platform::D3DFVF_TEX1, nullptr, 0);
  // Three position floats and one pair of texture coordinates: 12 + 8 = 20 bytes.
  EXPECT_EQ(buffer.GetStride(), 20u);
  buffer.SetCount(10);
  EXPECT_NE(buffer.Lock(0, 0), nullptr);
  buffer.Unlock();
  // With 10 vertices the last valid start is 9, so a lock starting at 10 gives null.
  EXPECT_EQ(buffer.Lock(10, 0), nullptr);
  // Lock(8, 5) is clipped to two vertices: the device accepts exactly that range.
  EXPECT_NE(buffer.Lock(8, 5), nullptr);
  buffer.Unlock();
  platform::VertexBuffer* before = buffer.GetD3DBuffer();
  // Shrinking keeps the device buffer and its capacity of 10. Only a count above the capacity,
  // such as 11 below, enlarges it, and then to exactly that count.
  buffer.SetCount(5);
  EXPECT_EQ(buffer.GetD3DBuffer(), before);
  EXPECT_EQ(buffer.GetCapacity(), 10u);
  buffer.SetCount(11);
  EXPECT_EQ(buffer.GetCapacity(), 11u);
  EXPECT_EQ(buffer.GetD3DBuffer()->GetSize(), 11u * 20u);

  const platform::VertexElement elements[] = {
      {0, 0, platform::D3DDECLTYPE_FLOAT3, 0, platform::D3DDECLUSAGE_POSITION, 0},
      {0, 12, platform::D3DDECLTYPE_FLOAT3, 0, platform::D3DDECLUSAGE_NORMAL, 0},
      {0, 24, platform::D3DDECLTYPE_FLOAT2, 0, platform::D3DDECLUSAGE_TEXCOORD, 0},
      platform::kVertexElementEnd};
  // A format of -1 selects the declaration. The count of 4 includes the end marker, and the stride
  // is 24 + 8 = 32.
  cVertexBuffer declared(-1, elements, 4);
  EXPECT_EQ(declared.GetStride(), 32u);
  EXPECT_NE(declared.GetDeclaration(), nullptr);
  EXPECT_EQ(declared.GetFvf(), 0u);
}

TEST_F(GraphicsTest, QuadIndicesWrapAtSixteenBits) {
  ASSERT_TRUE(CreateDevice());
  cIndexBuffer& indices = mGraphics->GetQuadGeometry().GetIndexBuffer();
  // Six indices for each quad make 30000 quads. At four vertices each they pass the 65536 values a
  // 16-bit index can hold.
  EXPECT_EQ(indices.GetCount(), 180000u);
  std::uint16_t* data = indices.Lock(0, 0);
  ASSERT_NE(data, nullptr);
  // 98304 is 6 x 16384, the start of quad 16384, whose first vertex 65536 wraps to 0. The quad
  // before it still reaches 16383 x 4 + 3 = 65535.
  EXPECT_EQ(data[98304], 0);
  EXPECT_EQ(data[6 * 16383 + 4], 65535);
  EXPECT_EQ(data[6], 4);
  EXPECT_EQ(data[9], 6);
  indices.Unlock();
}

TEST_F(GraphicsTest, EffectTablePicksDefaultThenLowestIdAndStoresNamesOnce) {
  // The order of declaration matters: b is interned before a and so gets the lower id.
  cNameId b("effect-test-b"), a("effect-test-a"), s1("effect-test-s1");
  std::vector<std::pair<cNameId, cNameId>> pairs = {{b, s1}, {a, s1}};
  cTechniqueTable lowest(pairs);
  EXPECT_EQ(lowest.GetCurrentTechnique(), b);  // interned first, so the lower id
  // Selecting an unknown technique returns false and leaves the current one in place.
  EXPECT_FALSE(lowest.SelectTechnique(cNameId("effect-test-missing")));
  EXPECT_EQ(lowest.GetCurrentTechnique(), b);
  EXPECT_TRUE(lowest.SelectTechnique(a));
  EXPECT_EQ(lowest.GetCurrentShader(), nullptr);
  // The default is appended last and still chosen, so its position in the list does not decide.
  pairs.push_back({DefaultNameId(), s1});
  cTechniqueTable withDefault(pairs);
  EXPECT_EQ(withDefault.GetCurrentTechnique(), DefaultNameId());
  cTechniqueTable empty({});
  EXPECT_EQ(empty.GetCurrentIndex(), -1);

  // The compiled form: the shared shader name is stored once.
  cNameId name("effect-test-resource");
  TempFolder folder;
  std::string compiled;
  // The layout is a string count, each string with its length in front, a pair count, then two
  // string indices for each pair. Here (0, 1) and (2, 1) stand for (b, s1) and (a, s1).
  Put32(compiled, 3);
  for (const char* text : {"effect-test-b", "effect-test-s1", "effect-test-a"}) {
    Put32(compiled, static_cast<std::uint32_t>(std::strlen(text)));
    compiled += text;
  }
  Put32(compiled, 2);
  Put32(compiled, 0);
  Put32(compiled, 1);
  Put32(compiled, 2);
  Put32(compiled, 1);
  WriteFileText(folder.File("e.geffect"), compiled);
  cEffectResource effect(&name, new cFileSource(folder.File("e.geffect")));
  ASSERT_TRUE(effect.Load());
  ASSERT_EQ(effect.GetPairs().size(), 2u);
  EXPECT_EQ(effect.GetPairs()[1].first, a);
  cMemoryStream written;
  effect.WriteCompiled(written);
  // Writing must reproduce the input byte for byte, including the order of the strings. The size
  // is passed because the data contains zero bytes.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(written.GetBuffer()), written.GetSize()), compiled);
}

}  // namespace
