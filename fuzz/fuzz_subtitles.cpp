// Subtitle tables of movies, shown by a movie player on the real device of an off-screen
// window.
#include <cstdlib>

#include "FuzzSupport.h"
#include "SubtitlesFuzz.h"
#include "basic/source/win32/cWin32Data.h"
#include "graphics/source/directx/cDirectGraphics.h"

#ifndef VELMORA_SOURCE_DIR
#error "the sample movie is taken from the source tree"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("GALLIUM_DRIVER", "softpipe", 0);
    return cWin32Data::Instance()->Create(cWin32StartInfo(), "VelmoraFuzzSubtitles", false) &&
           cDirectGraphics::Instance()->CreateDevice(VideoMode(), cRect(0, 0, 64, 64), RequestedShaderVersions());
  }();
  if (!ready) return 0;
  ShowSubtitlesInput(FuzzFolder() + "/subtitles", VELMORA_SOURCE_DIR "/data/game_pack/movies/intro_sample.ogv", data,
                     size);
  return 0;
}
