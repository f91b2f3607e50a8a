// Image files as content authors bring them: damaged files are refused one by one and
// named once in the log.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "graphics/source/directx/cTextureResource.h"
#include "resource_man/source/cFileSource.h"

namespace {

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
  EXPECT_EQ(CountOf(log.Text(), "Loading image failed"), 4) << log.Text();
  EXPECT_EQ(CountOf(log.Text(), "..\\..\\graphics\\source\\directx\\cDirectGraphicsTexture.cpp("), 4) << log.Text();
}

}  // namespace
