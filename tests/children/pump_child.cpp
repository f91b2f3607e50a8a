// Pumps its window's messages as the inactive game does, waiting between them, while
// another thread posts messages to it, until the window closes; for the display tests.
// pump_child: writes "shown" into the current folder once its window is active, then
// "posted" once the other thread has posted 500 times while the pump waited, and ends
// with 0 when its window closed (as after a close request), 2 when it had no window.
// Active, not just made: while SDL still answers the display's first events about a new
// window it does not check their replies, and a server gone in that moment faults it (an
// SDL fault the pump cannot reach); the loss to test is the one of a window at work.
#include <atomic>
#include <cstdio>
#include <thread>

#include "platform/sys/sys.h"
#include "platform/window/window.h"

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

}  // namespace

int main() {
  using namespace platform;
  IgnoreClosedPipes();
  RegisterWindowClass("pump", &Procedure);
  WindowHandle window = CreateAppWindow("pump", "pump", WindowStyle::Windowed, 0, 0, 320, 240, nullptr);
  if (!window) return 2;
  ShowAppWindow(window, true);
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
