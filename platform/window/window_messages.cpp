// The message queue on SDL2: the pump, the translation of SDL's events, the wake pipe and
// the wait for messages. Sections: the queue and the pump, taking and posting, waiting.
#include "platform/window/window_internal.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <deque>
#include <mutex>

namespace platform {

namespace {

// Messages not yet taken, in arrival order. Posted messages may come from any thread.
std::mutex gQueueLock;
std::deque<Message>& gQueue = *new std::deque<Message>;
bool gQuitPosted = false;
int gQuitCode = 0;

void Translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:  // SIGTERM, SIGINT, or the last window closed
      if (WindowImpl* window = FirstWindow()) PushMessage({window, WindowMessage::Close, 0, 0});
      break;
    case SDL_WINDOWEVENT: {
      WindowImpl* window = WindowOfSdlId(event.window.windowID);
      if (!window) break;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          PushMessage({window, WindowMessage::ActivateApp, 1, 0});
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          PushMessage({window, WindowMessage::ActivateApp, 0, 0});
          break;
        case SDL_WINDOWEVENT_CLOSE:
          PushMessage({window, WindowMessage::Close, 0, 0});
          break;
        case SDL_WINDOWEVENT_SHOWN:
          NoticeWindowShown(window);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          PushMessage({window, WindowMessage::Paint, 0, 0});
          break;
        case SDL_WINDOWEVENT_ENTER:
          PushMessage({window, WindowMessage::SetCursor, 0, 0});
          break;
        default:
          break;
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (WindowImpl* window = WindowOfSdlId(event.motion.windowID))
        PushMessage({window, WindowMessage::SetCursor, 0, 0});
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
      if (vk != 0) PushMessage({window, WindowMessage::SysKeyDown, vk, 0});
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

void DrainWakePipe(int reader) {
  char bytes[64];
  while (read(reader, bytes, sizeof bytes) > 0) {
  }
}

// Moves every SDL event into the queue; true when the queue then holds a message.
bool Pump() {
  DeliverCloseRequest();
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

}  // namespace

// --- The queue -------------------------------------------------------------------

void PushMessage(const Message& message) {
  std::lock_guard<std::mutex> guard(gQueueLock);
  // The pointer moves often; one pending SetCursor stands for all of them.
  if (message.message == WindowMessage::SetCursor) {
    for (const Message& queued : gQueue)
      if (queued.message == WindowMessage::SetCursor && queued.window == message.window) return;
  }
  gQueue.push_back(message);
}

void DropQueuedMessages(WindowHandle window) {
  std::lock_guard<std::mutex> guard(gQueueLock);
  for (auto it = gQueue.begin(); it != gQueue.end();)
    it = it->window == window ? gQueue.erase(it) : it + 1;
}

void DropAllQueuedMessages() {
  std::lock_guard<std::mutex> guard(gQueueLock);
  gQueue.clear();
}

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

// A full pipe wakes the waiter already.
void WakeWaiter() {
  const int writer = gWakeWriter.load();
  if (writer < 0) return;
  const int saved = errno;
  const char byte = 1;
  const ssize_t written = write(writer, &byte, 1);
  (void)written;
  errno = saved;
}

// --- Taking and posting ------------------------------------------------------------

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
  if (!LiveWindow(window) || !window->procedure) return 0;
  return window->procedure(window, message);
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
  PushMessage({window, message, wParam, lParam});
  WakeWaiter();
}

std::intptr_t DefWindowProc(WindowHandle window, const Message& message) {
  switch (message.message) {
    case WindowMessage::Close:
      DestroyAppWindow(window);
      return 0;
    case WindowMessage::SysKeyDown:
      if (message.wParam == kVkF4) PushMessage({window, WindowMessage::Close, 0, 0});
      return 0;
    default:
      return 0;
  }
}

// --- Waiting -----------------------------------------------------------------------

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

}  // namespace platform
