// The application windows on SDL2 (the show: window_show.cpp; the message queue:
// window_messages.cpp; closes from outside: window_signals.cpp; cursors: cursor_sdl.cpp).
// Sections: window classes and windows, placement, presentation.
#include "platform/window/window_internal.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/audio/audio.h"
#include "platform/sys/sys.h"
#include "platform/sys/test_switches.h"

namespace platform {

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

// Guards the picture sizes of the last Presents, which the device sets, and the screen
// size a test asked for.
std::mutex gWindowStateLock;
// The screen size a test asked for (0: the display's); under gWindowStateLock.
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

std::atomic<std::uint64_t> gDestroyedWindows{0};

// SDL's shutdown destroys the windows still open, and with them the GL context current on
// one. Exit handlers registered before this one (the services among them) run after it,
// so the windows are counted as destroyed and forgotten first: from then on the device
// asks SDL again, and a handle still held is ignored.
void QuitVideoAtExit() {
  DropAllQueuedMessages();
  for (auto& entry : WindowsById()) {
    gDestroyedWindows.fetch_add(1, std::memory_order_relaxed);
    StopWatchingShow(entry.second);
    ForgetX11Window(entry.second->sdl);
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

void EndNowIfLeftToExit(int status) {
  const bool displayLost = DisplayLostAWindow();
  if (!displayLost && !IsAudioLeftToExit()) return;
  // Over a display that went, SDL's video is not shut down either.
  if (!displayLost) QuitVideoAtExit();
  std::fflush(nullptr);
  ExitProcessNow(status);
}

const std::map<std::uint32_t, WindowImpl*>& OpenWindows() { return WindowsById(); }

WindowHandle FirstWindow() { return WindowsById().empty() ? nullptr : WindowsById().begin()->second; }

WindowHandle LiveWindow(WindowHandle window) {
  if (!window) return nullptr;
  for (auto& entry : WindowsById())
    if (entry.second == window) return window;
  return nullptr;
}

// Once the display took a window or its connection broke, every change asked of a window
// would be a request on a dead connection, and SDL waits for the answer to some of them
// (a hide waits to see the window unmapped).
WindowHandle ReachableWindow(WindowHandle window) { return DisplayLostAWindow() ? nullptr : LiveWindow(window); }

SDL_Window* SdlWindowOf(WindowHandle window) { return LiveWindow(window) ? window->sdl : nullptr; }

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
  WatchShowOf(window);
  return window;
}

std::uint64_t DestroyedWindowCount() { return gDestroyedWindows.load(std::memory_order_relaxed); }

void DestroyAppWindow(WindowHandle window) {
  if (!LiveWindow(window)) return;
  gDestroyedWindows.fetch_add(1, std::memory_order_relaxed);
  WindowsById().erase(SDL_GetWindowID(window->sdl));
  if (window->procedure) window->procedure(window, {window, WindowMessage::Destroy, 0, 0});
  DropQueuedMessages(window);
  StopWatchingShow(window);
  ForgetX11Window(window->sdl);
  // SDL would wait for the display to confirm that the window is hidden, which a window
  // gone from the display never is; what is left of it goes with the process.
  if (!DisplayLostAWindow()) SDL_DestroyWindow(window->sdl);
  delete window;
}

// --- Placement -----------------------------------------------------------------

void SetWindowStyle(WindowHandle window, WindowStyle style) {
  if (!ReachableWindow(window)) return;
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

// Kept for the window's map, and for a manager that takes the window later; a shown
// window's manager has the requests at once.
void KeepAskedPlacement(WindowHandle window, const SDL_Rect& place, bool fullScreen) {
  const bool unmapped = !(SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN);
  std::lock_guard<std::mutex> guard(ShowLock());
  window->askedFullScreen = fullScreen;
  if (place.w <= 0 || place.h <= 0) return;
  window->placementAsked = unmapped;
  window->askedX = place.x;
  window->askedY = place.y;
  window->askedWidth = place.w;
  window->askedHeight = place.h;
}

}  // namespace

void PlaceWindow(WindowHandle window, int x, int y, int width, int height, bool fullScreen) {
  if (!ReachableWindow(window)) return;
  if (fullScreen) {
    // Cover the display before asking for full screen: only a window manager acts on
    // that request, and without one the window would keep its size. SDL takes sizes
    // only while the window is not full screen yet.
    SDL_Rect bounds{};
    const int display = std::max(SDL_GetWindowDisplayIndex(window->sdl), 0);
    const bool known = SDL_GetDisplayBounds(display, &bounds) == 0 && bounds.w > 0 && bounds.h > 0;
    KeepAskedPlacement(window, known ? bounds : SDL_Rect{}, true);
    if (known) {
      if (!(SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN)) {
        SDL_SetWindowPosition(window->sdl, bounds.x, bounds.y);
        SDL_SetWindowSize(window->sdl, bounds.w, bounds.h);
      }
    }
    SDL_SetWindowFullscreen(window->sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
    FollowWindowManager(window, true);
    return;
  }
  KeepAskedPlacement(window, SDL_Rect{x, y, width, height}, false);
  SDL_SetWindowFullscreen(window->sdl, 0);
  FollowWindowManager(window, false);
  // SDL ignores the border while the window is full screen, so it is set again here.
  SDL_SetWindowBordered(window->sdl, window->style == WindowStyle::Windowed ? SDL_TRUE : SDL_FALSE);
  if (width > 0 && height > 0) SDL_SetWindowSize(window->sdl, width, height);
  SDL_SetWindowPosition(window->sdl, x, y);
}

void ApplyAskedPlacement(WindowHandle window) {
  if (!ReachableWindow(window)) return;
  SDL_Rect asked{};
  bool againAsked = false, fullScreen = false;
  {
    std::lock_guard<std::mutex> guard(ShowLock());
    againAsked = window->mapAskedAgain;
    window->mapAskedAgain = false;
    // Only once per placement: what the player or the manager made of the window since is theirs.
    if (!window->placementAsked) return;
    window->placementAsked = false;
    asked = {window->askedX, window->askedY, window->askedWidth, window->askedHeight};
    fullScreen = window->askedFullScreen;
  }
  int width = 0, height = 0;
  const bool sized = X11WindowSize(window->sdl, &width, &height) && width == asked.w && height == asked.h;
  if (sized && !againAsked) return;
  X11MoveResize(window->sdl, asked.x, asked.y, asked.w, asked.h);
  if (fullScreen) FollowWindowManager(window, true);
}

void UpdateAppWindow(WindowHandle window) {
  if (LiveWindow(window) && window->procedure)
    window->procedure(window, {window, WindowMessage::Paint, 0, 0});
}

void SetWindowCaption(WindowHandle window, const std::u16string& caption) {
  if (!LiveWindow(window)) return;
  window->caption = caption;
  if (ReachableWindow(window)) SDL_SetWindowTitle(window->sdl, ToUtf8(caption).c_str());
}

std::u16string GetWindowCaption(WindowHandle window) {
  return LiveWindow(window) ? window->caption : std::u16string();
}

void GetClientSize(WindowHandle window, int* width, int* height) {
  int w = 0, h = 0;
  if (LiveWindow(window)) SDL_GetWindowSize(window->sdl, &w, &h);
  if (width) *width = w;
  if (height) *height = h;
}

bool IsWindowVisible(WindowHandle window) {
  return LiveWindow(window) && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_SHOWN) != 0;
}

bool IsWindowFullScreen(WindowHandle window) {
  if (!LiveWindow(window)) return false;
  if (gTestWindowManagerFullScreen >= 0) return gTestWindowManagerFullScreen == 1;
  const int managed = X11WindowManagerFullScreen(window->sdl);
  if (managed >= 0) return managed == 1;
  return (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SetTestWindowManagerFullScreen(int state) { gTestWindowManagerFullScreen = state; }

Rect AdjustWindowRect(const Rect& client, WindowStyle) { return client; }

void SetTestScreenSize(int width, int height) {
  std::lock_guard<std::mutex> guard(gWindowStateLock);
  gTestScreenWidth = width;
  gTestScreenHeight = height;
}

void GetScreenSize(int* width, int* height) {
  {
    std::lock_guard<std::mutex> guard(gWindowStateLock);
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
  std::lock_guard<std::mutex> guard(gWindowStateLock);
  impl->pictureWidth = width;
  impl->pictureHeight = height;
}

void ClientToPicture(WindowHandle window, float* x, float* y) {
  if (!LiveWindow(window)) return;
  int pictureW = 0, pictureH = 0;
  {
    std::lock_guard<std::mutex> guard(gWindowStateLock);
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

}  // namespace platform
