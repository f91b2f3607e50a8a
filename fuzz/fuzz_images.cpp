// Image files (PNG, JPEG, DDS, BMP, TGA and what else the decoders take), loaded into a
// texture of the real device on an off-screen window.
#include <cstdlib>

#include "FuzzSupport.h"
#include "basic/source/win32/cWin32Data.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "graphics/source/directx/cDirectGraphicsTexture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("GALLIUM_DRIVER", "softpipe", 0);
    return cWin32Data::Instance()->Create(cWin32StartInfo(), "VelmoraFuzzImages", false) &&
           cDirectGraphics::Instance()->CreateDevice(VideoMode(), cRect(0, 0, 64, 64), RequestedShaderVersions());
  }();
  if (!ready) return 0;
  cMemoryStream stream;
  FillStream(stream, data, size);
  cDirectGraphicsTexture texture;
  texture.Load(stream, 0, platform::D3DPOOL_MANAGED);
  return 0;
}
