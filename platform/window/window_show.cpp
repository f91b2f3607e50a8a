// Showing a window on SDL2, and the bounded wait for the window manager to map it: one
// that is stopped, or killed while it holds the request, never does. One that starts the
// window minimised has answered: the player restores it.
// After the wait the map is watched: asked again where no manager holds the request any
// more, and, once the display mapped the window itself, what the program asked (full
// screen, or the size and place) is asked again of the manager that takes the window. The
// program may be loading then, with no pump for seconds, so the watch has a thread of its
// own. It makes its requests on SDL's display, which Xlib locks in every call once it is
// set up for threads (SDL's driver does so, and libX11 1.8 by default); where it is not,
// the pump looks instead. A look holds the show's lock through its requests, and a window
// leaves the watch under that lock before SDL destroys it: no request of the watch can
// name a window that is gone.
#include "platform/window/window_internal.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <system_error>
#include <thread>
#include <vector>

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
// How often a window the display mapped looks whether a manager has taken it.
constexpr Uint64 kTakenLookMs = 500;
// The WM_STATE of a window its manager keeps minimised.
constexpr int kIconicState = 3;

enum class MapOutcome { Mapped, Minimised, Unanswered };

// Never destroyed: the watch's thread waits on them until the process ends.
std::mutex& gShowLock = *new std::mutex;
std::condition_variable& gWatchWake = *new std::condition_variable;
// The open windows, for the watch; under the show lock.
std::vector<WindowImpl*>& gWatched = *new std::vector<WindowImpl*>;
std::atomic<bool> gWatchRuns{false};

bool NeedsWatch(const WindowImpl* window) {
  return window->showWanted && (window->mapPending || window->awaitingManager);
}

// Asks for the map where no window manager holds the request, as when the one that had it
// was killed: the display then does it at once. The placement asked since the last map is
// asked first, as the killed manager may have held those requests too: the window shows
// where and as large as asked, not where it was made. Under the show lock.
bool MapWhereNoManagerHoldsIt(WindowImpl* window) {
  if (X11ManagerHoldsMaps(window->sdl)) return false;
  if (window->placementAsked)
    X11MoveResize(window->sdl, window->askedX, window->askedY, window->askedWidth, window->askedHeight);
  X11AskMap(window->sdl);
  window->mapAskedAgain = true;
  if (!window->awaitingManager) {
    window->awaitingManager = true;
    window->stateWhenUnmanaged = X11WindowManagerState(window->sdl);
  }
  return true;
}

// Whether a window manager has taken the window the display mapped: it holds the requests,
// and has put the window into its frame or given it a state of its own.
bool ManagerTookIt(const WindowImpl* window) {
  if (!X11ManagerHoldsMaps(window->sdl)) return false;
  return X11Reparented(window->sdl) || (window->stateWhenUnmanaged < 0 && X11WindowManagerState(window->sdl) >= 0);
}

// One look at a window; under the show lock. A map no manager holds is asked again at once,
// and now and then one the manager holding it has not answered at all (one that keeps the
// window minimised has answered). A manager that takes a window the display mapped never
// had the program's requests: they are asked of it again.
void LookAtShow(WindowImpl* window, Uint64 now) {
  if (!NeedsWatch(window)) return;
  const Uint64 every = window->mapPending ? kManagerLookMs : kTakenLookMs;
  if (now - window->managerLookedAt < every) return;
  window->managerLookedAt = now;
  if (window->mapPending && X11MapState(window->sdl) == 0) {
    if (MapWhereNoManagerHoldsIt(window)) return;
    if (X11WindowManagerState(window->sdl) >= 0 || now - window->mapAskedAt < kMapBoundMs) return;
    window->mapAskedAt = now;
    X11AskMap(window->sdl);
    window->mapAskedAgain = true;
    return;
  }
  if (!window->awaitingManager || !ManagerTookIt(window)) return;
  window->awaitingManager = false;
  if (window->askedFullScreen) X11AskWindowManagerFullScreen(window->sdl, true);
  else X11MoveResize(window->sdl, window->askedX, window->askedY, window->askedWidth, window->askedHeight);
}

void LookAtShows() {
  const Uint64 now = SDL_GetTicks64();
  for (WindowImpl* window : gWatched) LookAtShow(window, now);
}

// The watch's thread; every signal is left to the program's other threads. Events its
// requests read from the connection wait in Xlib, where a pump waiting on the connection
// would not see them: it is woken.
void Watch() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  std::unique_lock<std::mutex> lock(gShowLock);
  for (;;) {
    gWatchWake.wait(lock, [] { return std::any_of(gWatched.begin(), gWatched.end(), NeedsWatch); });
    LookAtShows();
    if (X11EventsQueued()) WakeWaiter();
    const bool pending = std::any_of(gWatched.begin(), gWatched.end(), [](const WindowImpl* window) {
      return window->showWanted && window->mapPending;
    });
    gWatchWake.wait_for(lock, std::chrono::milliseconds(pending ? kManagerLookMs : kTakenLookMs));
  }
}

// Starts the watch's thread once, where its requests are safe.
void StartWatch() {
  static const bool started = [] {
    if (!X11ThreadsReady()) return false;
    try {
      std::thread(&Watch).detach();
    } catch (const std::system_error&) {
      return false;
    }
    return true;
  }();
  gWatchRuns = started;
}

// Has the watch look at the window, where it needs one; the thread starts with the first.
void WakeWatch(WindowImpl* window) {
  {
    std::lock_guard<std::mutex> guard(gShowLock);
    if (!NeedsWatch(window)) return;
  }
  StartWatch();
  gWatchWake.notify_one();
}

// Maps the window and waits, within the bound, until the display has mapped it: then SDL's
// show waits for nothing. Not mapped when the bound passes, the manager keeps the window
// minimised, or a termination request came: SDL's show would wait for the map as long as
// the window manager holds the request. A window manager that has not done an earlier map
// yet is not waited for again.
MapOutcome MapWithinBound(WindowImpl* window) {
  SDL_Window* sdl = window->sdl;
  bool asked = false;
  {
    std::lock_guard<std::mutex> guard(gShowLock);
    asked = MapWhereNoManagerHoldsIt(window) || X11AskMap(sdl);
  }
  if (!asked) return DisplayLostAWindow() ? MapOutcome::Unanswered : MapOutcome::Mapped;
  HoldForTestAt("asked");
  bool earlierPending = false;
  for (auto& entry : OpenWindows()) {
    std::lock_guard<std::mutex> guard(gShowLock);
    earlierPending = earlierPending || entry.second->mapPending;
  }
  const Uint64 until = SDL_GetTicks64() + (earlierPending ? 0 : kMapBoundMs);
  for (;;) {
    const int state = X11MapState(sdl);
    if (state != 0) return state == 1 ? MapOutcome::Mapped : MapOutcome::Unanswered;
    if (X11WindowManagerState(sdl) == kIconicState) return MapOutcome::Minimised;
    if (CaughtTerminationSignal() != 0 || SDL_GetTicks64() >= until) return MapOutcome::Unanswered;
    {
      std::lock_guard<std::mutex> guard(gShowLock);
      MapWhereNoManagerHoldsIt(window);
    }
    SleepMs(10);
  }
}

}  // namespace

std::mutex& ShowLock() { return gShowLock; }

void WatchShowOf(WindowHandle window) {
  std::lock_guard<std::mutex> guard(gShowLock);
  gWatched.push_back(window);
}

void StopWatchingShow(WindowHandle window) {
  std::lock_guard<std::mutex> guard(gShowLock);
  gWatched.erase(std::remove(gWatched.begin(), gWatched.end(), window), gWatched.end());
}

// A map the window manager did late, or that was asked again: the placements asked
// meanwhile may have been lost with the manager that had them, and the window may have
// been hidden since.
void NoticeWindowShown(WindowHandle window) {
  bool wanted = false;
  {
    std::lock_guard<std::mutex> guard(gShowLock);
    if (!window->mapPending) return;
    window->mapPending = false;
    wanted = window->showWanted;
  }
  if (!wanted) {
    SDL_HideWindow(window->sdl);
    return;
  }
  ApplyAskedPlacement(window);
}

void AskPendingMapsAgain() {
  if (gWatchRuns) return;
  std::lock_guard<std::mutex> guard(gShowLock);
  LookAtShows();
}

void ShowAppWindow(WindowHandle window, bool show) {
  if (!ReachableWindow(window)) return;
  {
    std::lock_guard<std::mutex> guard(gShowLock);
    window->showWanted = show;
    if (!show) window->awaitingManager = false;
  }
  if (!show) {
    SDL_HideWindow(window->sdl);
    return;
  }
  HoldForTestAt("shown");
  bool pending = false;
  {
    std::lock_guard<std::mutex> guard(gShowLock);
    pending = window->mapPending;
  }
  if (pending || (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN)) return;
  const MapOutcome outcome = MapWithinBound(window);
  if (outcome == MapOutcome::Mapped) {
    SDL_ShowWindow(window->sdl);
    ApplyAskedPlacement(window);
    WakeWatch(window);
    return;
  }
  // SDL learns of the map from the display's event when it comes.
  {
    std::lock_guard<std::mutex> guard(gShowLock);
    window->mapPending = true;
    window->mapAskedAt = SDL_GetTicks64();
  }
  WakeWatch(window);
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
