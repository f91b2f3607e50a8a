// Image files (PNG, JPEG, DDS, BMP, TGA and what else the decoders take), loaded into a
// texture of the real device on an off-screen window.
#include "FuzzDevice.h"
#include "FuzzSupport.h"
#include "graphics/source/directx/cDirectGraphicsTexture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = OpenFuzzDevice("VelmoraFuzzImages");
  if (!ready) return 0;
  cMemoryStream stream;
  FillStream(stream, data, size);
  cDirectGraphicsTexture texture;
  texture.Load(stream, 0, platform::D3DPOOL_MANAGED);
  return 0;
}
