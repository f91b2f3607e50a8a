// The progress record of a slot file.
#include "GameTablesFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadSlotInput(data, size);
  return 0;
}
