// Between the window backend and the other SDL backends of the layer (graphics, input).
// The engine never includes this header.
#pragma once

#include "platform/window/window.h"

struct SDL_Window;

namespace platform {

// The SDL window behind a window handle; null for a null handle.
SDL_Window* SdlWindowOf(WindowHandle window);
// The window handle of an SDL window id, or null.
WindowHandle WindowOfSdlId(unsigned sdlWindowId);
// Makes sure SDL's video and event subsystems are up; false when SDL cannot start.
bool EnsureSdlVideo();
// The OpenGL 3.3 core surface and context every window and the device use.
void SetGlSurfaceAttributes();
// Shows the animation frame of the shown cursor that its clock has reached.
void AnimateShownCursor();

}  // namespace platform
