// PowerVR texture files, their levels decoded.
#include "ContentFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadPvrInput(data, size);
  return 0;
}
