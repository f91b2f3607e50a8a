// Showing a window on SDL2, and the bounded wait for the window manager to map it: one
// that is stopped, or killed while it holds the request, never does.
#include "platform/window/window_internal.h"

#include <SDL.h>

#include <atomic>

#include "platform/sys/sys.h"
#include "platform/sys/test_switches.h"

namespace platform {

namespace {

// How long the first show waits for the window manager to map the window, and how often a
// map it has not done is asked again: one killed while it held the request never does it.
constexpr Uint64 kMapBoundMs = 3000;

// Maps the window and waits, within the bound, until the display has mapped it: then SDL's
// show waits for nothing. False when the map is not done by then, or a termination request
// came: SDL's show would wait for it as long as the window manager holds the request. A
// window manager that has not done an earlier map yet is not waited for again.
bool MappedWithinBound(SDL_Window* window) {
  if (!X11AskMap(window)) return !DisplayLostAWindow();  // SDL's show waits only on X11
  bool earlierPending = false;
  for (auto& entry : OpenWindows()) earlierPending = earlierPending || entry.second->mapPending;
  const Uint64 until = SDL_GetTicks64() + (earlierPending ? 0 : kMapBoundMs);
  for (;;) {
    const int state = X11MapState(window);
    if (state != 0) return state == 1;
    if (CaughtTerminationSignal() != 0 || SDL_GetTicks64() >= until) return false;
    SleepMs(10);
  }
}

}  // namespace

// A map the window manager did late, or that was asked again once none held it: the
// placements asked meanwhile went the same way, and the window may have been hidden since.
void NoticeWindowShown(WindowHandle window) {
  if (!window->mapPending) return;
  window->mapPending = false;
  if (!window->showWanted) {
    SDL_HideWindow(window->sdl);
    return;
  }
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(window->sdl, &x, &y);
  SDL_GetWindowSize(window->sdl, &width, &height);
  X11MoveResize(window->sdl, x, y, width, height);
}

// A window whose map is pending is asked again now and then; once no window manager
// holds the requests, the display maps it at once.
void AskPendingMapsAgain() {
  const Uint64 now = SDL_GetTicks64();
  for (auto& entry : OpenWindows()) {
    WindowImpl* window = entry.second;
    if (!window->mapPending || !window->showWanted || now - window->mapAskedAt < kMapBoundMs) continue;
    window->mapAskedAt = now;
    if (X11MapState(window->sdl) == 0) X11AskMap(window->sdl);
  }
}

void ShowAppWindow(WindowHandle window, bool show) {
  if (!ReachableWindow(window)) return;
  window->showWanted = show;
  if (!show) {
    SDL_HideWindow(window->sdl);
    return;
  }
  HoldForTestAt("shown");
  if (window->mapPending || (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN)) return;
  if (MappedWithinBound(window->sdl)) {
    SDL_ShowWindow(window->sdl);
    return;
  }
  // SDL learns of the map from the display's event when it comes.
  window->mapPending = true;
  window->mapAskedAt = SDL_GetTicks64();
  static std::atomic<bool> told{false};
  if (CaughtTerminationSignal() == 0 && !DisplayLostAWindow() && !told.exchange(true))
    Notice("The window manager has not shown the window within 3 s; the program goes on, and the window shows "
           "once it is mapped\n");
}

}  // namespace platform
