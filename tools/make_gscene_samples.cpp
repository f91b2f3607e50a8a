// Writes the sample "gscene" file and its 2 x 2 sprite-sheet texture:
//   make_gscene_samples <folder>   -> <folder>/samples.gscene, <folder>/sheet_texture.png
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gfx/gfx_image.h"
#include "support/GSceneWriter.h"

// Writes the sample scene's bytes, then paints a 64 x 64 sheet of four flat-coloured quarters and
// saves it as a PNG. A wrong argument count returns 2; a failed write returns 1 at once, so the
// texture is not made when the scene fails.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_gscene_samples <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  const std::string bytes = SampleGSceneBytes();
  std::FILE* file = std::fopen((folder + "/samples.gscene").c_str(), "wb");
  if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    std::fprintf(stderr, "cannot write %s/samples.gscene\n", folder.c_str());
    if (file) std::fclose(file);
    return 1;
  }
  std::fclose(file);
  // Cells of 32 x 32 pixels: red, green / blue, white.
  const std::uint32_t cells[2][2] = {{0xFFFF0000u, 0xFF00FF00u}, {0xFF0000FFu, 0xFFFFFFFFu}};
  std::vector<std::uint32_t> pixels(64 * 64);
  // Integer division by 32 picks the cell: x = 40, y = 10 reads cells[0][1], which is green.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) pixels[y * 64 + x] = cells[y / 32][x / 32];
  if (!platform::WritePng(folder + "/sheet_texture.png", pixels.data(), 64, 64)) {
    std::fprintf(stderr, "cannot write %s/sheet_texture.png\n", folder.c_str());
    return 1;
  }
  return 0;
}
