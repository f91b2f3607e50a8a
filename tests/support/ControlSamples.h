// The controls' sample models and their sprite sheets, made by code so that the sample
// data and the tests agree (tools/make_control_samples writes them into data/).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Nodes "button" (one cell of a 2 x 2 sheet "button_sheet"), "check" (one cell of a
// 4 x 2 sheet "check_sheet"), "plain" (untextured unit quad), "track" (200 x 20),
// "thumb" (20 x 20), "pointer" (x -10..10, y 0..100), "picture" (0..1024 x 0..768 with
// the texture "picture"), "view" (0..480 x 0..320, the zoomer's window), "panel" and
// "plate" (unit quads 0..1 showing the two cells of "window_sheet"), "groove" (200 x 8)
// and "knob" (20 x 24), a slider's parts showing those cells, "item" (0..240 x 0..40,
// the bounds of a menu line), "line" (0..400 x 0..40, a wide text line), "block" (0..400 x 0..100, a few lines), "page" (0..620 x 0..120, a paragraph); motions
// "rotate" (clip "rotate": a full clockwise turn about z over 1 s), "states" (clips
// "normal", "mouse_over", "pushed", "disabled" holding the colours kStateColors) and
// "menu" (clips "appear", "disappear" and "premium_show": the alpha fades in, out, and
// out again while the panel grows a little).
std::string ControlGSceneBytes();
// Only the node "plain" (untextured unit quad): for packs that carry no textures.
std::string PlainQuadGSceneBytes();

struct ControlTexture {
  const char* name;
  std::uint32_t width, height;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, rows top first
};
std::vector<ControlTexture> ControlTextures();

// Cell colours of the two sheets, in (u, v) order of the cells: the button sheet's
// normal, over, pushed, disabled; the check sheet's eight cells row by row.
extern const std::uint32_t kButtonSheetColors[4];
extern const std::uint32_t kCheckSheetColors[2][4];
// The picture's 4 x 3 grid, rows top first.
extern const std::uint32_t kPictureColors[3][4];
// The colours of the "states" clips: normal, mouse_over, pushed, disabled.
extern const std::uint32_t kStateColors[4];
// The window sheet's panel and plate colours.
extern const std::uint32_t kWindowSheetColors[2];
