// Colour cursors from Windows cursor files, for the window's cursor (see window.h).
// Offers: our own decoding of ".cur" (and ".ico") files with DIB or PNG images, AND
// masks and hotspots, and of animated ".ani" files (RIFF "ACON": "anih", "rate",
// "seq ", icon frames); a cursor made from the decoded frames, whose frames the window
// pump switches on the main thread by its own clock.
// Not here: monochrome XOR inversion (inverting pixels are drawn black), compressed
// DIBs. SDL's headless drivers refuse colour cursors; such a cursor keeps its decoded
// frames but has no image and shows no pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/window.h"

namespace platform {

struct CursorFrame {
  int width = 0;
  int height = 0;
  int hotX = 0;
  int hotY = 0;
  std::vector<std::uint32_t> argb;  // 0xAARRGGBB, rows from the top
};

struct CursorStep {
  std::uint32_t frame = 0;
  std::uint32_t milliseconds = 0;
};

// One frame and one step for a ".cur" file; the steps in order for an ".ani".
struct CursorImage {
  std::vector<CursorFrame> frames;
  std::vector<CursorStep> steps;
};

constexpr int kMaxCursorSide = 256;
constexpr std::size_t kMaxCursorFrames = 256;

// Decodes the bytes of a ".cur", ".ico" or ".ani" file; false with the reason for damaged
// or unsupported data.
bool DecodeCursorFile(const std::uint8_t* data, std::size_t size, CursorImage* image, std::string* why);

// A cursor from a cursor file on disk; null when the file cannot be read or decoded.
CursorHandle LoadCursorFile(const std::string& path);
// Never null; without an image when the display refuses colour cursors.
CursorHandle CreateImageCursor(const CursorImage& image);

// For tests and diagnostics: the decoded frames (null for the arrow or null), whether
// the display accepted them, and the step the animation shows.
const CursorImage* GetCursorImage(CursorHandle cursor);
bool CursorHasImage(CursorHandle cursor);
std::size_t GetCursorStep(CursorHandle cursor);
// Moves the shown cursor's animation to the given time on its clock (milliseconds since
// the cursor was set); the pump does this with the real clock.
void AnimateCursorTo(std::uint64_t milliseconds);

}  // namespace platform
