// Pumps its window's messages as the inactive game does, waiting between them, while
// another thread posts messages to it, until the window closes; for the display tests.
// pump_child: writes "shown" into the current folder once its window is active, then
// "posted" once the other thread has posted 500 times while the pump waited, and ends
// with 0 when its window closed (as after a close request), 2 when it had no window.
// Active, not just made: while SDL still answers the display's first events about a new
// window it does not check their replies, and a server gone in that moment faults it (an
// SDL fault the pump cannot reach); the loss to test is the one of a window at work.
// `pump_child foreign-error`: once its window is active, meets two X errors on a window of
// another client that is gone (as a window manager's frame just destroyed), writes
// "survived" and ends with 0 as its window closes.
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/sys/sys.h"
#include "platform/window/window.h"
#include "platform/window/window_internal.h"

// Last: Xlib's macros (None, Window, ...) would rename the declarations above.
#include <SDL.h>
#include <SDL_syswm.h>

namespace {

std::atomic<bool> gActive{false};
// Set while the main thread is in WaitMessage.
std::atomic<bool> gWaiting{false};

std::intptr_t Procedure(platform::WindowHandle window, const platform::Message& message) {
  if (message.message == platform::WindowMessage::Destroy) platform::PostQuitMessage(0);
  // Active: the display's first events about the new window have been taken.
  if (message.message == platform::WindowMessage::ActivateApp && message.wParam == 1 && !gActive) {
    if (FILE* shown = std::fopen("shown", "w")) std::fclose(shown);
    gActive = true;
  }
  return platform::DefWindowProc(window, message);
}

// libX11 as SDL loaded it, so that the errors meet the handler the program has.
template <typename Function>
Function X11(const char* name) {
  void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  return library ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
}

// Requests on SDL's connection about a window that another client made and destroyed.
int MeetForeignErrors(platform::WindowHandle window) {
  using namespace platform;
  while (!gActive) {
    Message message;
    GetMessage(&message);
    DispatchMessage(message);
  }
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(SdlWindowOf(window), &info) || info.subsystem != SDL_SYSWM_X11) return 4;
  auto open = X11<void* (*)(const char*)>("XOpenDisplay");
  auto root = X11<unsigned long (*)(void*)>("XDefaultRootWindow");
  auto create = X11<unsigned long (*)(void*, unsigned long, int, int, unsigned, unsigned, unsigned, unsigned long,
                                      unsigned long)>("XCreateSimpleWindow");
  auto destroy = X11<int (*)(void*, unsigned long)>("XDestroyWindow");
  auto closeDisplay = X11<int (*)(void*)>("XCloseDisplay");
  auto translate = X11<int (*)(void*, unsigned long, unsigned long, int, int, int*, int*, unsigned long*)>(
      "XTranslateCoordinates");
  auto sync = X11<int (*)(void*, int)>("XSync");
  if (!open || !root || !create || !destroy || !closeDisplay || !translate || !sync) return 4;
  void* other = open(nullptr);
  if (!other) return 4;
  const unsigned long gone = create(other, root(other), 0, 0, 10, 10, 0, 0, 0);
  destroy(other, gone);
  closeDisplay(other);
  void* display = info.info.x11.display;
  for (int i = 0; i < 2; ++i) {
    int x = 0, y = 0;
    unsigned long child = 0;
    translate(display, gone, root(display), 0, 0, &x, &y, &child);
  }
  sync(display, 0);
  if (FILE* survived = std::fopen("survived", "w")) std::fclose(survived);
  DestroyAppWindow(window);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace platform;
  IgnoreClosedPipes();
  RegisterWindowClass("pump", &Procedure);
  WindowHandle window = CreateAppWindow("pump", "pump", WindowStyle::Windowed, 0, 0, 320, 240, nullptr);
  if (!window) return 2;
  ShowAppWindow(window, true);
  if (argc > 1 && std::strcmp(argv[1], "foreign-error") == 0) return MeetForeignErrors(window);
  std::atomic<bool> posting{true};
  // A wait inside SDL is woken over its second connection only by a post that finds the
  // pump in there, not in the checks around it: so many posts that some surely did.
  std::thread poster([&posting, window] {
    int whileWaiting = 0;
    while (posting) {
      const bool counts = gActive && gWaiting;
      PostMessage(window, WindowMessage::Paint, 0, 0);
      if (counts && ++whileWaiting == 500)
        if (FILE* posted = std::fopen("posted", "w")) std::fclose(posted);
      SleepMs(1);
    }
  });
  int code = 3;
  for (;;) {
    Message message;
    if (!PeekMessage(&message)) {
      gWaiting = true;
      WaitMessage();
      gWaiting = false;
      continue;
    }
    GetMessage(&message);
    if (message.message == WindowMessage::Quit) {
      code = static_cast<int>(message.wParam);
      break;
    }
    DispatchMessage(message);
  }
  posting = false;
  poster.join();
  return code;
}
