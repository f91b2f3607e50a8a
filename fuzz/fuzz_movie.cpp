// Movies ("ogv"): pictures decoded into a texture of the real device on an off-screen
// window, and their sound read.
#include <cstdlib>

#include "MovieFuzz.h"
#include "basic/source/win32/cWin32Data.h"
#include "graphics/source/directx/cDirectGraphics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("GALLIUM_DRIVER", "softpipe", 0);
    return cWin32Data::Instance()->Create(cWin32StartInfo(), "VelmoraFuzzMovie", false) &&
           cDirectGraphics::Instance()->CreateDevice(VideoMode(), cRect(0, 0, 64, 64), RequestedShaderVersions());
  }();
  PlayMovieInput(data, size, ready);
  return 0;
}
