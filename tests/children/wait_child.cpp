// Waits for its window's messages as the inactive game does, and insists that a wait ends
// only with a message to take. The wait's own looks are stretched beyond any test's
// bound, so only its wake-up can end it.
// wait_child <signal|post>: writes "waiting" into the current folder before its first
// wait; "post" also starts a thread that posts a close to the window once it waits,
// "signal" leaves the close to a termination signal, which another thread takes (the
// waiting thread blocks it, so the signal cannot break its wait). Ends with 0 once its
// window closed (by that signal's default action when one came), 4 when a wait ended with
// nothing to take, 2 when it had no window.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/sys/sys.h"
#include "tests/support/ThreadSleep.h"
#include "platform/window/window.h"

namespace {

std::intptr_t Procedure(platform::WindowHandle window, const platform::Message& message) {
  if (message.message == platform::WindowMessage::Destroy) platform::PostQuitMessage(0);
  return platform::DefWindowProc(window, message);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace platform;
  const bool post = argc > 1 && std::strcmp(argv[1], "post") == 0;
  CatchTerminationRequests();
  SetTestStretchedWaitLooks(true);
  if (!post) {
    // Made before the block, so of all the threads only this one takes the signal.
    std::thread([] {
      for (;;) pause();
    }).detach();
    sigset_t termination;
    sigemptyset(&termination);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&termination, signal);
    pthread_sigmask(SIG_BLOCK, &termination, nullptr);
  }
  RegisterWindowClass("wait", &Procedure);
  WindowHandle window = CreateAppWindow("wait", "wait", WindowStyle::Windowed, 0, 0, 320, 240, nullptr);
  if (!window) return 2;
  ShowAppWindow(window, true);
  // What showing the window brought is taken before the waits begin.
  Message message;
  while (PeekMessage(&message)) {
    GetMessage(&message);
    DispatchMessage(message);
  }
  if (FILE* waiting = std::fopen("waiting", "w")) std::fclose(waiting);
  std::thread poster;
  if (post)
    poster = std::thread([window] {
      // Once the main thread sleeps in its wait.
      while (!SleepsInPoll(getpid(), getpid())) SleepMs(1);
      PostMessage(window, WindowMessage::Close, 0, 0);
    });
  int code = 3;
  for (;;) {
    if (!PeekMessage(&message)) {
      WaitMessage();
      if (!PeekMessage(&message)) {
        code = 4;
        break;
      }
      continue;
    }
    GetMessage(&message);
    if (message.message == WindowMessage::Quit) {
      code = static_cast<int>(message.wParam);
      break;
    }
    DispatchMessage(message);
  }
  if (poster.joinable()) poster.join();
  if (code == 0) EndByCaughtTerminationSignal();
  return code;
}
