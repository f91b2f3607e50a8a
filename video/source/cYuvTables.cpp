#include "video/source/cYuvTables.h"

namespace {
std::int32_t Entry(int coefficient, int offset, int i) {
  // An arithmetic shift: negative products round down.
  return (coefficient * i - offset) >> 8;
}
}  // namespace

const cYuvTables& BuildYuvTables() {
  static const cYuvTables* tables = [] {
    auto* t = new cYuvTables;
    for (int i = 0; i < 256; ++i) {
      t->y[i] = Entry(298, 4768, i);
      t->vRed[i] = Entry(409, 52352, i);
      t->uGreen[i] = Entry(100, 12800, i);
      t->vGreen[i] = Entry(208, 26624, i);
      t->uBlue[i] = Entry(516, 66048, i);
    }
    for (int v = -32768; v < 32768; ++v)
      t->clamp[v + 32768] = static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    return t;
  }();
  return *tables;
}
