// Pumps its window's messages as the inactive game does, waiting between them, while
// another thread posts messages to it, until the window closes; for the display tests.
// pump_child: writes "shown" into the current folder once its window is active, and ends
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

std::intptr_t Procedure(platform::WindowHandle window, const platform::Message& message) {
  if (message.message == platform::WindowMessage::Destroy) platform::PostQuitMessage(0);
  // Active: the display's first events about the new window have been taken.
  if (message.message == platform::WindowMessage::ActivateApp && message.wParam == 1)
    if (FILE* shown = std::fopen("shown", "w")) std::fclose(shown);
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
  std::thread poster([&posting, window] {
    while (posting) {
      PostMessage(window, WindowMessage::Paint, 0, 0);
      SleepMs(1);
    }
  });
  int code = 3;
  for (;;) {
    Message message;
    if (!PeekMessage(&message)) {
      WaitMessage();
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
