// Writes "font" files for tests and the sample fonts: the texture name, glyph records in
// the order added, the line advance and the space width. No checks: tests also use it to
// make broken files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FontWriterGlyph {
  std::uint16_t code;
  std::int32_t left, top, right, bottom, offset, spacing;
};

class FontWriter {
 public:
  std::string texture;
  std::vector<FontWriterGlyph> glyphs;
  std::uint32_t lineAdvance = 0;
  std::int32_t spaceWidth = 0;

  void Add(const FontWriterGlyph& glyph) { glyphs.push_back(glyph); }
  std::string Bytes() const;
};

// The font of the layout tests: every glyph 10 pixels wide with no offset or spacing,
// glyph height 16, line advance 20, space width 5. Codes '!'..'~' stand in a 16 x 6 grid
// of 10 x 17 cells on a 160 x 102 image, and '_' is 20 wide (two cells); the blank has
// no glyph.
FontWriter GridFont(const std::string& textureName);
// The grid font's image, all white: 0xAARRGGBB pixels, rows top-down.
std::vector<std::uint32_t> GridFontImage(std::uint32_t* width, std::uint32_t* height);
