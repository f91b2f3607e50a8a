// Showing a window on SDL2, and the bounded wait for the window manager to map it: one
// that is stopped, or killed while it holds the request, never does. One that starts the
// window minimised has answered: the player restores it.
#include "platform/window/window_internal.h"

#include <SDL.h>

#include <atomic>

#include "platform/sys/sys.h"
#include "platform/sys/test_switches.h"

namespace platform {

namespace {

// How long the first show waits for the window manager to map the window, and how often a
// map that no manager has answered is asked again: one killed while it held the request
// never does it.
constexpr Uint64 kMapBoundMs = 3000;
// How often a pending map looks whether a manager still holds the requests at all: once
// none does, the display maps the window itself when asked.
constexpr Uint64 kManagerLookMs = 100;
// The WM_STATE of a window its manager keeps minimised.
constexpr int kIconicState = 3;

enum class MapOutcome { Mapped, Minimised, Unanswered };

// Asks for the map again where no window manager holds the request, as when the one that
// had it was killed: the display then does it at once.
bool AskAgainWhereNoManagerHoldsIt(WindowImpl* window) {
  if (X11ManagerHoldsMaps(window->sdl)) return false;
  X11AskMap(window->sdl);
  window->mapAskedAgain = true;
  return true;
}

// Maps the window and waits, within the bound, until the display has mapped it: then SDL's
// show waits for nothing. Not mapped when the bound passes, the manager keeps the window
// minimised, or a termination request came: SDL's show would wait for the map as long as
// the window manager holds the request. A window manager that has not done an earlier map
// yet is not waited for again.
MapOutcome MapWithinBound(WindowImpl* window) {
  SDL_Window* sdl = window->sdl;
  if (!X11AskMap(sdl)) return DisplayLostAWindow() ? MapOutcome::Unanswered : MapOutcome::Mapped;
  HoldForTestAt("asked");
  bool earlierPending = false;
  for (auto& entry : OpenWindows()) earlierPending = earlierPending || entry.second->mapPending;
  const Uint64 until = SDL_GetTicks64() + (earlierPending ? 0 : kMapBoundMs);
  for (;;) {
    const int state = X11MapState(sdl);
    if (state != 0) return state == 1 ? MapOutcome::Mapped : MapOutcome::Unanswered;
    if (X11WindowManagerState(sdl) == kIconicState) return MapOutcome::Minimised;
    if (CaughtTerminationSignal() != 0 || SDL_GetTicks64() >= until) return MapOutcome::Unanswered;
    AskAgainWhereNoManagerHoldsIt(window);
    SleepMs(10);
  }
}

}  // namespace

// A map the window manager did late, or that was asked again: the placements asked
// meanwhile may have been lost with the manager that had them, and the window may have
// been hidden since.
void NoticeWindowShown(WindowHandle window) {
  if (!window->mapPending) return;
  window->mapPending = false;
  if (!window->showWanted) {
    SDL_HideWindow(window->sdl);
    return;
  }
  ApplyAskedPlacement(window);
}

// A window whose map is pending is asked again at once where no manager holds the request,
// and now and then while the one that holds it has not answered at all; one that keeps the
// window minimised has answered.
void AskPendingMapsAgain() {
  const Uint64 now = SDL_GetTicks64();
  for (auto& entry : OpenWindows()) {
    WindowImpl* window = entry.second;
    if (!window->mapPending || !window->showWanted || now - window->managerLookedAt < kManagerLookMs) continue;
    window->managerLookedAt = now;
    if (X11MapState(window->sdl) != 0 || AskAgainWhereNoManagerHoldsIt(window)) continue;
    if (X11WindowManagerState(window->sdl) >= 0 || now - window->mapAskedAt < kMapBoundMs) continue;
    window->mapAskedAt = now;
    X11AskMap(window->sdl);
    window->mapAskedAgain = true;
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
  const MapOutcome outcome = MapWithinBound(window);
  if (outcome == MapOutcome::Mapped) {
    SDL_ShowWindow(window->sdl);
    ApplyAskedPlacement(window);
    return;
  }
  // SDL learns of the map from the display's event when it comes.
  window->mapPending = true;
  window->mapAskedAt = SDL_GetTicks64();
  if (CaughtTerminationSignal() != 0 || DisplayLostAWindow()) return;
  static std::atomic<bool> toldMinimised{false};
  static std::atomic<bool> toldUnanswered{false};
  if (outcome == MapOutcome::Minimised && !toldMinimised.exchange(true))
    Notice("The window manager keeps the window minimised; it shows once it is restored\n");
  if (outcome == MapOutcome::Unanswered && !toldUnanswered.exchange(true))
    Notice("The window manager has not shown the window within 3 s; the program goes on, and the window shows "
           "once it is mapped\n");
}

}  // namespace platform
