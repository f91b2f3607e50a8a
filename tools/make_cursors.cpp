// Writes the sample cursor files, the system form of the pointer's shapes:
//   make_cursors <folder>  -> cursor.cur (the demo's arrow, 32-bit DIB, hotspot at its tip),
//                             cur_hand.cur (the demo's hand as a PNG image, hotspot at the
//                             fingertip), cur_wait.ani (four rings in turn, with "rate" and "seq ")
#include <cstdio>
#include <string>

#include "support/CursorWriter.h"
#include "support/DemoContent.h"

namespace {
bool Write(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  const bool ok = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (file) std::fclose(file);
  if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return ok;
}
// The picture the demo's software cursor of that name shows.
cursor_writer::Pixels DemoPicture(const std::string& name) {
  cursor_writer::Pixels pixels;
  for (const DemoImage& image : DemoImages()) {
    if (image.name != name) continue;
    pixels.width = static_cast<int>(image.width);
    pixels.height = static_cast<int>(image.height);
    pixels.argb = image.pixels;
  }
  return pixels;
}
}  // namespace

int main(int argc, char** argv) {
  using namespace cursor_writer;
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_cursors <folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  Animation wait;
  for (std::uint32_t colour : {0xFFE04040u, 0xFFE0C040u, 0xFF40C040u, 0xFF4080E0u})
    wait.frames.push_back(CursorFile({{DibImage(Ring(colour), 8), 32, 32, 16, 16}}));
  wait.sequence = {0, 1, 2, 3};
  wait.rates = {8, 8, 8, 16};
  const bool ok = Write(folder + "/cursor.cur", CursorFile({{DibImage(DemoPicture("ui_cursor"), 32), 32, 32, 0, 0}})) &&
                  Write(folder + "/cur_hand.cur", CursorFile({{PngImage(DemoPicture("ui_cursor_hand")), 32, 32, 13, 0}})) &&
                  Write(folder + "/cur_wait.ani", AniFile(wait));
  return ok ? 0 : 1;
}
