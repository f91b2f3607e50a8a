// A display mode as the settings, the options window and the graphics service pass it.
#pragma once

#include <cstdint>

struct VideoMode {
  std::int32_t width = 1024;
  std::int32_t height = 768;
  std::int32_t bitsPerPixel = 32;
  bool fullScreen = false;  // the setting "video.window" holds its negation
  bool wide = false;        // "video.widescreen": the desktop's aspect, content centred
};
