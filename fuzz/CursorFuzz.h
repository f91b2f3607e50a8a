// What the cursor target does with an input, shared with the test that replays the inputs
// kept from fuzzing: the bytes decoded as a ".cur", ".ico" or ".ani" file, and every step
// of an accepted file checked to name one of its frames.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/window/cursor.h"

inline void DecodeCursorInput(const std::uint8_t* data, std::size_t size) {
  platform::CursorImage image;
  std::string why;
  if (!platform::DecodeCursorFile(data, size, &image, &why)) return;
  for (const platform::CursorStep& step : image.steps)
    if (step.frame >= image.frames.size()) std::abort();
  for (const platform::CursorFrame& frame : image.frames)
    if (frame.argb.size() != static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height)) std::abort();
}
