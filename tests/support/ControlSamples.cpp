/*
 * Builds the controls' test models in memory with GSceneWriter and paints matching sprite sheets
 * as plain grids of coloured cells. Quads go through one helper that writes vertices, indices,
 * subset and node; motions are put together from key lists and named clips. The two sides meet by
 * name and by cell: a model names a texture that ControlTextures supplies, and its texture
 * coordinates pick a cell of that sheet. Ranges are taken from the writer's current counts, so the
 * order of the Add calls matters.
 */
#include "support/ControlSamples.h"

#include <cmath>

#include "platform/gfx/gfx.h"
#include "support/GSceneWriter.h"

using namespace platform;

// The extern declarations in the header give these arrays external linkage; without that include,
// const would keep them local to this file.
const std::uint32_t kButtonSheetColors[4] = {0xFF2060C0u, 0xFF40A0FFu, 0xFF103060u, 0xFF808080u};
const std::uint32_t kCheckSheetColors[2][4] = {{0xFF600000u, 0xFFA00000u, 0xFF300000u, 0xFF006000u},
                                               {0xFF00A000u, 0xFF003000u, 0xFF606060u, 0xFF909090u}};
const std::uint32_t kPictureColors[3][4] = {{0xFFC00000u, 0xFF00C000u, 0xFF0000C0u, 0xFFC0C000u},
                                            {0xFFC000C0u, 0xFF00C0C0u, 0xFF804000u, 0xFF408000u},
                                            {0xFF004080u, 0xFF800040u, 0xFF404040u, 0xFFE0E0E0u}};
const std::uint32_t kStateColors[4] = {0xFFFFFFFFu, 0xFFFFFF00u, 0xFFFF8000u, 0xFF404040u};
const std::uint32_t kWindowSheetColors[2] = {0xFF1C2440u, 0xFFC09030u};

namespace {

// The field order has to match D3DFVF_XYZ | D3DFVF_TEX1: three position floats, then one texture
// coordinate pair, 20 bytes in all.
struct TexturedVertex {
  float x, y, z, u, v;
};

// Channels of a packed colour as 0..1.
GSceneVec4 Unpack(std::uint32_t argb) {
  // The result is in red, green, blue, alpha order, although alpha is the top byte of the input.
  // 0xFFFF8000 becomes (1, 0.502, 0, 1).
  return {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
          ((argb >> 24) & 0xFF) / 255.0f};
}

// A quad from (x0, y0) to (x1, y1) showing the texture rectangle (u0, v0)-(u1, v1).
void AddQuadCell(GSceneWriter& w, const char* name, float x0, float y0, float x1, float y1, float u0, float v0,
                 float u1, float v1, std::uint32_t texture, bool textured) {
  // v runs against y: the lower corners at y0 take v1 and the upper ones at y1 take v0, so the
  // picture's top row lands on the quad's upper edge.
  const TexturedVertex vertices[4] = {
      {x0, y0, 0, u0, v1}, {x0, y1, 0, u0, v0}, {x1, y1, 0, u1, v0}, {x1, y0, 0, u1, v1}};
  GSceneNode node{};
  node.name = w.Name(name);
  node.kind = kNodeStatic;
  // The smallest corner first, then the largest; callers therefore pass x0 <= x1 and y0 <= y1. The
  // quad is flat, so both z values are 0.
  const float box[6] = {x0, y0, 0.0f, x1, y1, 0.0f};
  for (int i = 0; i < 6; ++i) node.box[i] = box[i];
  node.vertexBuffer = w.AddVertexBuffer(D3DFVF_XYZ | D3DFVF_TEX1, vertices, sizeof(TexturedVertex), 4);
  node.vertices = {0, 4};
  node.indexBuffer = w.AddIndexBuffer({0, 1, 2, 0, 2, 3});
  node.indices = {0, 6};
  // Ranges are half open. The count is read before the subset is added below, so it is the index
  // that subset is about to get; adding the subset first would make the node point past it.
  node.subsets = {w.Count(kGSceneSubsets), w.Count(kGSceneSubsets) + 1};
  // Without a texture the range is empty and the texture argument is ignored, which is why
  // untextured callers can pass 0.
  const GSceneRange textures = textured ? GSceneRange{texture, texture + 1} : GSceneRange{0, 0};
  w.Add(kGSceneSubsets, GSceneSubset{0, 2, textures});
  w.Add(kGSceneNodes, node);
}

// A quad from (x0, y0) to (x1, y1) showing the texture rectangle (0, 0)-(u, v).
void AddQuad(GSceneWriter& w, const char* name, float x0, float y0, float x1, float y1, float u, float v,
             std::uint32_t texture, bool textured) {
  AddQuadCell(w, name, x0, y0, x1, y1, 0, 0, u, v, texture, textured);
}

std::vector<std::uint32_t> Grid(std::uint32_t cellWidth, std::uint32_t cellHeight, std::uint32_t columns,
                                std::uint32_t rows, const std::uint32_t* colors) {
  // colors holds columns * rows entries, row by row from the top. In the check sheet (32 x 32
  // cells, 4 columns) pixel (70, 40) takes entry (40 / 32) * 4 + 70 / 32 = 6, which is
  // kCheckSheetColors[1][2].
  std::vector<std::uint32_t> pixels(cellWidth * columns * cellHeight * rows);
  const std::uint32_t width = cellWidth * columns;
  for (std::uint32_t y = 0; y < cellHeight * rows; ++y)
    for (std::uint32_t x = 0; x < width; ++x) pixels[y * width + x] = colors[(y / cellHeight) * columns + x / cellWidth];
  return pixels;
}

}  // namespace

std::vector<ControlTexture> ControlTextures() {
  // The button sheet's cells by (u, v): normal (0, 0), over (0, 0.5), pushed (0.5, 0), disabled (0.5, 0.5).
  const std::uint32_t button[4] = {kButtonSheetColors[0], kButtonSheetColors[2], kButtonSheetColors[1],
                                   kButtonSheetColors[3]};
  // The stated size must equal cell size times cell count, as 32 * 4 = 128 by 32 * 2 = 64 for the
  // check sheet, or the pixel vector would not fit it.
  return {{"button_sheet", 64, 64, Grid(32, 32, 2, 2, button)},
          {"check_sheet", 128, 64, Grid(32, 32, 4, 2, &kCheckSheetColors[0][0])},
          {"picture", 64, 48, Grid(16, 16, 4, 3, &kPictureColors[0][0])},
          {"window_sheet", 64, 32, Grid(32, 32, 2, 1, kWindowSheetColors)}};
}

std::string PlainQuadGSceneBytes() {
  GSceneWriter w;
  AddQuad(w, "plain", -0.5f, -0.5f, 0.5f, 0.5f, 1, 1, 0, false);
  return w.Bytes();
}

std::string ControlGSceneBytes() {
  GSceneWriter w;
  // These names have to stay equal to the ones ControlTextures gives its sheets.
  const std::uint32_t buttonSheet = w.Texture("button_sheet");
  const std::uint32_t checkSheet = w.Texture("check_sheet");
  const std::uint32_t picture = w.Texture("picture");
  const std::uint32_t windowSheet = w.Texture("window_sheet");

  // The coordinates span just the top left cell: half of the 2 x 2 sheet each way here, a quarter
  // by a half of the 4 x 2 sheet for the check box. Another look is reached by shifting the
  // coordinates by whole cells.
  AddQuad(w, "button", -0.5f, -0.5f, 0.5f, 0.5f, 0.5f, 0.5f, buttonSheet, true);
  AddQuad(w, "check", -0.5f, -0.5f, 0.5f, 0.5f, 0.25f, 0.5f, checkSheet, true);
  AddQuad(w, "plain", -0.5f, -0.5f, 0.5f, 0.5f, 1, 1, 0, false);
  AddQuad(w, "track", -100, -10, 100, 10, 1, 1, 0, false);
  AddQuad(w, "thumb", -10, -10, 10, 10, 1, 1, 0, false);
  AddQuad(w, "pointer", -10, 0, 10, 100, 1, 1, 0, false);
  AddQuad(w, "picture", 0, 0, 1024, 768, 1, 1, picture, true);
  AddQuad(w, "view", 0, 0, 480, 320, 1, 1, 0, false);
  // The windows' panel and highlight plate (cells of one sheet, inset so that filtering
  // never reaches the other cell), a slider's groove and knob, and the bounds of a line.
  const float inset = 2.0f / 64.0f;
  // The inset is 0.03125, two pixels across the 64 pixel width and one down the 32 pixel height.
  // The panel thus shows columns 2 to 30 and the plate columns 34 to 62, clear of the border at
  // 32.
  AddQuadCell(w, "panel", 0, 0, 1, 1, inset, inset, 0.5f - inset, 1 - inset, windowSheet, true);
  AddQuadCell(w, "plate", 0, 0, 1, 1, 0.5f + inset, inset, 1 - inset, 1 - inset, windowSheet, true);
  AddQuadCell(w, "groove", -100, -4, 100, 4, inset, inset, 0.5f - inset, 1 - inset, windowSheet, true);
  AddQuadCell(w, "knob", -10, -12, 10, 12, 0.5f + inset, inset, 1 - inset, 1 - inset, windowSheet, true);
  AddQuad(w, "item", 0, 0, 240, 40, 1, 1, 0, false);
  AddQuad(w, "line", 0, 0, 400, 40, 1, 1, 0, false);
  AddQuad(w, "block", 0, 0, 400, 100, 1, 1, 0, false);
  AddQuad(w, "page", 0, 0, 620, 120, 1, 1, 0, false);
  // The bounds of the text on one page of a book (the guide's left page, inside its margins).
  AddQuad(w, "book_page", 0, 0, 300, 440, 1, 1, 0, false);

  // A full clockwise turn in quarter steps (each step slerps the short way).
  GSceneMotion rotate{};
  rotate.name = w.Name("rotate");
  rotate.keyTimes = w.AddKeyTimes({0, 1, 2, 3, 4});
  std::vector<GSceneVec4> turns;
  for (int k = 0; k <= 4; ++k) {
    // A quaternion holds half the angle, so 45 degrees here per step makes a quarter turn, and the
    // minus sign makes it clockwise. Neighbouring keys have a dot product of cos(45 degrees),
    // about 0.71; being positive, it keeps slerp on the short way. The last key is the first with
    // its sign flipped, which is the same orientation.
    const float half = -static_cast<float>(M_PI) / 4.0f * static_cast<float>(k);
    turns.push_back({0.0f, 0.0f, std::sin(half), std::cos(half)});
  }
  rotate.rotationKeys = w.AddVec4s(turns);
  // Taken before the clip is added, so the range covers exactly that clip.
  rotate.clips = {w.Count(kGSceneClips), w.Count(kGSceneClips) + 1};
  w.Add(kGSceneClips, GSceneClip{w.Name("rotate"), 0, 4, 1.0f, 0});
  w.Add(kGSceneMotions, rotate);

  // One colour per button state; each clip stands on its key.
  GSceneMotion states{};
  states.name = w.Name("states");
  states.keyTimes = w.AddKeyTimes({0, 1, 2, 3});
  states.colorKeys = w.AddVec4s({Unpack(kStateColors[0]), Unpack(kStateColors[1]), Unpack(kStateColors[2]),
                                 Unpack(kStateColors[3])});
  // The clips between first and end belong to this motion, so no other motion's clips may be added
  // until end is set.
  states.clips.first = w.Count(kGSceneClips);
  // In the order of kStateColors, since clip k starts and ends on key k.
  const char* names[4] = {"normal", "mouse_over", "pushed", "disabled"};
  for (int k = 0; k < 4; ++k)
    w.Add(kGSceneClips, GSceneClip{w.Name(names[k]), static_cast<float>(k), static_cast<float>(k), 0.1f, 0});
  states.clips.end = w.Count(kGSceneClips);
  w.Add(kGSceneMotions, states);

  // The main menu's panel: fades in and out, and gives way to the extras screen.
  GSceneMotion menu{};
  menu.name = w.Name("menu");
  menu.keyTimes = w.AddKeyTimes({0, 1, 2});
  // Scale keys are offsets from full size: 0 leaves the panel as it is and 0.1 draws it at 110 %.
  menu.scaleKeys = w.AddVec3s({{0, 0, 0}, {0, 0, 0}, {0.1f, 0.1f, 0}});
  menu.translationKeys = w.AddVec3s({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  menu.colorKeys = w.AddVec4s({{1, 1, 1, 0}, {1, 1, 1, 1}, {1, 1, 1, 0}});
  menu.clips.first = w.Count(kGSceneClips);
  w.Add(kGSceneClips, GSceneClip{w.Name("appear"), 0, 1, 0.3f, 0});
  // Start lies after end, so the fade-in's keys are played backwards and one pair of keys serves
  // both clips.
  w.Add(kGSceneClips, GSceneClip{w.Name("disappear"), 1, 0, 0.3f, 0});
  w.Add(kGSceneClips, GSceneClip{w.Name("premium_show"), 1, 2, 0.6f, 0});
  menu.clips.end = w.Count(kGSceneClips);
  w.Add(kGSceneMotions, menu);
  return w.Bytes();
}
