// The demo game's generated files in data/ are what make_demo_content writes today: the
// generator runs into a temporary folder and the pictures are compared decoded (so a
// different PNG encoder does not matter), the models byte for byte.
#include <gtest/gtest.h>

#include <set>

#include "basic/source/win32/Folders.h"
#include "graphics/GraphicsTestSupport.h"
#include "support/DemoContent.h"

namespace {

// Checks the demo pictures and models in three states against each other: the tables in memory,
// the files the generator writes into a fresh folder, and the files kept under kData. Decode turns
// an image file into pixels through a graphics device, so the fixture makes one first, and FileOf
// gives the same relative path under either root. A separate test without a device looks for stray
// files, and the last one probes single pixels of the kept pictures.
const std::string kData = VELMORA_SOURCE_DIR "/data";

class DemoContent : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    ASSERT_TRUE(CreateDevice());
  }

  // The decoded pixels (0xAARRGGBB, rows top first) of an image file; empty when it does not decode.
  std::vector<std::uint32_t> Decode(const std::string& path, std::uint32_t* width, std::uint32_t* height) {
    const std::string bytes = ReadFileText(path);
    platform::ImageInfo info;
    platform::Texture* texture = nullptr;
    std::vector<std::uint32_t> pixels;
    // An empty file or one that does not decode returns no pixels and leaves width and height
    // untouched, so callers start them at 0.
    if (bytes.empty() ||
        platform::CreateTextureFromFileInMemory(GetD3DDevice(), bytes.data(), bytes.size(), platform::kDefaultSizeNonPow2,
                                                platform::kDefaultSizeNonPow2, 1, 0, platform::D3DFMT_UNKNOWN,
                                                platform::D3DPOOL_MANAGED, platform::kFilterNone, platform::kFilterNone, 0,
                                                &info, &texture) != platform::kGfxOk)
      return pixels;
    platform::LockedRect locked;
    if (texture->LockRect(0, &locked, 0) == platform::kGfxOk) {
      // Rows are copied one at a time because the pitch, counted in bytes, can be larger than the
      // row's pixels need.
      for (std::uint32_t y = 0; y < info.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(locked.bits) + y * locked.pitch);
        pixels.insert(pixels.end(), row, row + info.width);
      }
      texture->UnlockRect(0);
    }
    texture->Release();
    *width = info.width;
    *height = info.height;
    return pixels;
  }

  static std::string FileOf(const std::string& root, const DemoImage& image) {
    return root + "/" + image.folder + "/" + image.name + (image.bmp ? ".bmp" : ".png");
  }
};

TEST_F(DemoContent, CheckedInFilesAreWhatTheGeneratorWrites) {
  TempFolder fresh;
  std::string failed;
  // On failure the message shows what the generator reported in "failed".
  ASSERT_TRUE(WriteDemoContent(fresh.Path(), &failed)) << failed;
  for (const DemoImage& image : DemoImages()) {
    SCOPED_TRACE(image.name);
    std::uint32_t w = 0, h = 0, checkedW = 0, checkedH = 0;
    const std::vector<std::uint32_t> made = Decode(FileOf(fresh.Path(), image), &w, &h);
    const std::vector<std::uint32_t> checkedIn = Decode(FileOf(kData, image), &checkedW, &checkedH);
    // A picture that did not decode still has width 0 here, and the test stops before comparing
    // pixels.
    ASSERT_EQ(w, image.width);
    ASSERT_EQ(h, image.height);
    // BMP wallpapers carry no alpha: they decode opaque.
    std::vector<std::uint32_t> expected = image.pixels;
    if (image.bmp)
      for (std::uint32_t& p : expected) p |= 0xFF000000u;
    EXPECT_TRUE(made == expected);
    EXPECT_EQ(checkedW, w);
    EXPECT_EQ(checkedH, h);
    // The fresh file already matched the table, so a difference here means that the kept file is
    // out of date.
    EXPECT_TRUE(checkedIn == made) << "run make_demo_content data";
  }
  for (const DemoModel& model : DemoModels()) {
    SCOPED_TRACE(model.file);
    EXPECT_EQ(ReadFileText(fresh.Path() + "/" + model.folder + "/" + model.file), model.bytes);
    EXPECT_TRUE(ReadFileText(kData + "/" + model.folder + "/" + model.file) == model.bytes)
        << "run make_demo_content data";
  }
}

// The opposite direction to the test above, which goes through the tables and so cannot notice a
// file that no table lists.
TEST(DemoContentFolders, HoldNothingButWhatTheGeneratorWrites) {
  std::set<std::string> made;
  for (const DemoImage& image : DemoImages()) made.insert(image.folder + "/" + image.name + (image.bmp ? ".bmp" : ".png"));
  for (const char* folder : {"game_pack/textures", "game_pack/wallpapers"}) {
    // Listing from inside the folder gives paths relative to it, which then match the
    // "folder/name" entries of the set. The pop must follow, or later relative paths would start
    // from here.
    PushCurrentFolder(kData + "/" + folder);
    std::vector<cPath> files;
    EnumerateFiles(nullptr, &files, "*.*", false);
    PopCurrentFolder();
    // With no files found the loop below would check nothing and pass.
    EXPECT_FALSE(files.empty()) << folder;
    for (const cPath& file : files) EXPECT_TRUE(made.count(std::string(folder) + "/" + file.GetPath())) << file.GetPath();
  }
}

TEST_F(DemoContent, PicturesHoldTheirFlatColoursAtKnownPoints) {
  struct Probe {
    const char* name;
    std::uint32_t x, y, color;
  } probes[] = {
      {"bg_shore", 128, 180, demo_colors::kSand}, {"bg_shore", 128, 100, demo_colors::kSea},
      {"bg_shore", 128, 10, demo_colors::kSky},   {"bg_loading", 20, 60, demo_colors::kNight},
      {"item_key", 40, 32, demo_colors::kBrass},  {"item_key", 18, 32, 0x00000000u},
      {"item_lamp", 32, 30, demo_colors::kLampOff}, {"item_lamp_on", 32, 30, demo_colors::kLampOn},
      {"wallpaper_0_16x9", 2, 34, demo_colors::kSea},
  };
  const std::vector<DemoImage> images = DemoImages();
  for (const Probe& probe : probes) {
    bool found = false;
    for (const DemoImage& image : images) {
      if (image.name != probe.name) continue;
      found = true;
      std::uint32_t w = 0, h = 0;
      const std::vector<std::uint32_t> pixels = Decode(FileOf(kData, image), &w, &h);
      // Must hold before the index below: a picture of the wrong size could be read past its end.
      ASSERT_EQ(pixels.size(), static_cast<std::size_t>(image.width) * image.height) << probe.name;
      // Rows lie top first, so the probe at (2, 34) reads element 34 * w + 2.
      EXPECT_EQ(pixels[probe.y * w + probe.x], probe.color) << probe.name << " " << probe.x << "," << probe.y;
    }
    // Catches a probe whose picture is no longer in the table, which would otherwise be skipped
    // silently.
    EXPECT_TRUE(found) << probe.name;
  }
}

}  // namespace
