// Writes the demo game's generated textures, wallpapers and models into the data folder:
//   make_demo_content <data folder>   -> game_pack/textures/*.png, game_pack/wallpapers/*.bmp,
//                                        game_pack/models/demo.gscene, inventory.gscene
#include <cstdio>
#include <string>

#include "support/DemoContent.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo_content <data folder>\n");
    return 2;
  }
  const std::string data = argv[1];
  std::string failed;
  if (!WriteDemoContent(data, &failed)) {
    std::fprintf(stderr, "make_demo_content: cannot write %s\n", failed.c_str());
    return 1;
  }
  return 0;
}
