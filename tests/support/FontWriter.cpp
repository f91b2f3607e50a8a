/*
 * Serialises a font as packed fields in a fixed order, each number in the machine's own byte
 * order, and derives the test font's glyph boxes from the same cell layout as its image.
 */
#include "support/FontWriter.h"

namespace {
template <typename Value>
void Put(std::string& out, Value value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}
constexpr std::uint32_t kGridWidth = 160, kGridHeight = 102;
}  // namespace

std::string FontWriter::Bytes() const {
  std::string out;
  Put(out, static_cast<std::uint32_t>(texture.size()));
  out += texture;
  Put(out, static_cast<std::uint32_t>(glyphs.size()));
  for (const FontWriterGlyph& g : glyphs) {
    Put(out, g.code);
    // Written field by field because the struct has padding after its 16-bit code, which must not
    // reach the file.
    for (std::int32_t value : {g.left, g.top, g.right, g.bottom, g.offset, g.spacing}) Put(out, value);
  }
  Put(out, lineAdvance);
  Put(out, spaceWidth);
  return out;
}

FontWriter GridFont(const std::string& textureName) {
  FontWriter font;
  font.texture = textureName;
  font.lineAdvance = 20;
  font.spaceWidth = 5;
  for (int code = '!'; code <= '~'; ++code) {
    const int cell = code - '!';
    const std::int32_t left = (cell % 16) * 10, top = (cell / 16) * 17;
    // '_' is cell 62, so its left is 140 and its right 160, the image's edge; it overlaps the cell
    // of '`'.
    const std::int32_t width = code == '_' ? 20 : 10;
    font.Add({static_cast<std::uint16_t>(code), left, top, left + width, top + 16, 0, 0});
  }
  return font;
}

std::vector<std::uint32_t> GridFontImage(std::uint32_t* width, std::uint32_t* height) {
  *width = kGridWidth;
  *height = kGridHeight;
  return std::vector<std::uint32_t>(kGridWidth * kGridHeight, 0xFFFFFFFFu);
}
