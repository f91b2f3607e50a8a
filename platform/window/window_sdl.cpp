// The application window and message queue on SDL2.
// Sections: window classes and windows, placement, message queue (cursors: cursor_sdl.cpp).
#include "platform/window/window_internal.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <signal.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>

#include "platform/audio/audio.h"
#include "platform/sys/sys.h"

namespace platform {

struct WindowImpl {
  SDL_Window* sdl = nullptr;
  WindowProcedure procedure = nullptr;
  WindowStyle style = WindowStyle::Windowed;
  std::u16string caption;
  int pictureWidth = 0, pictureHeight = 0;  // of the last Present; under gQueueLock
  bool showWanted = false;  // as the program last asked
  // Asked of the window manager, not done by it yet (SDL counts the window hidden until
  // then); when it was last asked.
  bool mapPending = false;
  Uint64 mapAskedAt = 0;
};

namespace {

// These tables are never destroyed: a window still open at exit is destroyed by exit
// handlers that may run after this file's statics are gone.
std::map<std::string, WindowProcedure>& Classes() {
  static auto* classes = new std::map<std::string, WindowProcedure>;
  return *classes;
}

std::map<Uint32, WindowImpl*>& WindowsById() {
  static auto* windows = new std::map<Uint32, WindowImpl*>;
  return *windows;
}

// Messages not yet taken, in arrival order. Posted messages may come from any thread.
std::mutex gQueueLock;
std::deque<Message>& gQueue = *new std::deque<Message>;
bool gQuitPosted = false;
int gQuitCode = 0;
// The screen size a test asked for (0: the display's); under the queue's lock.
int gTestScreenWidth = 0;
int gTestWindowManagerFullScreen = -1;
int gTestScreenHeight = 0;

std::string ToUtf8(const std::u16string& text) {
  std::string out;
  for (char16_t unit : text) {
    if (unit < 0x80) {
      out += static_cast<char>(unit);
    } else if (unit < 0x800) {
      out += static_cast<char>(0xC0 | (unit >> 6));
      out += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (unit >> 12));
      out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  return out;
}

std::u16string ToUtf16(const std::string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    auto next = [&](size_t k) {
      return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) & 0x3F : 0;
    };
    if (lead < 0x80) {
      out += lead;
      i += 1;
    } else if ((lead & 0xE0) == 0xC0) {
      out += static_cast<char16_t>(((lead & 0x1F) << 6) | next(1));
      i += 2;
    } else if (lead >= 0xE0) {
      out += static_cast<char16_t>(((lead & 0x0F) << 12) | (next(1) << 6) | next(2));
      i += 3;
    } else {
      out += u'\xFFFD';
      break;
    }
  }
  return out;
}

void Push(const Message& message) {
  std::lock_guard<std::mutex> guard(gQueueLock);
  // The pointer moves often; one pending SetCursor stands for all of them.
  if (message.message == WindowMessage::SetCursor) {
    for (const Message& queued : gQueue)
      if (queued.message == WindowMessage::SetCursor && queued.window == message.window) return;
  }
  gQueue.push_back(message);
}

WindowImpl* FirstWindow() {
  return WindowsById().empty() ? nullptr : WindowsById().begin()->second;
}

// Handles stay in callers' hands after their window is gone; such a handle is ignored.
WindowImpl* Live(WindowHandle window) {
  if (!window) return nullptr;
  for (auto& entry : WindowsById())
    if (entry.second == window) return window;
  return nullptr;
}

// A live window the display still holds: once the display took a window or its connection
// broke, every change asked of a window would be a request on a dead connection, and SDL
// waits for the answer to some of them (a hide waits to see the window unmapped).
WindowImpl* Reachable(WindowHandle window) { return DisplayLostAWindow() ? nullptr : Live(window); }

// A map the window manager did late, or that was asked again once none held it: the
// placements asked meanwhile went the same way, and the window may have been hidden since.
void ShownLate(WindowImpl* window) {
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

void Translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:  // SIGTERM, SIGINT, or the last window closed
      if (WindowImpl* window = FirstWindow()) Push({window, WindowMessage::Close, 0, 0});
      break;
    case SDL_WINDOWEVENT: {
      WindowImpl* window = WindowOfSdlId(event.window.windowID);
      if (!window) break;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          Push({window, WindowMessage::ActivateApp, 1, 0});
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          Push({window, WindowMessage::ActivateApp, 0, 0});
          break;
        case SDL_WINDOWEVENT_CLOSE:
          Push({window, WindowMessage::Close, 0, 0});
          break;
        case SDL_WINDOWEVENT_SHOWN:
          if (window->mapPending) ShownLate(window);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          Push({window, WindowMessage::Paint, 0, 0});
          break;
        case SDL_WINDOWEVENT_ENTER:
          Push({window, WindowMessage::SetCursor, 0, 0});
          break;
        default:
          break;
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (WindowImpl* window = WindowOfSdlId(event.motion.windowID))
        Push({window, WindowMessage::SetCursor, 0, 0});
      break;
    case SDL_KEYDOWN: {
      WindowImpl* window = WindowOfSdlId(event.key.windowID);
      if (!window) break;
      SDL_Keycode key = event.key.keysym.sym;
      bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
      std::uintptr_t vk = 0;
      if (key == SDLK_F10) vk = kVkF10;
      else if (key == SDLK_LALT || key == SDLK_RALT) vk = kVkMenu;
      else if (alt && key >= SDLK_F1 && key <= SDLK_F12) vk = 0x70 + (key - SDLK_F1);
      else if (alt && key >= SDLK_a && key <= SDLK_z) vk = 'A' + (key - SDLK_a);
      if (vk != 0) Push({window, WindowMessage::SysKeyDown, vk, 0});
      break;
    }
    default:
      break;
  }
}

// A posted message, a termination signal and a close asked for from outside each write a
// byte into this pipe, so that a pump waiting on it, beside the display's connection,
// sleeps until something comes. Opened once and never closed: threads post, and signals
// come, until the process ends.
std::atomic<int> gWakeReader{-1};
std::atomic<int> gWakeWriter{-1};

void OpenWakePipe() {
  static std::once_flag opened;
  std::call_once(opened, [] {
    int ends[2];
    // Without it, a wait looks at the queue every few milliseconds.
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    gWakeReader = ends[0];
    gWakeWriter = ends[1];
  });
}

// Safe in a signal handler. A full pipe wakes the waiter already.
void WakeWaiter() {
  const int writer = gWakeWriter.load();
  if (writer < 0) return;
  const int saved = errno;
  const char byte = 1;
  const ssize_t written = write(writer, &byte, 1);
  (void)written;
  errno = saved;
}

void DrainWakePipe(int reader) {
  char bytes[64];
  while (read(reader, bytes, sizeof bytes) > 0) {
  }
}

// A close asked for from outside the window (a signal, the display); the next pump
// delivers it to the first window.
std::atomic<bool> gCloseRequested{false};
// The first termination signal caught; the program ends by it once it has saved.
std::atomic<int> gTerminationSignal{0};
// Set by EndStartOnTerminationRequest; whether a pump took the close a signal asked for.
std::atomic<bool> gEndStartOnTermination{false};
std::atomic<bool> gCloseTaken{false};
std::atomic<bool> gStartBoundArmed{false};
// How long a start may take, after a termination signal, to come to the pump that takes the
// close: far more than a start on a busy machine takes.
constexpr unsigned kStartCloseBoundSeconds = 20;

// The start did not come to its loop: it is held where no close reaches it.
extern "C" void OnStartCloseOverdue(int) {
  if (!gCloseTaken && !ProgramRunning()) EndBySignal(gTerminationSignal.load());
}

// Only sets flags and wakes the pump: the main loop does the closing and saving, never
// the handler.
extern "C" void OnTerminationRequest(int signal) {
  int none = 0;
  gTerminationSignal.compare_exchange_strong(none, signal);
  gCloseRequested = true;
  StopWaitingOnErrorStream();
  WakeWaiter();
  EndShownBox(signal);
  if (gEndStartOnTermination && !ProgramRunning() && !gStartBoundArmed.exchange(true)) alarm(kStartCloseBoundSeconds);
}

// How long the first show waits for the window manager to map the window, and how often a
// map it has not done is asked again: one killed while it held the request never does it.
constexpr Uint64 kMapBoundMs = 3000;

// A window whose map is pending is asked again now and then; once no window manager
// holds the requests, the display maps it at once.
void AskPendingMapsAgain() {
  const Uint64 now = SDL_GetTicks64();
  for (auto& entry : WindowsById()) {
    WindowImpl* window = entry.second;
    if (!window->mapPending || !window->showWanted || now - window->mapAskedAt < kMapBoundMs) continue;
    window->mapAskedAt = now;
    if (X11MapState(window->sdl) == 0) X11AskMap(window->sdl);
  }
}

// Moves every SDL event into the queue; true when the queue then holds a message.
bool Pump() {
  if (gCloseRequested)
    if (WindowImpl* window = FirstWindow()) {
      gCloseRequested = false;
      Push({window, WindowMessage::Close, 0, 0});
      gCloseTaken = true;
      if (gStartBoundArmed) alarm(0);
    }
  // Once the display has taken a window or the connection broke, Xlib hands SDL's pump
  // events it never read, on which SDL has been seen to fault; what is left to do, the
  // close, comes from our own queue.
  if (!SDL_WasInit(SDL_INIT_EVENTS) || NoticeDisplayLoss()) {
    std::lock_guard<std::mutex> guard(gQueueLock);
    return !gQueue.empty() || gQuitPosted;
  }
  AskPendingMapsAgain();
  SDL_Event event;
  while (SDL_PollEvent(&event)) Translate(event);
  AnimateShownCursor();
  std::lock_guard<std::mutex> guard(gQueueLock);
  return !gQueue.empty() || gQuitPosted;
}

bool TakeQueued(Message* message, bool remove) {
  std::lock_guard<std::mutex> guard(gQueueLock);
  if (!gQueue.empty()) {
    *message = gQueue.front();
    if (remove) gQueue.pop_front();
    return true;
  }
  // Quit comes only once the queue is empty, as on Win32.
  if (gQuitPosted) {
    *message = {nullptr, WindowMessage::Quit, static_cast<std::uintptr_t>(gQuitCode), 0};
    if (remove) gQuitPosted = false;
    return true;
  }
  return false;
}

std::atomic<std::uint64_t> gDestroyedWindows{0};

// SDL's shutdown destroys the windows still open, and with them the GL context current on
// one. Exit handlers registered before this one (the services among them) run after it,
// so the windows are counted as destroyed and forgotten first: from then on the device
// asks SDL again, and a handle still held is ignored.
void QuitVideoAtExit() {
  {
    std::lock_guard<std::mutex> guard(gQueueLock);
    gQueue.clear();
  }
  for (auto& entry : WindowsById()) {
    gDestroyedWindows.fetch_add(1, std::memory_order_relaxed);
    delete entry.second;
  }
  WindowsById().clear();
  // SDL's shutdown destroys its windows, and would wait for one gone from the display.
  if (DisplayLostAWindow()) return;
  // Nor may it close a device whose stopped sound server holds a thread in SDL's audio.
  if (IsAudioLeftToExit()) {
    SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~SDL_INIT_AUDIO);
    return;
  }
  SDL_Quit();
}

SDL_Window* CreateSdlWindow(const std::string& caption, int x, int y, int width, int height) {
  // Every window gets the surface the graphics device's context asks for, so the device
  // can present into any of them (EGL refuses a context on a surface of another config).
  SetGlSurfaceAttributes();
  // Resizable: a window manager may resize it (full screen, maximise), and the picture
  // follows the window's size.
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
  SDL_Window* window = SDL_CreateWindow(caption.c_str(), x, y, width, height, flags);
  // An OpenGL window has loaded EGL and its driver.
  if (window) KeepGlDriverMapped();
  return window;
}

int KeepMappedIfGlDriver(dl_phdr_info* info, size_t, void*) {
  const char* name = info->dlpi_name;
  if (name && name[0] && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium") ||
                          std::strstr(name, "libLLVM") || std::strstr(name, "libEGL") ||
                          std::strstr(name, "libGLX") || std::strstr(name, "libglapi"))) {
    if (void* handle = dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
  }
  return 0;
}

// Why SDL's video could not start, once it could not; empty while it runs.
std::string& NoDisplay() {
  static auto* words = new std::string;
  return *words;
}

// SDL says only that its driver is "not available": name the display it tried.
std::string NoDisplayWords(const char* reason) {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (asked && asked[0] && !std::strstr(asked, "x11"))
    return std::string("No display could be opened with the video driver \"") + asked + "\" (SDL_VIDEODRIVER): " +
           (reason ? reason : "");
  const char* display = std::getenv("DISPLAY");
  if (!display || !display[0]) return "No display could be opened (DISPLAY is not set)";
  return std::string("No display could be opened (DISPLAY is \"") + display + "\")";
}

// Asked for no driver, SDL takes the next one it has when the display cannot be opened (it
// went as the program started, say), down to drivers that show nothing: the program would
// then run on unseen, holding its lock, and no new start could take its place.
bool FellBackToNoScreen() {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (asked && asked[0]) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

// --- Window classes and windows ----------------------------------------------

std::string DisplayOpenFailure() { return NoDisplay(); }

void KeepGlDriverMapped() { dl_iterate_phdr(&KeepMappedIfGlDriver, nullptr); }

void SetGlSurfaceAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

bool EnsureSdlVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "0");
  // Alt+Tab and focus loss must not minimise a full-screen window behind our back.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  WatchX11DisplayBeforeOpening();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    NoDisplay() = NoDisplayWords(SDL_GetError());
    SetLastError(ENODEV);  // no video device to show a window on
    return false;
  }
  if (FellBackToNoScreen()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    NoDisplay() = NoDisplayWords(nullptr);
    SetLastError(ENODEV);
    return false;
  }
  NoDisplay().clear();
  WatchX11Display();
  // Let SDL give back what its drivers hold when the process ends.
  static const bool quitRegistered = (std::atexit(QuitVideoAtExit), true);
  (void)quitRegistered;
  return true;
}

SDL_Window* SdlWindowOf(WindowHandle window) { return Live(window) ? window->sdl : nullptr; }

WindowHandle WindowOfSdlId(unsigned sdlWindowId) {
  auto found = WindowsById().find(sdlWindowId);
  return found == WindowsById().end() ? nullptr : found->second;
}

// Error codes are the system's own numbers, so that the log finds a text for them.
bool RegisterWindowClass(const std::string& className, WindowProcedure procedure) {
  if (Classes().emplace(className, procedure).second) return true;
  SetLastError(EEXIST);  // the class already exists
  return false;
}

void UnregisterWindowClass(const std::string& className) { Classes().erase(className); }

WindowHandle CreateAppWindow(const std::string& className, const std::string& captionUtf8,
                             WindowStyle style, int x, int y, int width, int height,
                             WindowHandle /*parent*/) {
  auto found = Classes().find(className);
  if (found == Classes().end()) {
    SetLastError(ENOENT);  // the class does not exist
    return nullptr;
  }
  if (!EnsureSdlVideo()) return nullptr;
  HoldForTestAt("connected");
  SDL_Window* sdl = CreateSdlWindow(captionUtf8, x, y, width, height);
  if (sdl) HoldForTestAt("window");
  if (!sdl) {
    DebugOutput(SDL_GetError());
    DebugOutput("\n");
    SetLastError(ENOMEM);  // not enough resources
    return nullptr;
  }
  auto* window = new WindowImpl;
  window->sdl = sdl;
  window->procedure = found->second;
  window->style = style;
  window->caption = ToUtf16(captionUtf8);
  SDL_SetWindowBordered(sdl, style == WindowStyle::Windowed ? SDL_TRUE : SDL_FALSE);
  WindowsById()[SDL_GetWindowID(sdl)] = window;
  RememberX11Window(sdl);
  return window;
}

std::uint64_t DestroyedWindowCount() { return gDestroyedWindows.load(std::memory_order_relaxed); }

void DestroyAppWindow(WindowHandle window) {
  if (!Live(window)) return;
  gDestroyedWindows.fetch_add(1, std::memory_order_relaxed);
  WindowsById().erase(SDL_GetWindowID(window->sdl));
  if (window->procedure) window->procedure(window, {window, WindowMessage::Destroy, 0, 0});
  {
    std::lock_guard<std::mutex> guard(gQueueLock);
    for (auto it = gQueue.begin(); it != gQueue.end();)
      it = it->window == window ? gQueue.erase(it) : it + 1;
  }
  // SDL would wait for the display to confirm that the window is hidden, which a window
  // gone from the display never is; what is left of it goes with the process.
  if (!DisplayLostAWindow()) SDL_DestroyWindow(window->sdl);
  delete window;
}

// --- Placement -----------------------------------------------------------------

void SetWindowStyle(WindowHandle window, WindowStyle style) {
  if (!Reachable(window)) return;
  window->style = style;
  SDL_SetWindowBordered(window->sdl, style == WindowStyle::Windowed ? SDL_TRUE : SDL_FALSE);
}

namespace {

// SDL asks the window manager only for a change of what it asked last: a full screen that
// the window manager made, or ended, on its own is met here.
void FollowWindowManager(WindowHandle window, bool fullScreen) {
  if (gTestWindowManagerFullScreen >= 0) {
    gTestWindowManagerFullScreen = fullScreen ? 1 : 0;
    return;
  }
  const int managed = X11WindowManagerFullScreen(window->sdl);
  if (managed >= 0 && (managed == 1) != fullScreen) X11AskWindowManagerFullScreen(window->sdl, fullScreen);
}

}  // namespace

void PlaceWindow(WindowHandle window, int x, int y, int width, int height, bool fullScreen) {
  if (!Reachable(window)) return;
  if (fullScreen) {
    // Cover the display before asking for full screen: only a window manager acts on
    // that request, and without one the window would keep its size. SDL takes sizes
    // only while the window is not full screen yet.
    SDL_Rect bounds{};
    const int display = std::max(SDL_GetWindowDisplayIndex(window->sdl), 0);
    if (!(SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN) && SDL_GetDisplayBounds(display, &bounds) == 0 &&
        bounds.w > 0 && bounds.h > 0) {
      SDL_SetWindowPosition(window->sdl, bounds.x, bounds.y);
      SDL_SetWindowSize(window->sdl, bounds.w, bounds.h);
    }
    SDL_SetWindowFullscreen(window->sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
    FollowWindowManager(window, true);
    return;
  }
  SDL_SetWindowFullscreen(window->sdl, 0);
  FollowWindowManager(window, false);
  // SDL ignores the border while the window is full screen, so it is set again here.
  SDL_SetWindowBordered(window->sdl, window->style == WindowStyle::Windowed ? SDL_TRUE : SDL_FALSE);
  if (width > 0 && height > 0) SDL_SetWindowSize(window->sdl, width, height);
  SDL_SetWindowPosition(window->sdl, x, y);
}

namespace {

// Maps the window and waits, within the bound, until the display has mapped it: then SDL's
// show waits for nothing. False when the map is not done by then, or a termination request
// came: SDL's show would wait for it as long as the window manager holds the request. A
// window manager that has not done an earlier map yet is not waited for again.
bool MappedWithinBound(SDL_Window* window) {
  if (!X11AskMap(window)) return !DisplayLostAWindow();  // SDL's show waits only on X11
  bool earlierPending = false;
  for (auto& entry : WindowsById()) earlierPending = earlierPending || entry.second->mapPending;
  const Uint64 until = SDL_GetTicks64() + (earlierPending ? 0 : kMapBoundMs);
  for (;;) {
    const int state = X11MapState(window);
    if (state != 0) return state == 1;
    if (CaughtTerminationSignal() != 0 || SDL_GetTicks64() >= until) return false;
    SleepMs(10);
  }
}

}  // namespace

void ShowAppWindow(WindowHandle window, bool show) {
  if (!Reachable(window)) return;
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

void UpdateAppWindow(WindowHandle window) {
  if (Live(window) && window->procedure)
    window->procedure(window, {window, WindowMessage::Paint, 0, 0});
}

void SetWindowCaption(WindowHandle window, const std::u16string& caption) {
  if (!Live(window)) return;
  window->caption = caption;
  if (Reachable(window)) SDL_SetWindowTitle(window->sdl, ToUtf8(caption).c_str());
}

std::u16string GetWindowCaption(WindowHandle window) {
  return Live(window) ? window->caption : std::u16string();
}

void GetClientSize(WindowHandle window, int* width, int* height) {
  int w = 0, h = 0;
  if (Live(window)) SDL_GetWindowSize(window->sdl, &w, &h);
  if (width) *width = w;
  if (height) *height = h;
}

bool IsWindowVisible(WindowHandle window) {
  return Live(window) && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN) != 0;
}

bool IsWindowFullScreen(WindowHandle window) {
  if (!Live(window)) return false;
  if (gTestWindowManagerFullScreen >= 0) return gTestWindowManagerFullScreen == 1;
  const int managed = X11WindowManagerFullScreen(window->sdl);
  if (managed >= 0) return managed == 1;
  return (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SetTestWindowManagerFullScreen(int state) { gTestWindowManagerFullScreen = state; }

Rect AdjustWindowRect(const Rect& client, WindowStyle) { return client; }

void SetTestScreenSize(int width, int height) {
  std::lock_guard<std::mutex> guard(gQueueLock);
  gTestScreenWidth = width;
  gTestScreenHeight = height;
}

void GetScreenSize(int* width, int* height) {
  {
    std::lock_guard<std::mutex> guard(gQueueLock);
    if (gTestScreenWidth > 0 && gTestScreenHeight > 0) {
      if (width) *width = gTestScreenWidth;
      if (height) *height = gTestScreenHeight;
      return;
    }
  }
  SDL_DisplayMode mode{};
  if (!EnsureSdlVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0) {
    mode.w = 1024;
    mode.h = 768;
  }
  if (width) *width = mode.w;
  if (height) *height = mode.h;
}

Rect GetWorkArea() {
  Rect area;
  GetScreenSize(&area.right, &area.bottom);
  return area;
}

// --- Presentation -----------------------------------------------------------------

PresentedArea FitPicture(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight) {
  PresentedArea area;
  area.pictureWidth = pictureWidth;
  area.pictureHeight = pictureHeight;
  if (pictureWidth <= 0 || pictureHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) return area;
  // Compare the two shapes in integers: the wider side gets the bars.
  const long long across = static_cast<long long>(areaWidth) * pictureHeight;
  const long long down = static_cast<long long>(areaHeight) * pictureWidth;
  if (across > down) {
    area.height = areaHeight;
    area.width = static_cast<int>((static_cast<long long>(areaHeight) * pictureWidth + pictureHeight / 2) / pictureHeight);
  } else {
    area.width = areaWidth;
    area.height = static_cast<int>((static_cast<long long>(areaWidth) * pictureHeight + pictureWidth / 2) / pictureWidth);
  }
  area.x = (areaWidth - area.width) / 2;
  area.y = (areaHeight - area.height) / 2;
  return area;
}

void SetPresentedPictureSize(SDL_Window* window, int width, int height) {
  if (!window) return;
  WindowImpl* impl = WindowOfSdlId(SDL_GetWindowID(window));
  if (!impl) return;
  std::lock_guard<std::mutex> guard(gQueueLock);
  impl->pictureWidth = width;
  impl->pictureHeight = height;
}

void ClientToPicture(WindowHandle window, float* x, float* y) {
  if (!Live(window)) return;
  int pictureW = 0, pictureH = 0;
  {
    std::lock_guard<std::mutex> guard(gQueueLock);
    pictureW = window->pictureWidth;
    pictureH = window->pictureHeight;
  }
  // Drawable pixels may differ from window units on a scaled desktop.
  int windowW = 0, windowH = 0, drawW = 0, drawH = 0;
  SDL_GetWindowSize(window->sdl, &windowW, &windowH);
  SDL_GL_GetDrawableSize(window->sdl, &drawW, &drawH);
  // Input is read before the frame presents: after a resize the last Present's bars are
  // the old size's, so this is the area the next blit takes, at the size now.
  const PresentedArea area = FitPicture(pictureW, pictureH, drawW, drawH);
  if (area.width <= 0 || area.height <= 0) return;
  const float toDrawX = windowW > 0 && drawW > 0 ? static_cast<float>(drawW) / static_cast<float>(windowW) : 1.0f;
  const float toDrawY = windowH > 0 && drawH > 0 ? static_cast<float>(drawH) / static_cast<float>(windowH) : 1.0f;
  if (x) *x = (*x * toDrawX - static_cast<float>(area.x)) * static_cast<float>(area.pictureWidth) / static_cast<float>(area.width);
  if (y) *y = (*y * toDrawY - static_cast<float>(area.y)) * static_cast<float>(area.pictureHeight) / static_cast<float>(area.height);
}

// --- Message queue ---------------------------------------------------------------

bool PeekMessage(Message* message) {
  Pump();
  return TakeQueued(message, false);
}

void GetMessage(Message* message) {
  while (!TakeQueued(message, true)) WaitMessage();
}

void TranslateMessage(const Message&) {}

std::intptr_t DispatchMessage(const Message& message) {
  WindowHandle window = message.window;
  if (!Live(window) || !window->procedure) return 0;
  return window->procedure(window, message);
}

namespace {

// How long a wait on the display's connection sleeps at most: the connection shows only
// bytes that arrive, not events that another thread's Xlib call has already read into
// the queue, so the pump looks now and then all the same.
constexpr int kConnectionLookMs = 1000;
// SDL hands some events on only at a later pump (a focus change waits a moment to see
// whether it stays), so for a while after events came the pump looks more often.
constexpr int kAfterEventsLookMs = 50;
constexpr int kAfterEventsMs = 500;
// Without a connection to wait on (other SDL drivers, a display gone), input shows only
// to a pump, which must then look often.
constexpr int kBlindLookMs = 10;
// What a test makes of every look but an immediate one.
constexpr int kStretchedLookMs = 3600 * 1000;
std::atomic<bool> gStretchedLooks{false};

}  // namespace

void SetTestStretchedWaitLooks(bool stretched) { gStretchedLooks = stretched; }

// Never inside SDL's wait: SDL wakes a thread waiting there by a message over a second X
// connection of its own, and when the display has gone, the first write there ends the
// process in Xlib (our handler keeps only the window's connection alive). So the wait
// sleeps in poll() on the windows' connection and on the pipe that posted messages and
// signals write, and an inactive program costs nothing until one of them comes.
void WaitMessage() {
  if (Pump()) return;
  OpenWakePipe();
  const int wakeReader = gWakeReader.load();
  using Clock = std::chrono::steady_clock;
  auto eventsCame = Clock::now() - std::chrono::milliseconds(kAfterEventsMs);
  bool connectionHungUp = false;
  for (;;) {
    // The descriptor is current only while a window of this SDL video is open.
    int connection = -1;
    if (!connectionHungUp && SDL_WasInit(SDL_INIT_VIDEO) && FirstWindow()) connection = X11EventConnection();
    int lookMs = kBlindLookMs;
    if (wakeReader < 0) {
      lookMs = 5;  // posted messages cannot wake it
    } else if (connection >= 0) {
      const bool afterEvents = Clock::now() - eventsCame < std::chrono::milliseconds(kAfterEventsMs);
      lookMs = afterEvents ? kAfterEventsLookMs : kConnectionLookMs;
      // Events that Xlib holds already never make the connection readable.
      if (X11EventsQueued()) lookMs = 0;
    } else if (!SDL_WasInit(SDL_INIT_EVENTS)) {
      lookMs = kConnectionLookMs;  // only posted messages can come, and they wake it
    }
    if (gStretchedLooks && lookMs > 0) lookMs = kStretchedLookMs;
    pollfd watched[2] = {{wakeReader, POLLIN, 0}, {connection, POLLIN, 0}};  // -1: not watched
    if (poll(watched, 2, lookMs) > 0) {
      if (watched[0].revents & POLLIN) DrainWakePipe(wakeReader);
      if (watched[1].revents & POLLIN) eventsCame = Clock::now();
      // The pump finds the loss; until it has, the hung-up connection is not slept on.
      if (watched[1].revents & (POLLHUP | POLLERR | POLLNVAL)) connectionHungUp = true;
    }
    if (Pump()) return;
  }
}

// SDL leaves the signals alone once they are caught here.
void CatchTerminationRequests() {
  OpenWakePipe();
  struct sigaction action {};
  action.sa_handler = OnTerminationRequest;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

void EndStartOnTerminationRequest() {
  struct sigaction action {};
  action.sa_handler = OnStartCloseOverdue;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGALRM, &action, nullptr);
  gEndStartOnTermination = true;
  // For one that came before.
  if (gTerminationSignal.load() != 0 && !gStartBoundArmed.exchange(true)) alarm(kStartCloseBoundSeconds);
}

void RequestCloseFromOutside() {
  gCloseRequested = true;
  WakeWaiter();
}

int CaughtTerminationSignal() { return gTerminationSignal.load(); }

void EndByCaughtTerminationSignal() {
  const int signal = gTerminationSignal.load();
  // The default action, so that whoever started the program sees how it ended.
  if (signal != 0) EndBySignal(signal);
}

void EndNowIfLeftToExit(int status) {
  const bool displayLost = DisplayLostAWindow();
  if (!displayLost && !IsAudioLeftToExit()) return;
  // Over a display that went, SDL's video is not shut down either.
  if (!displayLost) QuitVideoAtExit();
  std::fflush(nullptr);
  ExitProcessNow(status);
}

void PostQuitMessage(int exitCode) {
  {
    std::lock_guard<std::mutex> guard(gQueueLock);
    gQuitPosted = true;
    gQuitCode = exitCode;
  }
  WakeWaiter();
}

void PostMessage(WindowHandle window, WindowMessage message, std::uintptr_t wParam,
                 std::intptr_t lParam) {
  OpenWakePipe();
  Push({window, message, wParam, lParam});
  WakeWaiter();
}

std::intptr_t DefWindowProc(WindowHandle window, const Message& message) {
  switch (message.message) {
    case WindowMessage::Close:
      DestroyAppWindow(window);
      return 0;
    case WindowMessage::SysKeyDown:
      if (message.wParam == kVkF4) Push({window, WindowMessage::Close, 0, 0});
      return 0;
    default:
      return 0;
  }
}

}  // namespace platform
