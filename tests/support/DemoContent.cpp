#include "support/DemoContent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "basic/source/win32/Folders.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_image.h"
#include "support/DemoMotion.h"
#include "support/GSceneWriter.h"

// Sections: drawing, pictures, models, files.

using namespace demo_colors;

namespace {

// --- drawing ---

struct Point {
  float x, y;
};

// An RGBA picture that shapes are filled into; later shapes cover earlier ones. A pixel
// belongs to a shape when its centre does, so edges are hard and colours stay exact.
class Canvas {
 public:
  Canvas(std::uint32_t width, std::uint32_t height, std::uint32_t fill = 0)
      : mWidth(width), mHeight(height), mPixels(static_cast<std::size_t>(width) * height, fill) {}

  void Rect(float x0, float y0, float x1, float y1, std::uint32_t color) {
    Fill(color, x0, y0, x1, y1, [=](float x, float y) { return x >= x0 && x < x1 && y >= y0 && y < y1; });
  }
  void Circle(float cx, float cy, float r, std::uint32_t color) {
    Fill(color, cx - r, cy - r, cx + r, cy + r,
         [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; });
  }
  void Ring(float cx, float cy, float outer, float inner, std::uint32_t color) {
    Fill(color, cx - outer, cy - outer, cx + outer, cy + outer, [=](float x, float y) {
      const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
      return d <= outer * outer && d > inner * inner;
    });
  }
  // Even-odd rule.
  void Polygon(const std::vector<Point>& points, std::uint32_t color) {
    float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (const Point& p : points) {
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    Fill(color, x0, y0, x1, y1, [&points](float x, float y) {
      bool inside = false;
      for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Point& a = points[i];
        const Point& b = points[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
      }
      return inside;
    });
  }
  // Horizontal bands of the given height between rows y0 and y1, alternating two colours.
  void Stripes(float y0, float y1, float band, std::uint32_t first, std::uint32_t second) {
    const float w = static_cast<float>(mWidth);
    Fill(first, 0, y0, w, y1, [=](float, float y) { return y >= y0 && y < y1 && static_cast<int>((y - y0) / band) % 2 == 0; });
    Fill(second, 0, y0, w, y1, [=](float, float y) { return y >= y0 && y < y1 && static_cast<int>((y - y0) / band) % 2 == 1; });
  }
  // Vertical bands in the rectangle, alternating two colours.
  void Columns(float x0, float y0, float x1, float y1, float band, std::uint32_t first, std::uint32_t second) {
    Fill(first, x0, y0, x1, y1, [=](float x, float y) {
      return x >= x0 && x < x1 && y >= y0 && y < y1 && static_cast<int>((x - x0) / band) % 2 == 0;
    });
    Fill(second, x0, y0, x1, y1, [=](float x, float y) {
      return x >= x0 && x < x1 && y >= y0 && y < y1 && static_cast<int>((x - x0) / band) % 2 == 1;
    });
  }
  // A star of the given number of points, the first one up.
  void Star(float cx, float cy, float outer, float inner, int points, std::uint32_t color) {
    std::vector<Point> corners;
    for (int k = 0; k < 2 * points; ++k) {
      const float angle = static_cast<float>(M_PI) * static_cast<float>(k) / static_cast<float>(points);
      const float r = k % 2 == 0 ? outer : inner;
      corners.push_back({cx + r * std::sin(angle), cy - r * std::cos(angle)});
    }
    Polygon(corners, color);
  }

  DemoImage Take(const char* folder, const char* name, bool bmp = false) {
    return {folder, name, bmp, mWidth, mHeight, std::move(mPixels)};
  }

 private:
  // Tests the pixels of the bounding box only.
  template <typename Inside>
  void Fill(std::uint32_t color, float x0, float y0, float x1, float y1, Inside inside) {
    const auto first = [](float v) { return static_cast<std::int64_t>(std::floor(std::max(v, 0.0f))); };
    const std::int64_t left = first(x0), top = first(y0);
    const std::int64_t right = std::min<std::int64_t>(mWidth, first(x1) + 1);
    const std::int64_t bottom = std::min<std::int64_t>(mHeight, first(y1) + 1);
    for (std::int64_t y = top; y < bottom; ++y)
      for (std::int64_t x = left; x < right; ++x)
        if (inside(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f))
          mPixels[static_cast<std::size_t>(y) * mWidth + static_cast<std::size_t>(x)] = color;
  }

  std::uint32_t mWidth, mHeight;
  std::vector<std::uint32_t> mPixels;
};

// --- pictures ---

constexpr std::uint32_t kClear = 0x00000000u;
constexpr std::uint32_t kSkyLight = 0xFFA8D8F8u;
constexpr std::uint32_t kSeaLight = 0xFF4890C8u;
constexpr std::uint32_t kWoodDark = 0xFF5C3A1Cu;
constexpr std::uint32_t kRock = 0xFF6C6C74u;
constexpr std::uint32_t kWhite = 0xFFF4F4F0u;
constexpr std::uint32_t kRed = 0xFFC03030u;
constexpr std::uint32_t kDark = 0xFF202020u;
constexpr std::uint32_t kNightLight = 0xFF1C2C4Cu;
constexpr std::uint32_t kBeam = 0xFFB8A858u;
constexpr std::uint32_t kPaper = 0xFFF0E4C8u;
constexpr std::uint32_t kInk = 0xFF503820u;
constexpr std::uint32_t kGrey = 0xFF8C8C94u;
constexpr std::uint32_t kGreyDark = 0xFF5C5C64u;
constexpr std::uint32_t kSkin = 0xFFE8B890u;
constexpr std::uint32_t kNavy = 0xFF1C2850u;
constexpr std::uint32_t kCatGrey = 0xFF9090A0u;
constexpr std::uint32_t kGreen = 0xFF40A060u;

// The lighthouse on its rock at night, at any size; lit or dark.
void NightLighthouse(Canvas& c, float w, float h, bool lit) {
  c.Rect(0, 0, w, h, kNight);
  c.Circle(0.15f * w, 0.35f * h, 0.012f * w + 0.5f, kWhite);
  c.Circle(0.35f * w, 0.08f * h, 0.012f * w + 0.5f, kWhite);
  if (lit) {
    c.Polygon({{0.65f * w, 0.14f * h}, {0.0f, 0.02f * h}, {0.0f, 0.24f * h}}, kBeam);
    c.Polygon({{0.75f * w, 0.14f * h}, {w, 0.02f * h}, {w, 0.24f * h}}, kBeam);
  }
  c.Stripes(0.55f * h, h, 0.05f * h, kSea, kSeaLight);
  c.Polygon({{0.45f * w, h}, {0.55f * w, 0.62f * h}, {0.85f * w, 0.6f * h}, {0.95f * w, h}}, kRock);
  c.Polygon({{0.62f * w, 0.62f * h}, {0.66f * w, 0.22f * h}, {0.74f * w, 0.22f * h}, {0.78f * w, 0.62f * h}}, kWhite);
  c.Rect(0.62f * w, 0.42f * h, 0.78f * w, 0.48f * h, kRed);
  c.Rect(0.65f * w, 0.12f * h, 0.75f * w, 0.22f * h, lit ? kLampOn : kLampOff);
  c.Polygon({{0.64f * w, 0.12f * h}, {0.70f * w, 0.05f * h}, {0.76f * w, 0.12f * h}}, kRed);
}

std::vector<DemoImage> Backgrounds() {
  std::vector<DemoImage> out;
  {
    Canvas c(256, 192);
    c.Stripes(0, 96, 24, kSky, kSkyLight);
    c.Circle(40, 30, 14, 0xFFFFF4C0u);
    c.Stripes(96, 128, 8, kSea, kSeaLight);
    c.Rect(0, 128, 256, 192, kSand);
    // The lighthouse far out on the right, the boathouse on the left.
    c.Polygon({{196, 104}, {206, 92}, {236, 92}, {246, 104}}, kRock);
    c.Polygon({{212, 92}, {215, 56}, {227, 56}, {230, 92}}, kWhite);
    c.Rect(213, 72, 229, 77, kRed);
    c.Rect(214, 48, 228, 56, kLampOff);
    c.Rect(8, 84, 78, 140, kWood);
    c.Columns(8, 84, 78, 140, 10, kWood, kWoodDark);
    c.Polygon({{2, 86}, {43, 60}, {84, 86}}, kRed);
    out.push_back(c.Take("game_pack/textures", "bg_shore"));
  }
  {
    Canvas c(256, 192);
    c.Stripes(0, 192, 24, kWood, kWoodDark);
    c.Rect(40, 40, 216, 176, kWoodDark);
    c.Rect(48, 48, 208, 168, kWood);
    c.Rect(40, 96, 216, 104, kBrass);
    out.push_back(c.Take("game_pack/textures", "bg_chest"));
  }
  {
    Canvas c(256, 192);
    c.Columns(0, 0, 256, 150, 32, kGrey, kGreyDark);
    c.Rect(0, 150, 256, 192, kWoodDark);
    c.Circle(128, 60, 44, kNight);
    c.Circle(110, 44, 2.5f, kWhite);
    c.Circle(146, 70, 2.5f, kWhite);
    c.Ring(128, 60, 48, 44, kBrass);
    out.push_back(c.Take("game_pack/textures", "bg_lighthouse"));
  }
  {
    Canvas c(256, 192);
    NightLighthouse(c, 256, 192, false);
    out.push_back(c.Take("game_pack/textures", "bg_loading"));
  }
  return out;
}

std::vector<DemoImage> Items() {
  std::vector<DemoImage> out;
  {
    Canvas c(64, 64);
    c.Rect(8, 16, 56, 28, kWoodDark);
    c.Rect(8, 28, 56, 56, kWood);
    c.Rect(8, 36, 56, 40, kWoodDark);
    c.Rect(28, 24, 36, 34, kBrass);
    out.push_back(c.Take("game_pack/textures", "item_chest"));
  }
  {
    Canvas c(64, 64);
    c.Polygon({{8, 28}, {14, 4}, {62, 4}, {56, 28}}, kWoodDark);
    c.Rect(8, 28, 56, 56, kWood);
    // Empty inside: the oil goes to the bag the moment the lid opens.
    c.Rect(12, 28, 52, 36, kDark);
    out.push_back(c.Take("game_pack/textures", "item_lid_open"));
  }
  {
    Canvas c(64, 64);
    c.Ring(32, 24, 13, 7, kGrey);
    c.Rect(16, 24, 48, 56, kBrass);
    c.Circle(32, 36, 4, kDark);
    c.Rect(30, 36, 34, 46, kDark);
    out.push_back(c.Take("game_pack/textures", "item_lock"));
  }
  for (bool on : {false, true}) {
    Canvas c(64, 64);
    if (on) c.Circle(32, 30, 28, 0x80FFE860u);
    c.Rect(18, 48, 46, 60, kGreyDark);
    c.Circle(32, 30, 16, on ? kLampOn : kLampOff);
    c.Polygon({{18, 16}, {32, 4}, {46, 16}}, kGreyDark);
    out.push_back(c.Take("game_pack/textures", on ? "item_lamp_on" : "item_lamp"));
  }
  {
    Canvas c(64, 64);
    c.Circle(32, 24, 20, kWoodDark);
    c.Rect(12, 24, 52, 62, kWoodDark);
    c.Columns(16, 8, 48, 62, 8, 0xFF3C7880u, 0xFF2C5860u);  // painted planks
    c.Rect(16, 62, 48, 64, kClear);
    c.Circle(42, 42, 3, kBrass);
    out.push_back(c.Take("game_pack/textures", "item_door"));
  }
  {
    Canvas c(64, 64);
    c.Polygon({{32, 2}, {60, 30}, {44, 30}, {44, 62}, {20, 62}, {20, 30}, {4, 30}}, 0xFFC8A868u);
    out.push_back(c.Take("game_pack/textures", "item_path"));
  }
  {
    // A scallop: a fan of ribs over a small hinge.
    Canvas c(64, 64);
    std::vector<Point> fan{{32, 56}};
    for (int k = 0; k <= 12; ++k) {
      const float angle = static_cast<float>(M_PI) * (0.1f + 0.8f * static_cast<float>(k) / 12.0f);
      fan.push_back({32 - 28 * std::cos(angle), 52 - 40 * std::sin(angle)});
    }
    c.Polygon(fan, 0xFFF0A8A0u);
    for (int k = 1; k < 6; ++k) {
      const float angle = static_cast<float>(M_PI) * (0.1f + 0.8f * static_cast<float>(k) / 6.0f);
      c.Polygon({{31, 54}, {33, 54}, {33 - 26 * std::cos(angle), 52 - 38 * std::sin(angle)},
                 {31 - 26 * std::cos(angle), 52 - 38 * std::sin(angle)}},
                0xFFC87870u);
    }
    c.Rect(24, 52, 40, 60, 0xFFC87870u);
    out.push_back(c.Take("game_pack/textures", "item_shell"));
  }
  {
    Canvas c(64, 64);
    c.Star(32, 34, 28, 11, 5, 0xFFF08030u);
    c.Circle(32, 34, 4, 0xFFF8B060u);
    out.push_back(c.Take("game_pack/textures", "item_starfish"));
  }
  {
    Canvas c(64, 64);
    c.Rect(22, 28, 42, 60, kGreen);
    c.Polygon({{22, 30}, {28, 22}, {36, 22}, {42, 30}}, kGreen);
    c.Rect(28, 10, 36, 24, kGreen);
    c.Rect(28, 4, 36, 12, kWood);
    c.Rect(26, 36, 30, 54, 0xFF80D0A0u);
    out.push_back(c.Take("game_pack/textures", "item_bottle"));
  }
  {
    Canvas c(64, 64);
    c.Polygon({{12, 58}, {20, 30}, {40, 8}, {54, 6}, {50, 22}, {34, 44}}, kWhite);
    c.Polygon({{10, 60}, {12, 62}, {52, 8}, {50, 6}}, kGrey);
    out.push_back(c.Take("game_pack/textures", "item_feather"));
  }
  {
    Canvas c(64, 64);
    c.Ring(18, 32, 12, 6, kBrass);
    c.Rect(28, 29, 58, 35, kBrass);
    c.Rect(46, 35, 50, 44, kBrass);
    c.Rect(52, 35, 56, 42, kBrass);
    out.push_back(c.Take("game_pack/textures", "item_key"));
  }
  {
    Canvas c(64, 64);
    c.Ring(32, 18, 12, 8, kGreyDark);
    c.Rect(14, 22, 50, 58, kRed);
    c.Rect(14, 34, 50, 38, kBrass);
    c.Polygon({{50, 26}, {62, 14}, {62, 20}, {50, 32}}, kGreyDark);
    out.push_back(c.Take("game_pack/textures", "item_oil"));
  }
  return out;
}

std::vector<DemoImage> Interface() {
  std::vector<DemoImage> out;
  {
    Canvas c(256, 32);
    c.Stripes(0, 32, 4, kPanel, kPanelLight);
    c.Rect(0, 0, 256, 2, kBrass);
    out.push_back(c.Take("game_pack/textures", "ui_panel"));
  }
  {
    Canvas c(64, 64, 0x80101830u);
    c.Rect(0, 0, 64, 3, kBrass);
    c.Rect(0, 61, 64, 64, kBrass);
    c.Rect(0, 0, 3, 64, kBrass);
    c.Rect(61, 0, 64, 64, kBrass);
    out.push_back(c.Take("game_pack/textures", "ui_slot"));
  }
  {
    Canvas c(128, 32, kBrass);
    c.Rect(3, 3, 125, 29, kNavy);
    c.Rect(3, 3, 125, 8, kPanelLight);
    out.push_back(c.Take("game_pack/textures", "ui_button"));
  }
  {
    // A button's four looks as the button model's cells: normal, pushed (top row), under
    // the pointer, disabled (bottom row); each framed alike so no look shifts its label.
    Canvas c(256, 64, kBrass);
    const struct {
      float x, y;
      std::uint32_t face, shine;
    } looks[] = {{0, 0, kNavy, kPanelLight}, {128, 0, kNight, kNavy}, {0, 32, kPanelLight, kSeaLight}, {128, 32, kGreyDark, kGrey}};
    for (const auto& look : looks) {
      c.Rect(look.x + 3, look.y + 3, look.x + 125, look.y + 29, look.face);
      c.Rect(look.x + 3, look.y + 3, look.x + 125, look.y + 8, look.shine);
    }
    out.push_back(c.Take("game_pack/textures", "ui_button_cells"));
  }
  {
    Canvas c(64, 16, kBrass);
    c.Rect(0, 0, 64, 4, kLampOn);
    out.push_back(c.Take("game_pack/textures", "ui_gauge"));
  }
  {
    Canvas c(64, 64);
    c.Ring(32, 32, 30, 24, kLampOn);
    out.push_back(c.Take("game_pack/textures", "ui_marker"));
  }
  {
    Canvas c(32, 32);
    c.Star(16, 16, 15, 4, 4, kLampOn);
    c.Circle(16, 16, 3, kWhite);
    out.push_back(c.Take("game_pack/textures", "ui_sparkle"));
  }
  {
    // A drawing pin, head up: the bar's check box that pins the bar open.
    Canvas c(32, 32);
    c.Rect(14, 16, 18, 30, kDark);
    c.Rect(15, 16, 17, 29, kGrey);
    c.Circle(16, 10, 8, kDark);
    c.Circle(16, 10, 6.5f, kWhite);
    c.Rect(10, 15, 22, 19, kDark);
    c.Rect(11, 16, 21, 18, kWhite);
    out.push_back(c.Take("game_pack/textures", "ui_pin"));
  }
  {
    // Opaque inside: a window hides what it opens over.
    Canvas c(256, 192, kBrass);
    c.Rect(6, 6, 250, 186, 0xFF182840u);
    c.Stripes(6, 30, 12, kPanel, kPanelLight);
    out.push_back(c.Take("game_pack/textures", "ui_window"));
  }
  return out;
}

// The bands the rope and thread minigames draw: stripes along their length.
std::vector<DemoImage> Bands() {
  std::vector<DemoImage> out;
  {
    Canvas c(16, 4);
    c.Columns(0, 0, 16, 4, 4, 0xFFC8A064u, 0xFF8C6432u);
    out.push_back(c.Take("game_pack/textures", "l36_mg_rope"));
  }
  {
    Canvas c(16, 4);
    c.Columns(0, 0, 16, 4, 4, 0xFFF0E6D2u, 0xFFC83C32u);
    out.push_back(c.Take("game_pack/textures", "mgame_l08_ropes_1"));
  }
  return out;
}

std::vector<DemoImage> Pictures() {
  std::vector<DemoImage> out;
  {
    Canvas c(256, 192);
    NightLighthouse(c, 256, 192, true);
    out.push_back(c.Take("game_pack/textures", "pic_comic_end"));
  }
  for (bool smile : {false, true}) {
    Canvas c(64, 64);
    c.Circle(32, 32, 31, kNavy);
    c.Circle(32, 32, 20, kSkin);
    c.Polygon({{14, 36}, {50, 36}, {42, 58}, {22, 58}}, kWhite);  // the beard
    c.Rect(12, 8, 52, 18, kDark);                                  // the cap
    c.Circle(25, 28, 2.5f, kDark);
    c.Circle(39, 28, 2.5f, kDark);
    if (smile) c.Polygon({{24, 40}, {40, 40}, {32, 46}}, kRed);
    else c.Rect(26, 40, 38, 42, kRed);
    out.push_back(c.Take("game_pack/textures", smile ? "pic_keeper_smile" : "pic_keeper"));
  }
  for (int frame = 0; frame < 2; ++frame) {
    Canvas c(64, 64);
    c.Polygon({{12, 6}, {26, 20}, {12, 28}}, kCatGrey);
    c.Polygon({{52, 6}, {38, 20}, {52, 28}}, kCatGrey);
    c.Circle(32, 36, 22, kCatGrey);
    c.Circle(24, 32, 4, kGreen);
    c.Circle(40, 32, 4, kGreen);
    c.Polygon({{29, 42}, {35, 42}, {32, 46}}, 0xFFE090A0u);
    if (frame == 1) c.Circle(52, 52, 9, kWhite);  // the paw raised
    out.push_back(c.Take("game_pack/textures", frame == 0 ? "pic_cat_0" : "pic_cat_1"));
  }
  {
    Canvas c(128, 96, kPaper);
    c.Rect(24, 36, 104, 80, kInk);
    c.Rect(28, 52, 100, 76, kPaper);
    c.Rect(58, 44, 70, 58, kBrass);
    out.push_back(c.Take("game_pack/textures", "pic_page_chest"));
  }
  {
    Canvas c(128, 96, kPaper);
    c.Circle(64, 40, 22, kLampOn);
    c.Rect(44, 66, 84, 82, kInk);
    c.Polygon({{44, 22}, {64, 6}, {84, 22}}, kInk);
    out.push_back(c.Take("game_pack/textures", "pic_page_lamp"));
  }
  {
    Canvas c(128, 128);
    c.Stripes(0, 128, 16, kSand, 0xFFD8BC80u);
    out.push_back(c.Take("game_pack/textures", "pic_sand"));
  }
  {
    Canvas c(128, 128);
    c.Stripes(0, 128, 16, kSea, kSeaLight);
    out.push_back(c.Take("game_pack/textures", "pic_sea"));
  }
  return out;
}

// The diary, the comics and the guide: the book the diary opens into and the panel's
// diary button.
std::vector<DemoImage> Story() {
  std::vector<DemoImage> out;
  {
    Canvas c(256, 192, kClear);
    c.Rect(4, 8, 252, 188, kWoodDark);
    c.Rect(12, 14, 126, 182, kPaper);
    c.Rect(130, 14, 244, 182, kPaper);
    c.Rect(126, 8, 130, 188, kInk);
    out.push_back(c.Take("game_pack/textures", "ui_book"));
  }
  {
    Canvas c(64, 64);
    c.Rect(10, 8, 54, 56, kWoodDark);
    c.Rect(14, 12, 50, 52, kPaper);
    c.Rect(30, 12, 34, 52, kInk);
    c.Rect(40, 4, 46, 24, kRed);  // the ribbon
    out.push_back(c.Take("game_pack/textures", "ui_diary"));
  }
  return out;
}

// The pointer's shapes, one 32 x 32 picture each (the cursor scene puts each hotspot on
// the pointer's origin): the arrow, the hand over things that can be used, the arrow down
// over a way out, the refused click and the wait.
std::vector<DemoImage> Cursors() {
  constexpr std::uint32_t kEdge = 0xFF101010u;
  std::vector<DemoImage> out;
  const std::vector<Point> arrowEdge = {{0, 0}, {0, 27}, {7, 21}, {11, 31}, {16, 29}, {12, 20}, {21, 20}};
  const std::vector<Point> arrowFace = {{1.5f, 3.5f}, {1.5f, 23.5f}, {7.5f, 18.5f}, {11.5f, 28.5f},
                                        {14, 27.5f}, {10, 18.5f}, {17.5f, 18.5f}};
  {
    Canvas c(32, 32);
    c.Polygon(arrowEdge, kEdge);
    c.Polygon(arrowFace, kWhite);
    out.push_back(c.Take("game_pack/textures", "ui_cursor"));
  }
  {
    Canvas c(32, 32);
    // The pointing finger (fingertip at 13.5, 0), the folded fingers, the thumb, the cuff.
    c.Circle(13.5f, 4, 4, kEdge);
    c.Rect(9.5f, 4, 17.5f, 18, kEdge);
    c.Rect(6, 13, 27, 27, kEdge);
    c.Polygon({{1, 15}, {4, 12}, {10, 19}, {8, 24}}, kEdge);
    c.Rect(8, 26, 25, 32, kEdge);
    c.Circle(13.5f, 4, 2.5f, kSkin);
    c.Rect(11, 4, 16, 18, kSkin);
    c.Rect(7.5f, 14.5f, 25.5f, 25.5f, kSkin);
    c.Polygon({{2.5f, 15}, {4, 13.5f}, {9.5f, 19.5f}, {8, 22.5f}}, kSkin);
    c.Rect(17, 14.5f, 18, 21, kInk);
    c.Rect(21.5f, 14.5f, 22.5f, 21, kInk);
    c.Rect(9.5f, 27.5f, 23.5f, 30.5f, kWhite);
    out.push_back(c.Take("game_pack/textures", "ui_cursor_hand"));
  }
  {
    Canvas c(32, 32);
    c.Polygon({{10, 1}, {22, 1}, {22, 15}, {30, 15}, {16, 31}, {2, 15}, {10, 15}}, kEdge);
    c.Polygon({{12, 3}, {20, 3}, {20, 17}, {25.5f, 17}, {16, 28}, {6.5f, 17}, {12, 17}}, kLampOn);
    out.push_back(c.Take("game_pack/textures", "ui_cursor_down"));
  }
  {
    Canvas c(32, 32);
    c.Polygon(arrowEdge, kEdge);
    c.Polygon(arrowFace, kWhite);
    c.Ring(23, 23, 8.5f, 5.5f, kRed);
    c.Polygon({{17.5f, 26.5f}, {26.5f, 17.5f}, {28.5f, 19.5f}, {19.5f, 28.5f}}, kRed);
    out.push_back(c.Take("game_pack/textures", "ui_cursor_wrong"));
  }
  {
    Canvas c(32, 32);
    c.Rect(6, 1, 26, 5, kWoodDark);
    c.Rect(6, 27, 26, 31, kWoodDark);
    c.Polygon({{8, 5}, {24, 5}, {17.5f, 16}, {24, 27}, {8, 27}, {14.5f, 16}}, kEdge);
    c.Polygon({{10, 6.5f}, {22, 6.5f}, {16, 15}}, kPaper);
    c.Polygon({{16, 20}, {22, 25.5f}, {10, 25.5f}}, kBrass);
    out.push_back(c.Take("game_pack/textures", "ui_cursor_wait"));
  }
  return out;
}

std::vector<DemoImage> Wallpapers() {
  std::vector<DemoImage> out;
  const struct {
    const char* name;
    std::uint32_t width, height;
  } kinds[] = {{"wallpaper_0", 64, 48}, {"wallpaper_0_16x9", 64, 36}, {"wallpaper_0_4x3", 64, 48}};
  for (const auto& kind : kinds) {
    Canvas c(kind.width, kind.height);
    NightLighthouse(c, static_cast<float>(kind.width), static_cast<float>(kind.height), true);
    out.push_back(c.Take("game_pack/wallpapers", kind.name, true));
  }
  return out;
}

// The minigames' pieces: a parchment disc with an arrow pointing up, so a turned disc,
// piece or button shows which way it stands.
std::vector<DemoImage> MinigamePieces() {
  std::vector<DemoImage> out;
  {
    Canvas c(64, 64);
    c.Circle(32, 32, 31, kInk);
    c.Circle(32, 32, 28, kPaper);
    c.Polygon({{32, 8}, {48, 28}, {38, 28}, {38, 52}, {26, 52}, {26, 28}, {16, 28}}, kRed);
    out.push_back(c.Take("game_pack/textures", "mg_arrow"));
  }
  return out;
}

// --- models ---

constexpr float kGuideZoomWidth = 640.0f, kGuideZoomHeight = 480.0f;

struct TexturedVertex {
  float x, y, z, u, v;
};

// One unit quad shared by every node; v = 0 is the picture's top row.
struct UnitQuad {
  std::uint32_t vertexBuffer, indexBuffer;
};

// A width by height rectangle centred on the origin, showing the picture's top left span
// by span of it (a cell of a sheet for less than 1).
UnitQuad AddRectQuad(GSceneWriter& w, float width, float height, float span = 1.0f) {
  const float hw = 0.5f * width, hh = 0.5f * height, s = span;
  const TexturedVertex vertices[4] = {{-hw, -hh, 0, 0, s}, {-hw, hh, 0, 0, 0}, {hw, hh, 0, s, 0}, {hw, -hh, 0, s, s}};
  return {w.AddVertexBuffer(platform::D3DFVF_XYZ | platform::D3DFVF_TEX1, vertices, sizeof(TexturedVertex), 4),
          w.AddIndexBuffer({0, 1, 2, 0, 2, 3})};
}

// A square of the given side (a unit quad by default).
UnitQuad AddUnitQuad(GSceneWriter& w, float side = 1.0f, float span = 1.0f) { return AddRectQuad(w, side, side, span); }

// A node drawing the quad, whose bounds are width by height (height 0: a square).
void AddQuadNode(GSceneWriter& w, const UnitQuad& quad, const std::string& name, const char* texture,
                 float width = 1.0f, float height = 0.0f) {
  GSceneNode node{};
  node.name = w.Name(name);
  node.kind = kNodeStatic;
  const float hw = 0.5f * width, hh = 0.5f * (height > 0.0f ? height : width);
  const float box[6] = {-hw, -hh, 0.0f, hw, hh, 0.0f};
  for (int i = 0; i < 6; ++i) node.box[i] = box[i];
  node.vertexBuffer = quad.vertexBuffer;
  node.vertices = {0, 4};
  node.indexBuffer = quad.indexBuffer;
  node.indices = {0, 6};
  GSceneRange textures{0, 0};
  if (texture) {
    const std::uint32_t slot = w.Texture(texture);
    textures = {slot, slot + 1};
  }
  node.subsets = {w.Count(kGSceneSubsets), w.Count(kGSceneSubsets) + 1};
  w.Add(kGSceneSubsets, GSceneSubset{0, 2, textures});
  w.Add(kGSceneNodes, node);
}

void AddMotions(GSceneWriter& w) {
  // Windows grow from 90 % and fade in; the motion sits on a container of scale 1.
  AddMotion(w, "window", {{{-0.1f, -0.1f, 0}, kNone, kTransparent}, {kNone, kNone, kOpaque}},
            {{"appear", 0, 1, 0.3f}, {"disappear", 1, 0, 0.3f}});
  // The credits page fades in, stands for twelve seconds (or until a click) and fades out.
  AddMotion(w, "credits", {{kNone, kNone, kTransparent}, {kNone, kNone, kOpaque}, {kNone, kNone, kOpaque}},
            {{"appear", 0, 1, 0.5f}, {"working", 1, 2, 12.0f}, {"disappear", 1, 0, 0.5f}});
  // The inventory bar slides up from below the panel.
  AddMotion(w, "bar", {{kNone, {0, -90, 0}, kOpaque}, {kNone, kNone, kOpaque}},
            {{"show_inv_panel", 0, 1, 0.3f}, {"hide_inv_panel", 1, 0, 0.3f}});
  // The hint gauge fills from the left edge of its container: x scale 0 to 1 in one second.
  AddMotion(w, "gauge", {{{-1, 0, 0}, kNone, kOpaque}, {kNone, kNone, kOpaque}}, {{"hint_fill", 0, 1, 1.0f}});
  // The panel: rises (0-1), the list panel fades (2-3), shakes (3-5), the strip steps (6-8).
  AddMotion(w, "panel",
            {{kNone, {0, -120, 0}, kOpaque},
             {kNone, kNone, kOpaque},
             {kNone, kNone, kTransparent},
             {kNone, kNone, kOpaque},
             {kNone, {6, 0, 0}, kOpaque},
             {kNone, {-6, 0, 0}, kOpaque},
             {kNone, kNone, kOpaque},
             {kNone, {-64, 0, 0}, kOpaque},
             {kNone, {-128, 0, 0}, kOpaque}},
            {{"show_panel", 0, 1, 0.5f},
             {"show_ispy_panel", 2, 3, 0.3f},
             {"hide_ispy_panel", 3, 2, 0.3f},
             {"new_ispy_panel", 2, 3, 0.3f},
             {"complete", 3, 2, 0.5f},
             {"gear", 1, 1, 0.5f},
             {"shake", 3, 6, 0.3f},
             {"move1", 6, 7, 0.3f},
             {"move2", 6, 8, 0.5f}});
  // The speaker slides in a little from the left as it fades in (never past the screen's
  // edge), bobs while talking, hops for a smile.
  AddMotion(w, "speaker",
            {{kNone, {-120, 0, 0}, kTransparent},
             {kNone, kNone, kOpaque},
             {kNone, {0, 8, 0}, kOpaque},
             {kNone, {0, 16, 0}, kOpaque}},
            {{"move_in", 0, 1, 0.4f},
             {"dialog_start", 1, 2, 0.25f},
             {"dialog_stop", 2, 1, 0.25f},
             {"move_out", 1, 0, 0.4f},
             {"default", 1, 1, 0.1f},
             {"smile", 1, 3, 0.3f}});
  AddMotion(w, "cat", {{kNone, kNone, kTransparent}, {kNone, kNone, kOpaque}}, {{"show", 0, 1, 1.0f}});
  // Minigames: "win" dims the board (the one animation the base waits for); it keeps its
  // size, so that the pieces on it stay on it. The help is a panel of its own ("mg.help"):
  // the board stays where it is.
  AddMotion(w, "minigame", {{kNone, kNone, kOpaque}, {kNone, kNone, {1, 1, 1, 0.4f}}}, {{"win", 0, 1, 0.5f}});
  // The extras carousels: "moveN" slides the strip from position N - 1 to N, one 128-unit
  // step each, for up to 25 steps.
  {
    std::vector<Key> keys;
    std::vector<Clip> clips;
    static const std::vector<std::string> names = [] {
      std::vector<std::string> out;
      for (int i = 1; i <= 25; ++i) out.push_back("move" + std::to_string(i));
      return out;
    }();
    for (int i = 0; i <= 25; ++i) keys.push_back({kNone, {-128.0f * static_cast<float>(i), 0, 0}, kOpaque});
    for (int i = 1; i <= 25; ++i)
      clips.push_back({names[static_cast<std::size_t>(i - 1)].c_str(), static_cast<float>(i - 1), static_cast<float>(i), 0.3f});
    AddMotion(w, "carousel", keys, clips);
  }
  // A hint's beacon: pops up from nothing, beats twice and fades as it grows on, three
  // seconds in all, so that a player looking elsewhere still meets it. On a container of
  // scale 1, as every motion whose keys change the size.
  AddMotion(w, "beacon",
            {{{-1, -1, 0}, kNone, kTransparent},
             {kNone, kNone, kOpaque},
             {{-0.25f, -0.25f, 0}, kNone, kOpaque},
             {kNone, kNone, kOpaque},
             {{-0.25f, -0.25f, 0}, kNone, kOpaque},
             {kNone, kNone, kOpaque},
             {{0.4f, 0.4f, 0}, kNone, kTransparent}},
            {{"hint", 0, 6, 3.0f}});
  // Markers pop up from nothing and fade as they grow on.
  AddMotion(w, "marker",
            {{{-1, -1, 0}, kNone, kTransparent}, {kNone, kNone, kOpaque}, {{0.5f, 0.5f, 0}, kNone, kTransparent}},
            {{"hint", 0, 2, 1.0f}, {"active", 0, 2, 0.4f}, {"ispy_f", 0, 2, 0.6f}});
  // Diary pages and backgrounds: "show" fades a side in, "hide" out; each rests at its
  // first frame when posed.
  AddMotion(w, "book", {{kNone, kNone, kTransparent}, {kNone, kNone, kOpaque}},
            {{"show", 0, 1, 0.4f}, {"hide", 1, 0, 0.4f}});
  // The diary button: rests, grows under the pointer, wobbles when the diary has news.
  AddMotion(w, "note",
            {{kNone, kNone, kOpaque},
             {{0.15f, 0.15f, 0}, kNone, kOpaque},
             {kNone, kNone, kOpaque},
             {kNone, {5, 0, 0}, kOpaque},
             {kNone, {-5, 0, 0}, kOpaque},
             {kNone, kNone, kOpaque}},
            {{"normal", 0, 0, 0.1f}, {"mouse_over", 0, 1, 0.2f}, {"shake", 2, 5, 0.5f}});
  // Small popups stay up for two seconds, then leave by themselves.
  AddMotion(w, "popup", {{{-0.1f, -0.1f, 0}, kNone, kTransparent}, {kNone, kNone, kOpaque}},
            {{"appear", 0, 1, 0.3f}, {"working", 1, 1, 2.0f}, {"disappear", 1, 0, 0.3f}});
  // A guide picture grows from its slot to the middle of the book.
  AddMotion(w, "zoom", {{{-0.7f, -0.7f, 0}, kNone, kTransparent}, {kNone, kNone, kOpaque}}, {{"zoom", 0, 1, 0.3f}});
  // The game panel's slot strip steps one slot (70 units) per scroll; its minigame
  // panel fades in and out.
  AddMotion(w, "strip", {{kNone, kNone, kOpaque}, {kNone, {-70, 0, 0}, kOpaque}, {kNone, {-140, 0, 0}, kOpaque}},
            {{"move1", 0, 1, 0.3f}, {"move2", 1, 2, 0.3f}});
  AddMotion(w, "mgame", {{kNone, kNone, kTransparent}, {kNone, kNone, kOpaque}},
            {{"show_mgame_panel", 0, 1, 0.3f}, {"hide_mgame_panel", 1, 0, 0.3f}});
  // The hidden-object list's strip fades in over the inventory bar while a list is up.
  AddMotion(w, "list", {{kNone, kNone, kTransparent}, {kNone, kNone, kOpaque}},
            {{"show_ispy_panel", 0, 1, 0.3f}, {"new_ispy_panel", 0, 1, 0.3f}, {"hide_ispy_panel", 1, 0, 0.3f}});
}

// --- files ---

bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && ok;
}

void Put16(std::string& out, std::uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}
void Put32(std::string& out, std::uint32_t value) {
  Put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
  Put16(out, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace

void AddMotion(GSceneWriter& w, const char* name, const std::vector<Key>& keys, const std::vector<Clip>& clips,
               const std::vector<float>& turns) {
  GSceneMotion motion{};
  motion.name = w.Name(name);
  std::vector<float> times;
  std::vector<GSceneVec3> scales, translations;
  std::vector<GSceneVec4> colors;
  for (const Key& key : keys) {
    times.push_back(static_cast<float>(times.size()));
    scales.push_back(key.scale);
    translations.push_back(key.translation);
    colors.push_back(key.color);
  }
  motion.keyTimes = w.AddKeyTimes(times);
  motion.scaleKeys = w.AddVec3s(scales);
  motion.rotationKeys = {0, 0};
  if (!turns.empty()) {
    std::vector<GSceneVec4> quaternions;
    for (float degrees : turns) {
      const float half = degrees * 3.14159265358979f / 360.0f;
      quaternions.push_back({0, 0, std::sin(half), std::cos(half)});
    }
    motion.rotationKeys = w.AddVec4s(quaternions);
  }
  motion.translationKeys = w.AddVec3s(translations);
  motion.colorKeys = w.AddVec4s(colors);
  motion.clips.first = w.Count(kGSceneClips);
  for (const Clip& clip : clips) w.Add(kGSceneClips, GSceneClip{w.Name(clip.name), clip.start, clip.end, clip.seconds, 0});
  motion.clips.end = w.Count(kGSceneClips);
  w.Add(kGSceneMotions, motion);
}

std::vector<DemoImage> DemoImages() {
  std::vector<DemoImage> out;
  for (auto part : {Backgrounds, Items, Interface, Bands, Pictures, Story, Cursors, Wallpapers, MinigamePieces})
    for (DemoImage& image : part()) out.push_back(std::move(image));
  return out;
}

void AddRectCollision(GSceneWriter& w, const char* name, float x0, float y0, float x1, float y1) {
  GSceneCollision rect{};
  rect.name = w.Name(name);
  rect.kind = 2;
  const float box[6] = {x0, y0, 0, x1, y1, 0};
  for (int i = 0; i < 6; ++i) rect.box[i] = box[i];
  rect.positions = w.AddVec3s({{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
  rect.indices.first = w.Count(kGSceneCollisionIndices);
  for (std::uint16_t i : {0, 1, 2, 0, 2, 3}) w.Add(kGSceneCollisionIndices, i);
  rect.indices.end = w.Count(kGSceneCollisionIndices);
  w.Add(kGSceneCollisions, rect);
}

std::string DemoGSceneBytes() {
  GSceneWriter w;
  const UnitQuad quad = AddUnitQuad(w);
  for (const DemoImage& image : DemoImages())
    if (!image.bmp) AddQuadNode(w, quad, image.name, image.name.c_str());
  AddQuadNode(w, quad, "plain", nullptr);
  // A button shifts its texture by half the sheet for each look: one cell at a time.
  AddQuadNode(w, AddUnitQuad(w, 1.0f, 0.5f), "ui_button_cell", "ui_button_cells");
  // The guide's zoomed picture at its full size, so that its motion ("zoom") can sit on
  // it at scale 1.
  AddQuadNode(w, AddRectQuad(w, kGuideZoomWidth, kGuideZoomHeight), "ui_zoom", "ui_slot", kGuideZoomWidth, kGuideZoomHeight);

  AddRectCollision(w, "square", -0.5f, -0.5f, 0.5f, 0.5f);
  // The diary button's shape: the button stands at scale 1 for its motion ("note").
  AddRectCollision(w, "note", -50.0f, -18.0f, 50.0f, 18.0f);

  AddMotions(w);
  return w.Bytes();
}

std::string InventoryGSceneBytes() {
  GSceneWriter w;
  // In screen units, as item views draw them: the found-items window, trails, the cursor.
  const UnitQuad quad = AddUnitQuad(w, kItemModelSide);
  for (const char* item : {"key", "oil", "shell", "starfish", "bottle", "feather"})
    AddQuadNode(w, quad, item, (std::string("item_") + item).c_str(), kItemModelSide);
  return w.Bytes();
}

std::vector<DemoModel> DemoModels() {
  return {{"game_pack/models", "demo.gscene", DemoGSceneBytes()},
          {"game_pack/models", "inventory.gscene", InventoryGSceneBytes()},
          {"game_pack/models", "mg.gscene", MinigameGSceneBytes()}};
}

std::string BmpBytes(const std::vector<std::uint32_t>& pixels, std::uint32_t width, std::uint32_t height) {
  const std::uint32_t rowBytes = (width * 3 + 3) / 4 * 4;
  const std::uint32_t dataBytes = rowBytes * height;
  std::string out = "BM";
  Put32(out, 54 + dataBytes);
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, width);
  Put32(out, height);
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);  // no compression
  Put32(out, dataBytes);
  Put32(out, 2835);  // 72 dots per inch
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  for (std::uint32_t row = height; row-- > 0;) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(row) * width + x];
      out.push_back(static_cast<char>(p & 0xFF));
      out.push_back(static_cast<char>((p >> 8) & 0xFF));
      out.push_back(static_cast<char>((p >> 16) & 0xFF));
    }
    out.append(rowBytes - width * 3, '\0');
  }
  return out;
}

bool WriteDemoContent(const std::string& dataFolder, std::string* failed) {
  for (const char* folder : {"game_pack/textures", "game_pack/wallpapers", "game_pack/models"})
    CreateDirectoryRecursive(dataFolder + "/" + folder);
  for (const DemoImage& image : DemoImages()) {
    const std::string path = dataFolder + "/" + image.folder + "/" + image.name + (image.bmp ? ".bmp" : ".png");
    const bool ok = image.bmp ? WriteBytes(path, BmpBytes(image.pixels, image.width, image.height))
                              : platform::WritePng(path, image.pixels.data(), image.width, image.height);
    if (!ok) {
      if (failed) *failed = path;
      return false;
    }
  }
  for (const DemoModel& model : DemoModels()) {
    const std::string path = dataFolder + "/" + model.folder + "/" + model.file;
    if (!WriteBytes(path, model.bytes)) {
      if (failed) *failed = path;
      return false;
    }
  }
  return true;
}
