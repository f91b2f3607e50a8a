// The real graphics device on a small off-screen window, made once per fuzz process, for
// the targets whose readers fill textures.
#pragma once

#include <cstdlib>

#include "basic/source/win32/cWin32Data.h"
#include "graphics/source/directx/cDirectGraphics.h"

// False when no device could be made (the target then reads without one, or not at all).
inline bool OpenFuzzDevice(const char* windowTitle) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("GALLIUM_DRIVER", "softpipe", 0);
  return cWin32Data::Instance()->Create(cWin32StartInfo(), windowTitle, false) &&
         cDirectGraphics::Instance()->CreateDevice(VideoMode(), cRect(0, 0, 64, 64), RequestedShaderVersions());
}
