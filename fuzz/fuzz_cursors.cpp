// Cursor files (".cur", ".ico", ".ani").
#include "CursorFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DecodeCursorInput(data, size);
  return 0;
}
