// What the X display does to our windows behind SDL's back.
// Xlib's own error handler ends the process with exit() from inside whatever Xlib call met
// the error, on whatever thread, while loaders and the mixer run on: the static
// destructors then run under live threads and nothing is saved. So, on SDL's X11 driver,
// an error on one of our windows (destroyed from outside, e.g. `xdotool windowclose`)
// becomes a close request instead, and the program closes, and saves, as on its close
// button. Errors on anything else still go to the handler that was there before.
// A connection that breaks (the server went) is the same to us: Xlib's IO error handler
// would end the process the same way, so ours and the display's exit handler only ask for
// the close and return; Xlib then fails every further call on that display at once.
// While the program starts, though, SDL and the GL driver go on making a window or a
// context over the broken connection: they fault on its failed replies, or wait for an
// event that never comes while Xlib fails at once, round after round, with no pump to take
// a close. So until the program runs, a broken connection ends it there and then.
// Only the windows' connection has that exit handler: SDL's second one, which carries only
// its wake-ups of a thread waiting inside SDL, is never used, as the pump never waits there.
// libX11 is SDL's, loaded by SDL itself: its functions are looked up, never linked.
#include "platform/sys/sys.h"
#include "platform/window/window_internal.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

// Last: Xlib's macros (None, Window, ...) would rename our declarations.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

namespace platform {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandlerFunction = ErrorHandler (*)(ErrorHandler);
using IoErrorHandler = int (*)(Display*);
using SetIoErrorHandlerFunction = IoErrorHandler (*)(IoErrorHandler);
using IoErrorExitHandler = void (*)(Display*, void*);
using SetIoErrorExitHandlerFunction = void (*)(Display*, IoErrorExitHandler, void*);

std::atomic<ErrorHandler> gPreviousErrorHandler{nullptr};

// The windows' connection, for a wait on its descriptor; SDL keeps one for all windows.
std::atomic<Display*> gWindowsDisplay{nullptr};
std::atomic<int> gWindowsConnection{-1};

// The X ids of every window made here, also of those destroyed since: the errors of
// requests on a window arrive after it, and ids are our client's own, never reused.
std::mutex gWindowIdsLock;
std::vector<unsigned long>& WindowIds() {
  static auto* ids = new std::vector<unsigned long>;  // read by handlers until the end
  return *ids;
}

bool IsOurWindow(unsigned long id) {
  std::lock_guard<std::mutex> guard(gWindowIdsLock);
  for (unsigned long ours : WindowIds())
    if (ours == id) return true;
  return false;
}

// Set once the display took a window away or the connection broke; never cleared.
std::atomic<bool> gWindowLost{false};

// What a broken connection does while the program starts (EndStartOnDisplayLoss).
using LossReport = void (*)(const char*);
std::atomic<bool> gEndStartOnLoss{false};
std::atomic<int> gStartLossStatus{0};
std::atomic<LossReport> gStartLossReport{nullptr};
std::atomic<bool> gRunning{false};
std::atomic<bool> gEndingStart{false};

// Ends the process from inside the Xlib call that found the connection broken, by no exit
// handler: those would shut SDL down over the dead connection, under live threads.
[[noreturn]] void EndTheStart() {
  // Another thread met the loss too: the first one ends the process.
  if (gEndingStart.exchange(true))
    for (;;) SleepMs(1000);
  static const char kLine[] = "The X display went while the program started; ending\n";
  if (LossReport report = gStartLossReport.load()) report(kLine);
  else DebugOutput(kLine);
  ExitProcessNow(gStartLossStatus.load());
}

// The close request for the first loss, with what happened on standard error.
void LoseWindows(const char* what) {
  if (gWindowLost.exchange(true)) return;
  HoldForTestAt("loss");
  DebugOutput(what);
  RequestCloseFromOutside();
}

// Xlib calls it on the thread whose request failed, in the middle of that call: it may
// neither make requests nor end the process. Once a window is gone, SDL and the GL driver
// still hold ids of its parts (frame, parent, drawables) until the close is done, so every
// error after that is one of its remains.
extern "C" int OnXError(Display* display, XErrorEvent* error) {
  if (gWindowLost) return 0;
  if (!IsOurWindow(error->resourceid)) {
    ErrorHandler previous = gPreviousErrorHandler.load();
    return previous ? previous(display, error) : 0;
  }
  char text[128];
  std::snprintf(text, sizeof text, "The display destroyed window 0x%lx (X error %d); closing\n",
                error->resourceid, static_cast<int>(error->error_code));
  LoseWindows(text);
  return 0;
}

// Both run inside the Xlib call that found the connection broken; once the program runs,
// neither may end the process there: the main loop closes and saves on its next pump.
extern "C" int OnXConnectionBroken(Display*) {
  if (gEndStartOnLoss && !gRunning) EndTheStart();
  LoseWindows("The connection to the X display broke; closing\n");
  return 0;
}
extern "C" void OnXConnectionBrokenExit(Display*, void*) {}

bool OnX11() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && std::strcmp(driver, "x11") == 0;
}

// A function of the libX11 that SDL loaded; null when none is loaded.
void* X11Function(const char* name) {
  void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!library) return nullptr;
  void* function = dlsym(library, name);
  dlclose(library);  // SDL's own reference keeps it loaded
  return function;
}

}  // namespace

void WatchX11Display() {
  if (!OnX11()) return;
  auto setErrorHandler = reinterpret_cast<SetErrorHandlerFunction>(X11Function("XSetErrorHandler"));
  if (!setErrorHandler) return;
  // SDL installs its own each time its driver starts, and puts Xlib's back on quitting.
  ErrorHandler previous = setErrorHandler(OnXError);
  if (previous != OnXError) gPreviousErrorHandler = previous;
  if (auto setIoErrorHandler = reinterpret_cast<SetIoErrorHandlerFunction>(X11Function("XSetIOErrorHandler")))
    setIoErrorHandler(OnXConnectionBroken);
}

bool DisplayLostAWindow() { return gWindowLost.load(); }

void EndStartOnDisplayLoss(int status, void (*report)(const char* line)) {
  gStartLossStatus = status;
  gStartLossReport = report;
  gEndStartOnLoss = true;
}

void MarkProgramRunning() { gRunning = true; }

void RememberX11Window(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  {
    std::lock_guard<std::mutex> guard(gWindowIdsLock);
    WindowIds().push_back(static_cast<unsigned long>(info.info.x11.window));
  }
  using ConnectionNumberFunction = int (*)(Display*);
  if (auto connectionNumber = reinterpret_cast<ConnectionNumberFunction>(X11Function("XConnectionNumber"))) {
    gWindowsConnection = connectionNumber(info.info.x11.display);
    gWindowsDisplay = info.info.x11.display;
  }
  // Xlib ends the process after the IO error handler unless the display has an exit
  // handler that returns (libX11 1.7 and later; before, it ends as it always did).
  if (auto setExitHandler = reinterpret_cast<SetIoErrorExitHandlerFunction>(X11Function("XSetIOErrorExitHandler")))
    setExitHandler(info.info.x11.display, OnXConnectionBrokenExit, nullptr);
}

int X11EventConnection() {
  if (gWindowLost) return -1;
  return gWindowsConnection.load();
}

bool X11EventsQueued() {
  Display* display = gWindowsDisplay.load();
  if (!display || gWindowLost) return false;
  using EventsQueuedFunction = int (*)(Display*, int);
  static const auto eventsQueued = reinterpret_cast<EventsQueuedFunction>(X11Function("XEventsQueued"));
  // After the flush: a request still in Xlib's buffer would never be answered.
  return eventsQueued && eventsQueued(display, QueuedAfterFlush) > 0;
}

}  // namespace platform
