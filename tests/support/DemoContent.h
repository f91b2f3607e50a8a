// The demo game's generated content ("Lantern Cove"): flat-shape textures, BMP wallpapers
// and the two models "demo" and "inventory", made by code so that the checked-in files
// and the tests agree (tools/make_demo_content writes them into data/).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DemoImage {
  std::string folder;  // under data/, '/' separated
  std::string name;    // the resource name, the file name without ".png" or ".bmp"
  bool bmp;            // a 24-bit BMP instead of a PNG (wallpapers)
  std::uint32_t width, height;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, rows top first
};
std::vector<DemoImage> DemoImages();

// "demo": one unit quad (-0.5..0.5) per texture, named as the texture, the untextured quad
// "plain", the guide's 640 x 480 zoomed picture "ui_zoom", the unit collision square
// "square", the diary button's shape "note", and the motions "window", "bar", "gauge",
// "panel", "speaker", "cat", "marker" and "beacon".
std::string DemoGSceneBytes();
// "inventory": quads of kItemModelSide units (centred) "key", "oil", "shell", "starfish",
// "bottle", "feather".
constexpr float kItemModelSide = 64.0f;
std::string InventoryGSceneBytes();

// "mg": the sample minigames' motions (tests/support/MinigameContent.cpp).
std::string MinigameGSceneBytes();

struct DemoModel {
  std::string folder, file;
  std::string bytes;
};
std::vector<DemoModel> DemoModels();

// 24-bit bottom-up BMP of the pixels (alpha dropped).
std::string BmpBytes(const std::vector<std::uint32_t>& pixels, std::uint32_t width, std::uint32_t height);

// Writes every image and model under the data folder, making the folders it needs;
// false with the failing path in *failed.
bool WriteDemoContent(const std::string& dataFolder, std::string* failed);

// Colours the tests probe.
namespace demo_colors {
constexpr std::uint32_t kSky = 0xFF8CC8F0u;
constexpr std::uint32_t kSea = 0xFF2870A8u;
constexpr std::uint32_t kSand = 0xFFE8D098u;
constexpr std::uint32_t kWood = 0xFF8A5A2Cu;
constexpr std::uint32_t kBrass = 0xFFD8A830u;
constexpr std::uint32_t kLampOff = 0xFF707880u;
constexpr std::uint32_t kLampOn = 0xFFFFE860u;
constexpr std::uint32_t kNight = 0xFF142038u;
constexpr std::uint32_t kPanel = 0xFF203048u;
constexpr std::uint32_t kPanelLight = 0xFF283C58u;
}  // namespace demo_colors
