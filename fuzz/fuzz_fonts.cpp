// Bitmap font descriptions (".font").
#include "ContentFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadFontInput(data, size);
  return 0;
}
