// Writes the model of the screensaver scenes: one untextured unit quad, so that a pack
// needs no textures and its colours come from the scene alone.
//   make_screensaver_models <folder>...   -> <folder>/saver.gscene in each
#include <cstdio>
#include <string>

#include "support/ControlSamples.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_screensaver_models <folder>...\n");
    return 2;
  }
  const std::string bytes = PlainQuadGSceneBytes();
  for (int i = 1; i < argc; ++i) {
    const std::string path = std::string(argv[i]) + "/saver.gscene";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file) written = std::fclose(file) == 0 && written;
    if (!written) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
