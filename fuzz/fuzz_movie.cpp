// Movies ("ogv"): pictures decoded into a texture of the real device on an off-screen
// window, and their sound read.
#include "FuzzDevice.h"
#include "MovieFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = OpenFuzzDevice("VelmoraFuzzMovie");
  PlayMovieInput(data, size, ready);
  return 0;
}
