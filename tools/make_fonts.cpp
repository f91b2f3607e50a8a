// Renders the sample bitmap fonts from a TrueType file with FreeType: "menu" (24 pixels)
// and "dialog" (18 pixels), codes 33-126 and 161-255, white glyphs with the coverage as
// alpha in one image per font, every cell one height. The blank has no glyph; its
// advance becomes the space width.
// Run: make_fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf data/game_pack/fonts
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gfx/gfx_image.h"
#include "support/FontWriter.h"

namespace {

// Rasterises one TrueType face at two sizes and writes each as a glyph sheet plus a .font file of
// metrics. MakeFont goes over the codes twice: the first pass only measures and places cells,
// which settles the image height, and the second copies the coverage and records each glyph. The
// entry point owns the FreeType library across both calls and tries the second font only if the
// first succeeded.
constexpr int kImageWidth = 512;

bool MakeFont(FT_Library library, const std::string& ttf, int pixels, const std::string& folder,
              const std::string& name) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, ttf.c_str(), 0, &face) != 0) return false;
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
  const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
  // The descender is negative below the baseline, and the shift rounds down before the sign flips:
  // -330 gives -6, then 6 rows.
  const int descender = static_cast<int>(-(face->size->metrics.descender >> 6));
  const int cell = ascender + descender + 1;  // rows of a cell; the glyph height is one less

  std::vector<int> codes;
  for (int code = 33; code <= 126; ++code) codes.push_back(code);
  for (int code = 161; code <= 255; ++code) codes.push_back(code);

  FontWriter font;
  font.texture = name + "_glyphs";
  font.lineAdvance = static_cast<std::uint32_t>(face->size->metrics.height >> 6);
  if (FT_Load_Char(face, ' ', FT_LOAD_DEFAULT) == 0) font.spaceWidth = static_cast<std::int32_t>(face->glyph->advance.x >> 6);

  // Place the cells first, then draw them into the image.
  struct Placed {
    int code, x, y;
  };
  std::vector<Placed> placed;
  int x = 0, y = 0;
  for (int code : codes) {
    if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER) != 0) continue;
    const int width = static_cast<int>(face->glyph->bitmap.width);
    // The one-pixel gap must fit as well: at x = 500 a width of 11 ends at 512 and stays, a width
    // of 12 wraps.
    if (x + width + 1 > kImageWidth) {
      x = 0;
      y += cell + 1;
    }
    placed.push_back({code, x, y});
    x += width + 1;
  }
  int height = 1;
  while (height < y + cell) height *= 2;
  std::vector<std::uint32_t> image(static_cast<size_t>(kImageWidth) * height, 0x00FFFFFFu);
  for (const Placed& p : placed) {
    // Each load overwrites the face's single glyph slot, so the bitmap is rendered again here and
    // used before the next load.
    FT_Load_Char(face, static_cast<FT_ULong>(p.code), FT_LOAD_RENDER);
    const FT_GlyphSlot glyph = face->glyph;
    const FT_Bitmap& bitmap = glyph->bitmap;
    // The baseline lies ascender rows below the cell's top, so with an ascender of 23 and a
    // bitmap_top of 18 drawing starts 5 rows down.
    const int top = p.y + ascender - glyph->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      const int imageRow = top + static_cast<int>(row);
      // Rows outside the cell are cut off, or they would spill into the cells above or below.
      if (imageRow < p.y || imageRow >= p.y + cell) continue;
      for (unsigned column = 0; column < bitmap.width; ++column) {
        const std::uint32_t alpha = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column];
        image[static_cast<size_t>(imageRow) * kImageWidth + p.x + column] = alpha << 24 | 0x00FFFFFFu;
      }
    }
    const int width = static_cast<int>(bitmap.width);
    const int advance = static_cast<int>(glyph->advance.x >> 6);
    // The last two numbers and the width add up to the advance: 1 on the left, 10 wide and an
    // advance of 13 leave 2.
    font.Add({static_cast<std::uint16_t>(p.code), p.x, p.y, p.x + width, p.y + cell - 1, glyph->bitmap_left,
              advance - glyph->bitmap_left - width});
  }
  FT_Done_Face(face);

  if (!platform::WritePng(folder + "/" + name + "_glyphs.png", image.data(), kImageWidth,
                          static_cast<std::uint32_t>(height)))
    return false;
  std::ofstream out(folder + "/" + name + ".font", std::ios::binary);
  const std::string bytes = font.Bytes();
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_fonts <font.ttf> <output folder>\n");
    return 2;
  }
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return 1;
  const bool ok = MakeFont(library, argv[1], 24, argv[2], "menu") && MakeFont(library, argv[1], 18, argv[2], "dialog");
  FT_Done_FreeType(library);
  if (!ok) std::fprintf(stderr, "make_fonts: could not read %s or write into %s\n", argv[1], argv[2]);
  return ok ? 0 : 1;
}
