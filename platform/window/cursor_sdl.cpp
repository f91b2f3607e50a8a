// The window's cursors on SDL2: the system arrow, hiding, and colour cursors made from
// decoded cursor files, animated by a clock of their own on the main thread.
#include <SDL.h>

#include <cstdio>
#include <memory>

#include "platform/window/cursor.h"
#include "platform/window/window_internal.h"

namespace platform {

struct CursorImpl {
  SDL_Cursor* sdl = nullptr;  // the arrow
  std::unique_ptr<CursorImage> image;
  std::vector<SDL_Cursor*> frames;  // one per decoded frame; empty when the display refused
  std::size_t step = 0;
};

namespace {

CursorHandle gShown = nullptr;
std::uint64_t gShownSince = 0;

// The SDL cursor of a file cursor's step; null when it has none.
SDL_Cursor* FrameOf(CursorHandle cursor, std::size_t step) {
  if (cursor->frames.empty() || cursor->image->steps.empty()) return nullptr;
  return cursor->frames[cursor->image->steps[step].frame];
}

}  // namespace

CursorHandle ArrowCursor() {
  static CursorImpl arrow;
  if (!arrow.sdl && SDL_WasInit(SDL_INIT_VIDEO)) arrow.sdl = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  return &arrow;
}

void SetCursor(CursorHandle cursor) {
  if (cursor != gShown) {
    // Every move of the pointer sets the cursor again; only a new one restarts its clock.
    gShown = cursor;
    gShownSince = SDL_GetTicks64();
    if (cursor) cursor->step = 0;
  }
  // A cursor shown or freed is a request to the display: none on a display that is gone.
  if (!SDL_WasInit(SDL_INIT_VIDEO) || DisplayLostAWindow()) return;
  if (!cursor) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  if (cursor->image) {
    SDL_Cursor* frame = FrameOf(cursor, cursor->step);
    if (!frame) {
      SDL_ShowCursor(SDL_DISABLE);  // a cursor without image
      return;
    }
    SDL_SetCursor(frame);
  } else if (cursor->sdl) {
    SDL_SetCursor(cursor->sdl);
  }
  SDL_ShowCursor(SDL_ENABLE);
}

void DestroyCursor(CursorHandle cursor) {
  if (!cursor || cursor == ArrowCursor()) return;
  if (cursor == gShown) gShown = nullptr;
  if (DisplayLostAWindow()) {
    delete cursor;  // its X cursors go with the process
    return;
  }
  for (SDL_Cursor* frame : cursor->frames)
    if (frame) SDL_FreeCursor(frame);
  if (cursor->sdl) SDL_FreeCursor(cursor->sdl);
  delete cursor;
}

CursorHandle CreateImageCursor(const CursorImage& image) {
  auto* cursor = new CursorImpl;
  cursor->image = std::make_unique<CursorImage>(image);
  if (!SDL_WasInit(SDL_INIT_VIDEO) || DisplayLostAWindow()) return cursor;
  for (const CursorFrame& frame : image.frames) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(frame.argb.data()), frame.width, frame.height, 32, frame.width * 4,
        SDL_PIXELFORMAT_ARGB8888);
    SDL_Cursor* made = surface ? SDL_CreateColorCursor(surface, frame.hotX, frame.hotY) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    if (!made) {
      // One refused frame leaves the whole cursor without image.
      for (SDL_Cursor* done : cursor->frames) SDL_FreeCursor(done);
      cursor->frames.clear();
      return cursor;
    }
    cursor->frames.push_back(made);
  }
  return cursor;
}

CursorHandle LoadCursorFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return nullptr;
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[4096];
  constexpr std::size_t kMaxFileBytes = 64u << 20;
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0 && bytes.size() <= kMaxFileBytes;)
    bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(file);
  CursorImage image;
  if (bytes.size() > kMaxFileBytes || !DecodeCursorFile(bytes.data(), bytes.size(), &image, nullptr)) return nullptr;
  return CreateImageCursor(image);
}

const CursorImage* GetCursorImage(CursorHandle cursor) { return cursor ? cursor->image.get() : nullptr; }

bool CursorHasImage(CursorHandle cursor) {
  return cursor && (cursor->image ? !cursor->frames.empty() : cursor->sdl != nullptr);
}

std::size_t GetCursorStep(CursorHandle cursor) { return cursor ? cursor->step : 0; }

void AnimateCursorTo(std::uint64_t milliseconds) {
  if (!gShown || !gShown->image || gShown->image->steps.size() < 2) return;
  const std::vector<CursorStep>& steps = gShown->image->steps;
  std::uint64_t total = 0;
  for (const CursorStep& step : steps) total += step.milliseconds;
  std::uint64_t at = total ? milliseconds % total : 0;
  std::size_t step = 0;
  while (step + 1 < steps.size() && at >= steps[step].milliseconds) at -= steps[step++].milliseconds;
  if (step == gShown->step) return;
  gShown->step = step;
  if (DisplayLostAWindow()) return;
  if (SDL_Cursor* frame = FrameOf(gShown, step)) SDL_SetCursor(frame);
}

void AnimateShownCursor() {
  if (gShown) AnimateCursorTo(SDL_GetTicks64() - gShownSince);
}

}  // namespace platform
