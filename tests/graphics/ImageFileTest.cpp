// Image files as content authors bring them: run-length TGAs, and damaged files, which
// are refused one by one and named once in the log.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "graphics/source/directx/cTextureResource.h"
#include "resource_man/source/cFileSource.h"

namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// A 24 x 24 top-left TGA of type 10: each row a run of 12 pixels and 12 raw ones, then
// the TGA 2 footer.
std::string RunTga() {
  std::string out(18, '\0');
  out[2] = 10;
  out[12] = 24;
  out[14] = 24;
  out[16] = 24;
  out[17] = 0x20;
  for (int y = 0; y < 24; ++y) {
    out += static_cast<char>(0x80 | 11);
    out += Bytes({0x30, 0x20, static_cast<char>(0x10 + y)});  // blue, green, red
    out += static_cast<char>(11);
    for (int x = 12; x < 24; ++x) out += Bytes({x * 8, y * 8, 0x80});
  }
  return out + std::string(8, '\0') + "TRUEVISION-XFILE." + std::string(1, '\0');
}
constexpr std::size_t kRunTgaDataEnd = 18 + 24 * (4 + 1 + 36);

std::uint32_t Texel(cDirectGraphicsTexture& texture, std::uint32_t x, std::uint32_t y) {
  cTextureLock lock;
  if (!texture.Lock(&lock, 0, false)) return 0;
  std::uint32_t value;
  std::memcpy(&value, static_cast<std::uint8_t*>(lock.bits) + static_cast<std::size_t>(lock.pitch) * y + 4 * x, 4);
  texture.Unlock(0);
  return value | 0xFF000000u;
}

std::string Fixture(const std::string& name) { return ReadFileText(VELMORA_FIXTURES "/images/" + name); }

// The colour JPEG fixture with the counts of its first Huffman table made impossible:
// the reader fails inside the table's marker.
std::string JpegWithBogusHuffmanTable() {
  std::string bytes = Fixture("colour.jpg");
  const std::size_t dht = bytes.find("\xFF\xC4");
  if (dht == std::string::npos || dht + 5 + 16 > bytes.size()) return "";
  for (std::size_t i = 0; i < 16; ++i) bytes[dht + 5 + i] = '\xFF';
  return bytes;
}

TEST_F(GraphicsTest, RunLengthTgasCutShortOrWithAFlippedSizeBitAreRefused) {
  ASSERT_TRUE(CreateDevice());
  const std::string whole = RunTga();
  {
    cDirectGraphicsTexture texture;
    ASSERT_TRUE(LoadTexture(texture, whole));
    EXPECT_EQ(texture.GetImageWidth(), 24u);
    EXPECT_EQ(texture.GetImageHeight(), 24u);
    EXPECT_EQ(Texel(texture, 0, 5), 0xFF152030u);
    EXPECT_EQ(Texel(texture, 13, 2), 0xFF801068u);
  }
  std::vector<std::pair<std::string, std::string>> cases;
  for (std::size_t cut = 19; cut < kRunTgaDataEnd; cut += 37)
    cases.emplace_back("cut at " + std::to_string(cut), whole.substr(0, cut));
  cases.emplace_back("cut before the last pixel", whole.substr(0, kRunTgaDataEnd - 1));
  for (int bit : {0, 5, 10, 13}) {  // each makes the side larger
    for (std::size_t at : {12u, 14u}) {
      std::string flipped = whole;
      flipped[at + bit / 8] = static_cast<char>(flipped[at + bit / 8] ^ (1 << (bit % 8)));
      cases.emplace_back((at == 12 ? "width" : "height") + std::string(" bit ") + std::to_string(bit), flipped);
    }
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    LogCapture log;
    cDirectGraphicsTexture texture;
    EXPECT_FALSE(LoadTexture(texture, c.second));
    EXPECT_EQ(texture.GetD3DTexture(), nullptr);
    EXPECT_NE(log.Text().find("its run-length data ends after "), std::string::npos) << log.Text();
  }
}

TEST_F(GraphicsTest, ADamagedJpegSpoilsNoJpegAfterIt) {
  ASSERT_TRUE(CreateDevice());
  const std::string bogus = JpegWithBogusHuffmanTable();
  ASSERT_FALSE(bogus.empty());
  LogCapture log;
  for (int round = 0; round < 2; ++round) {
    cDirectGraphicsTexture damaged, good;
    EXPECT_FALSE(LoadTexture(damaged, bogus));
    ASSERT_TRUE(LoadTexture(good, Fixture("colour.jpg"))) << log.Text();
    EXPECT_EQ(good.GetImageWidth(), 24u);
  }
  EXPECT_NE(log.Text().find("its JPEG header is damaged (Bogus Huffman table definition)"), std::string::npos)
      << log.Text();
}

TEST_F(GraphicsTest, ARefusedImageIsNamedOnceWithItsFileAndReason) {
  ASSERT_TRUE(CreateDevice());
  TempFolder folder;
  std::string cutPng = PngBytes(std::vector<std::uint32_t>(64, 0xFF808080u), 8, 8);
  cutPng.resize(cutPng.size() - 20);
  const struct {
    const char* file;
    std::string bytes;  // empty: an empty file, which its source cannot read
    const char* reason;
  } cases[] = {
      {"cut.png", cutPng, "its PNG data is damaged ("},
      {"bogus.jpg", JpegWithBogusHuffmanTable(), "its JPEG header is damaged (Bogus Huffman table definition)"},
      {"cut.tga", RunTga().substr(0, 500), "its run-length data ends after "},
      {"text.png", "no picture at all", "its bytes are no image this game reads"},
      {"gone.png", "", "its file is empty or cannot be read"},
  };
  LogCapture log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFileText(folder.File(c.file), c.bytes);
    const cNameId name(std::string("image-file-test-") + c.file);
    cTextureResource resource(&name, new cFileSource(folder.File(c.file)), cTextureResource::TextureTypeId());
    // Loaded, unloaded, loaded and reloaded: the game does each of these to a texture.
    for (int i = 0; i < 2; ++i) {
      resource.Load();
      resource.Reload();
      resource.Unload();
    }
    const std::string line = "Loading image failed: 0x" + std::string(c.bytes.empty() ? "8876086c" : "88760b59") +
                             ": image " + name.GetString() + " (" + folder.File(c.file) + ") is not shown: " + c.reason;
    const std::string text = log.Text();
    EXPECT_EQ(CountOf(text, line), 1) << text;
    EXPECT_EQ(CountOf(text, name.GetString()), 1) << text;
  }
  EXPECT_EQ(CountOf(log.Text(), "Loading image failed"), 5) << log.Text();
  EXPECT_EQ(CountOf(log.Text(), "..\\..\\graphics\\source\\directx\\cDirectGraphicsTexture.cpp("), 5) << log.Text();
}

}  // namespace
