// What the X display does to our windows behind SDL's back.
// Xlib's own error handler ends the process with exit() from inside whatever Xlib call met
// the error, on whatever thread, while loaders and the mixer run on: the static
// destructors then run under live threads and nothing is saved. So, on SDL's X11 driver,
// an error on one of our windows (destroyed from outside, e.g. `xdotool windowclose`)
// becomes a close request instead, and the program closes, and saves, as on its close
// button. An error on anything else (a window manager's frame destroyed just before a
// request on it, say) is no fault of ours: it is named once and the program goes on. The
// handler that was there before is SDL's, which hands every error on to Xlib's own.
// A connection that breaks (the server went) is the same to us: Xlib's IO error handler
// would end the process the same way, so ours and the display's exit handler only ask for
// the close and return; Xlib then fails every further call on that display at once.
// While the program starts, though, SDL and the GL driver go on making a window or a
// context over the broken connection: they fault on its failed replies, or wait for an
// event that never comes while Xlib fails at once, round after round, with no pump to take
// a close. So until the program runs, a broken connection ends it there and then. The IO
// error handler is ours before SDL opens the display: Xlib's own would end the start with
// exit(1) and no word of ours. And as the GL driver may fault on the dead connection before
// Xlib has noticed, a crash signal during the start ends it the same way when the display's
// connection is found gone (the crash layer's diversion); with the display there, a crash is
// a crash.
// Only the windows' connection has that exit handler: SDL's second one, which carries only
// its wake-ups of a thread waiting inside SDL, is never used, as the pump never waits there.
// libX11 is SDL's, loaded by SDL itself: its functions are looked up, never linked.
#include "platform/crash/crash.h"
#include "platform/sys/sys.h"
#include "platform/sys/test_switches.h"
#include "platform/window/window_internal.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <netinet/in.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// Last: Xlib's macros (None, Window, ...) would rename our declarations.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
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

struct X11Target {
  Display* display = nullptr;
  ::Window window = 0;
  ::Window root = 0;
};

// The display and the X window behind each open SDL window of ours, under gWindowIdsLock:
// the show's watch asks from a thread of its own, where SDL may not be called.
std::map<SDL_Window*, X11Target>& Targets() {
  static auto* targets = new std::map<SDL_Window*, X11Target>;
  return *targets;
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

const char kStartLossLine[] = "The X display went while the program started; ending\n";

// A start whose report hangs (the log is not made for a signal handler, and its copy on
// standard error waits on the reader): the line goes out as far as it can at once, and
// the start ends all the same.
void EndTheStartBare() {
  WriteErrorStreamWithoutWaiting(kStartLossLine, sizeof kStartLossLine - 1);
  _exit(gStartLossStatus.load());
}

// Ends the process from inside the Xlib call that found the connection broken, or from the
// crash signal it caused, by no exit handler: those would shut SDL down over the dead
// connection, under live threads.
[[noreturn]] void EndTheStart() {
  // Another thread met the loss too: the first one ends the process.
  if (gEndingStart.exchange(true))
    for (;;) SleepMs(1000);
  // The report may hang: inside a crash signal on a lock the fault left held, and anywhere
  // on a standard error whose reader stalls.
  ArmStartBound(StartBound::LossReport, 3, &EndTheStartBare);
  if (LossReport report = gStartLossReport.load()) report(kStartLossLine);
  else DebugOutput(kStartLossLine);
  ExitProcessNow(gStartLossStatus.load());
}

// The descriptors of SDL's connections to the display that DISPLAY names (SDL keeps two),
// found among the open ones once SDL's video runs: it hands out no display before a window.
constexpr int kMaxConnections = 4;
std::atomic<int> gConnections[kMaxConnections] = {{-1}, {-1}, {-1}, {-1}};

// The display number of a DISPLAY value ("host:N.S", ":N", "unix:N"); -1 without one.
int DisplayNumber(const char* display) {
  const char* colon = display ? std::strrchr(display, ':') : nullptr;
  if (!colon || colon[1] < '0' || colon[1] > '9') return -1;
  return std::atoi(colon + 1);
}

// Whether the socket is connected to X display `number`: its local socket (a path or an
// abstract name ending "/.X11-unix/X<number>") or TCP port 6000 + number.
bool IsConnectionToDisplay(int descriptor, int number) {
  sockaddr_storage peer{};
  socklen_t size = sizeof peer;
  if (getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &size) != 0) return false;
  if (peer.ss_family == AF_UNIX) {
    const auto* local = reinterpret_cast<const sockaddr_un*>(&peer);
    const std::size_t offset = offsetof(sockaddr_un, sun_path);
    std::string path(local->sun_path, size > offset ? size - offset : 0);
    while (!path.empty() && path.back() == '\0') path.pop_back();
    const std::string tail = "/.X11-unix/X" + std::to_string(number);
    return path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
  }
  const int port = 6000 + number;
  if (peer.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in*>(&peer)->sin_port) == port;
  if (peer.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(&peer)->sin6_port) == port;
  return false;
}

void FindX11Connections() {
  for (std::atomic<int>& connection : gConnections) connection = -1;
  const int number = DisplayNumber(std::getenv("DISPLAY"));
  if (number < 0) return;
  int found = 0;
  for (int descriptor = 0; descriptor < 1024 && found < kMaxConnections; ++descriptor)
    if (IsConnectionToDisplay(descriptor, number)) gConnections[found++] = descriptor;
}

// Whether one of those connections has ended: hung up, or a read would give its end.
// Only calls that are safe in a signal handler.
bool X11ConnectionGone() {
  const int savedErrno = errno;
  bool gone = false;
  for (std::atomic<int>& connection : gConnections) {
    const int descriptor = connection.load();
    if (descriptor < 0 || gone) continue;
    pollfd look{descriptor, static_cast<short>(POLLIN | POLLRDHUP), 0};
    if (poll(&look, 1, 0) < 0 || (look.revents & POLLNVAL)) continue;
    gone = (look.revents & (POLLHUP | POLLERR | POLLRDHUP)) != 0;
    if (!gone && (look.revents & POLLIN)) {
      char byte = 0;
      const ssize_t got = recv(descriptor, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
      gone = got == 0 || (got < 0 && (errno == ECONNRESET || errno == EPIPE));
    }
  }
  errno = savedErrno;
  return gone;
}

// The crash layer's diversion while the program starts.
void EndTheStartOnAFaultOfTheLostDisplay(int) {
  if (gEndStartOnLoss && !gRunning && X11ConnectionGone()) EndTheStart();
}

// The close request for the first loss, with what happened on standard error.
void LoseWindows(const char* what) {
  if (gWindowLost.exchange(true)) return;
  HoldForTestAt("loss");
  Notice(what);
  RequestCloseFromOutside();
}

// Xlib calls it on the thread whose request failed, in the middle of that call: it may
// neither make requests nor end the process. Once a window is gone, SDL and the GL driver
// still hold ids of its parts (frame, parent, drawables) until the close is done, so every
// error after that is one of its remains.
extern "C" int OnXError(Display*, XErrorEvent* error) {
  if (gWindowLost) return 0;
  if (!IsOurWindow(error->resourceid)) {
    static std::atomic<bool> named{false};
    if (named.exchange(true)) return 0;
    char text[160];
    std::snprintf(text, sizeof text,
                  "X error %d of request %d on 0x%lx, not a window of ours; the program goes on\n",
                  static_cast<int>(error->error_code), static_cast<int>(error->request_code), error->resourceid);
    Notice(text);
    return 0;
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

// Whether SDL may start its X11 driver: no driver is asked for, or x11 is among them.
bool SdlMayTakeX11() {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return !asked || !asked[0] || std::strstr(asked, "x11") != nullptr;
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

void WatchX11DisplayBeforeOpening() {
  if (!SdlMayTakeX11()) return;
  // The library SDL loads; kept loaded for the handler, as SDL keeps it.
  void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
  if (!library) return;
  if (auto setIoErrorHandler = reinterpret_cast<SetIoErrorHandlerFunction>(dlsym(library, "XSetIOErrorHandler")))
    setIoErrorHandler(OnXConnectionBroken);
}

void WatchX11Display() {
  // Those of an earlier video of this process are closed by now, their numbers free again.
  for (std::atomic<int>& connection : gConnections) connection = -1;
  if (!OnX11()) return;
  FindX11Connections();
  auto setErrorHandler = reinterpret_cast<SetErrorHandlerFunction>(X11Function("XSetErrorHandler"));
  if (!setErrorHandler) return;
  // SDL installs its own each time its driver starts, and puts Xlib's back on quitting.
  setErrorHandler(OnXError);
  if (auto setIoErrorHandler = reinterpret_cast<SetIoErrorHandlerFunction>(X11Function("XSetIOErrorHandler")))
    setIoErrorHandler(OnXConnectionBroken);
}

bool DisplayLostAWindow() { return gWindowLost.load(); }

void SetTestDisplayLost(bool lost) { gWindowLost = lost; }

bool NoticeDisplayLoss() {
  if (gWindowLost) return true;
  if (!X11ConnectionGone()) return false;
  if (gEndStartOnLoss && !gRunning) EndTheStart();
  LoseWindows("The connection to the X display broke; closing\n");
  return true;
}

void EndStartOnDisplayLoss(int status, void (*report)(const char* line)) {
  PrepareStartBounds();
  gStartLossStatus = status;
  gStartLossReport = report;
  gEndStartOnLoss = true;
  SetCrashDiversion(&EndTheStartOnAFaultOfTheLostDisplay);
}

bool ProgramRunning() { return gRunning.load(); }

void MarkProgramRunning() {
  gRunning = true;
  SetCrashDiversion(nullptr);
  HoldForTestAt("running");
}

void RememberX11Window(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  using RootFunction = ::Window (*)(Display*);
  const auto root = reinterpret_cast<RootFunction>(X11Function("XDefaultRootWindow"));
  {
    std::lock_guard<std::mutex> guard(gWindowIdsLock);
    WindowIds().push_back(static_cast<unsigned long>(info.info.x11.window));
    if (root) Targets()[window] = {info.info.x11.display, info.info.x11.window, root(info.info.x11.display)};
  }
  using ConnectionNumberFunction = int (*)(Display*);
  if (auto connectionNumber = reinterpret_cast<ConnectionNumberFunction>(X11Function("XConnectionNumber"))) {
    gWindowsConnection = connectionNumber(info.info.x11.display);
    gWindowsDisplay = info.info.x11.display;
  }
  // Xlib ends the process after the IO error handler unless the display has an exit
  // handler that returns (libX11 1.7 and later; before, it ends as it always did). The test
  // switch VELMORA_TEST_XLIB_EXITS stands for such an older libX11.
  static const bool olderXlib = std::getenv("VELMORA_TEST_XLIB_EXITS") != nullptr;
  if (olderXlib) return;
  if (auto setExitHandler = reinterpret_cast<SetIoErrorExitHandlerFunction>(X11Function("XSetIOErrorExitHandler")))
    setExitHandler(info.info.x11.display, OnXConnectionBrokenExit, nullptr);
}

void ForgetX11Window(SDL_Window* window) {
  std::lock_guard<std::mutex> guard(gWindowIdsLock);
  Targets().erase(window);
}

bool X11ThreadsReady() {
  // Xlib makes its global lock when its threads are initialised, as SDL's driver and
  // libX11 1.8 do before the first display is opened.
  using LockInfo = void*;
  const auto* globalLock = static_cast<const LockInfo*>(X11Function("_Xglobal_lock"));
  return globalLock && *globalLock;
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

namespace {

using InternAtomFunction = Atom (*)(Display*, const char*, Bool);
using GetWindowPropertyFunction = int (*)(Display*, ::Window, Atom, long, long, Bool, Atom, Atom*, int*,
                                          unsigned long*, unsigned long*, unsigned char**);
using FreeFunction = int (*)(void*);
using SendEventFunction = Status (*)(Display*, ::Window, Bool, long, XEvent*);
using FlushFunction = int (*)(Display*);

// The display and the window behind an SDL window of ours, while the display is there.
bool TargetOf(SDL_Window* window, X11Target* target) {
  if (!window || gWindowLost) return false;
  std::lock_guard<std::mutex> guard(gWindowIdsLock);
  auto found = Targets().find(window);
  if (found == Targets().end()) return false;
  *target = found->second;
  return true;
}

// The atoms of a property on a window (of one window for a WINDOW property); empty when
// it has none.
std::vector<unsigned long> PropertyValues(const X11Target& target, ::Window window, const char* name, Atom type) {
  static const auto internAtom = reinterpret_cast<InternAtomFunction>(X11Function("XInternAtom"));
  static const auto getProperty = reinterpret_cast<GetWindowPropertyFunction>(X11Function("XGetWindowProperty"));
  static const auto release = reinterpret_cast<FreeFunction>(X11Function("XFree"));
  std::vector<unsigned long> values;
  if (!internAtom || !getProperty || !release) return values;
  const Atom property = internAtom(target.display, name, True);
  if (property == 0) return values;
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (getProperty(target.display, window, property, 0, 64, False, type, &actualType, &format, &count, &after, &data) !=
      Success)
    return values;
  if (data && actualType == type && format == 32) {
    // Xlib hands 32-bit items as longs.
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    values.assign(items, items + count);
  }
  if (data) release(data);
  return values;
}

Atom AtomNamed(Display* display, const char* name) {
  static const auto internAtom = reinterpret_cast<InternAtomFunction>(X11Function("XInternAtom"));
  return internAtom ? internAtom(display, name, False) : 0;
}

}  // namespace

int X11WindowManagerFullScreen(SDL_Window* window) {
  X11Target target;
  if (!TargetOf(window, &target)) return -1;
  // A window manager that follows the desktop conventions names its own window on the root.
  if (PropertyValues(target, target.root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty()) return -1;
  const Atom fullScreen = AtomNamed(target.display, "_NET_WM_STATE_FULLSCREEN");
  for (unsigned long state : PropertyValues(target, target.window, "_NET_WM_STATE", XA_ATOM))
    if (state == fullScreen) return 1;
  return 0;
}

void X11AskWindowManagerFullScreen(SDL_Window* window, bool on) {
  X11Target target;
  // The request is for a mapped window, and SDL's word on that comes only with the pump.
  if (!TargetOf(window, &target) || X11MapState(window) != 1) return;
  static const auto sendEvent = reinterpret_cast<SendEventFunction>(X11Function("XSendEvent"));
  static const auto flush = reinterpret_cast<FlushFunction>(X11Function("XFlush"));
  if (!sendEvent || !flush) return;
  XEvent event;
  std::memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = target.window;
  event.xclient.message_type = AtomNamed(target.display, "_NET_WM_STATE");
  event.xclient.format = 32;
  event.xclient.data.l[0] = on ? 1 : 0;  // add, remove
  event.xclient.data.l[1] = static_cast<long>(AtomNamed(target.display, "_NET_WM_STATE_FULLSCREEN"));
  event.xclient.data.l[3] = 1;  // from an application
  sendEvent(target.display, target.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  flush(target.display);
}

bool X11AskMap(SDL_Window* window) {
  X11Target target;
  if (!TargetOf(window, &target)) return false;
  using MapFunction = int (*)(Display*, ::Window);
  static const auto mapRaised = reinterpret_cast<MapFunction>(X11Function("XMapRaised"));
  static const auto flush = reinterpret_cast<FlushFunction>(X11Function("XFlush"));
  if (!mapRaised || !flush) return false;
  mapRaised(target.display, target.window);
  flush(target.display);
  return true;
}

void X11MoveResize(SDL_Window* window, int x, int y, int width, int height) {
  X11Target target;
  if (!TargetOf(window, &target) || width <= 0 || height <= 0) return;
  using MoveResizeFunction = int (*)(Display*, ::Window, int, int, unsigned, unsigned);
  static const auto moveResize = reinterpret_cast<MoveResizeFunction>(X11Function("XMoveResizeWindow"));
  static const auto flush = reinterpret_cast<FlushFunction>(X11Function("XFlush"));
  if (!moveResize || !flush) return;
  moveResize(target.display, target.window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
  flush(target.display);
}

int X11WindowManagerState(SDL_Window* window) {
  X11Target target;
  if (!TargetOf(window, &target)) return -1;
  const Atom type = AtomNamed(target.display, "WM_STATE");
  const std::vector<unsigned long> values = PropertyValues(target, target.window, "WM_STATE", type);
  return values.empty() || gWindowLost ? -1 : static_cast<int>(values[0]);
}

bool X11ManagerHoldsMaps(SDL_Window* window) {
  X11Target target;
  if (!TargetOf(window, &target)) return true;
  using AttributesFunction = Status (*)(Display*, ::Window, XWindowAttributes*);
  static const auto attributes = reinterpret_cast<AttributesFunction>(X11Function("XGetWindowAttributes"));
  XWindowAttributes root;
  if (!attributes || !attributes(target.display, target.root, &root) || gWindowLost) return true;
  return (root.all_event_masks & SubstructureRedirectMask) != 0;
}

bool X11WindowSize(SDL_Window* window, int* width, int* height) {
  X11Target target;
  if (!TargetOf(window, &target)) return false;
  using AttributesFunction = Status (*)(Display*, ::Window, XWindowAttributes*);
  static const auto attributes = reinterpret_cast<AttributesFunction>(X11Function("XGetWindowAttributes"));
  XWindowAttributes now;
  if (!attributes || !attributes(target.display, target.window, &now) || gWindowLost) return false;
  *width = now.width;
  *height = now.height;
  return true;
}

int X11MapState(SDL_Window* window) {
  X11Target target;
  if (!TargetOf(window, &target)) return -1;
  using AttributesFunction = Status (*)(Display*, ::Window, XWindowAttributes*);
  static const auto attributes = reinterpret_cast<AttributesFunction>(X11Function("XGetWindowAttributes"));
  XWindowAttributes now;
  if (!attributes || !attributes(target.display, target.window, &now) || gWindowLost) return -1;
  return now.map_state == IsUnmapped ? 0 : 1;
}

bool X11Reparented(SDL_Window* window) {
  X11Target target;
  if (!TargetOf(window, &target)) return false;
  using QueryTreeFunction = Status (*)(Display*, ::Window, ::Window*, ::Window*, ::Window**, unsigned*);
  static const auto queryTree = reinterpret_cast<QueryTreeFunction>(X11Function("XQueryTree"));
  static const auto release = reinterpret_cast<FreeFunction>(X11Function("XFree"));
  if (!queryTree || !release) return false;
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!queryTree(target.display, target.window, &root, &parent, &children, &count) || gWindowLost) return false;
  if (children) release(children);
  return parent != 0 && parent != root;
}

}  // namespace platform
