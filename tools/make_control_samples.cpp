// Writes the controls' sample models and sprite sheets:
//   make_control_samples <folder>   -> <folder>/controls.gscene and its textures (.png)
#include <cstdio>
#include <string>

#include "platform/gfx/gfx_image.h"
#include "support/ControlSamples.h"

// Builds the controls' model in memory, writes it out, then saves one PNG per control texture. The
// first failed write ends the run with status 1 and leaves earlier files in place; a wrong
// argument count gives 2.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_control_samples <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  const std::string bytes = ControlGSceneBytes();
  std::FILE* file = std::fopen((folder + "/controls.gscene").c_str(), "wb");
  // A null file short-circuits before fwrite, so the error branch has a handle to close only when
  // the write itself came up short.
  if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    std::fprintf(stderr, "cannot write %s/controls.gscene\n", folder.c_str());
    if (file) std::fclose(file);
    return 1;
  }
  std::fclose(file);
  for (const ControlTexture& texture : ControlTextures()) {
    const std::string path = folder + "/" + texture.name + ".png";
    if (!platform::WritePng(path, texture.pixels.data(), texture.width, texture.height)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
