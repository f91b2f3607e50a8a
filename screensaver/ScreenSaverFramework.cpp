// Sections: command line, saver window and message loop, default handling, timers and
// painting, configure dialog.
#include "screensaver/ScreenSaverFramework.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/input/input.h"
#include "platform/sys/sys.h"

bool fChildPreview = false;

const char kNoOptionsCaption[] = "Screen saver";
const char kNoOptionsText[] = "This screen saver has no options that you can set.";

namespace {

const char kSaverClass[] = "ScreenSaverWindow";
// Serves as the shortest timer period and also as the longest sleep of the message loop, so input
// is polled about every 10 ms even when no timer is near.
constexpr std::uint32_t kTimerResolutionMs = 10;
// Moves up to this many pixels from the first position are the pointer settling, not the user.
constexpr float kMouseSlack = 4.0f;

struct Timer {
  std::uintptr_t id;
  std::int64_t period;  // counter ticks
  // Counter value from which the timer may fire.
  std::int64_t due;
};

// State of the one saver window, reset by RunSaver at its start and end. A null window means that
// it is gone; since a call into the program may destroy it, the loop tests it again between such
// calls.
struct Saver {
  platform::WindowHandle window = nullptr;
  std::vector<Timer> timers;
  // Set at the start, by an expose and by an invalidation; cleared by BeginSaverPaint. While it is
  // set the loop does not sleep, so a Paint handler that skips BeginSaverPaint is called again on
  // every pass.
  bool paintPending = false;
  bool erasePending = false;
  // Input as last read: only what goes down after that counts.
  std::uint8_t keys[256] = {};
  platform::MouseButtons buttons;
  // False until the first read, which only records what is already held: the key that started the
  // saver must not close it.
  bool inputRead = false;
  float lastX = 0, lastY = 0;
  bool pointerKnown = false;
  float firstX = 0, firstY = 0;
  // Whether the default handling has taken its reference position for the mouse slack.
  bool firstKnown = false;
};

Saver gSaver;
// Kept outside Saver, so that RunSaver's resets do not remove it.
SaverPassHook gPassHook = nullptr;

// Multiplies before dividing to keep precision: with 1,000,000 ticks a second, 10 ms gives 10,000.
std::int64_t Ticks(std::uint32_t ms) { return platform::CounterFrequency() * ms / 1000; }

// --- Command line ---

std::string LowerFirstToken(const std::string& commandLine, std::string* rest) {
  std::size_t start = commandLine.find_first_not_of(" \t");
  if (start == std::string::npos) return "";
  std::size_t end = commandLine.find_first_of(" \t", start);
  std::string token = commandLine.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (rest) *rest = end == std::string::npos ? "" : commandLine.substr(end);
  // The cast to unsigned char matters: tolower is undefined for negative values other than EOF,
  // which a plain char may hold.
  for (char& c : token) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return token;
}

// --- Saver window ---

std::intptr_t SaverWindowProc(platform::WindowHandle window, const platform::Message& message) {
  using platform::WindowMessage;
  switch (message.message) {
    case WindowMessage::Paint:
      gSaver.paintPending = true;  // drawn from the loop, once the queue is empty
      return 0;
    case WindowMessage::Destroy: {
      // The program hears of it while gSaver.window is still set, so KillSaverTimer still works in
      // its handler.
      std::intptr_t result = ScreenSaverProc(window, SaverMessage::Destroy, 0, 0);
      if (window == gSaver.window) {
        gSaver.window = nullptr;
        gSaver.timers.clear();
        // Ends the loop in RunSaver; the 0 becomes the exit code.
        platform::PostQuitMessage(0);
      }
      return result;
    }
    case WindowMessage::Close:
      return ScreenSaverProc(window, SaverMessage::Close, 0, 0);
    case WindowMessage::ActivateApp:
      return ScreenSaverProc(window, SaverMessage::ActivateApp, message.wParam, 0);
    case WindowMessage::SetCursor:
      return ScreenSaverProc(window, SaverMessage::SetCursor, 0, 0);
    default:
      return platform::DefWindowProc(window, message);
  }
}

// Sends what went down since the last read, and where the pointer went.
void SendInput(platform::WindowHandle window) {
  std::uint8_t keys[256] = {};
  const bool keysRead = platform::ReadKeyboard(keys);
  platform::MouseButtons buttons;
  const bool buttonsRead = platform::ReadMouse(&buttons);
  float x = 0, y = 0;
  platform::GetCursorClientPosition(window, &x, &y);
  const bool first = !gSaver.inputRead;
  gSaver.inputRead = true;
  if (keysRead) {
    // The window is tested for each code because a handler may destroy it. Only a change from up
    // to down is sent, so a held key is reported once.
    for (int code = 0; code < 256 && gSaver.window; ++code)
      if ((keys[code] & 0x80) && !(gSaver.keys[code] & 0x80) && !first)
        ScreenSaverProc(window, SaverMessage::KeyDown, static_cast<std::uintptr_t>(code), 0);
    // Stored after the comparison, which needs the earlier state. A failed read keeps the old
    // state, so held keys do not look newly pressed afterwards.
    std::copy(keys, keys + 256, gSaver.keys);
  }
  if (buttonsRead) {
    for (int b = 0; b < 4 && gSaver.window; ++b)
      if ((buttons.buttons[b] & 0x80) && !(gSaver.buttons.buttons[b] & 0x80) && !first)
        ScreenSaverProc(window, SaverMessage::ButtonDown, static_cast<std::uintptr_t>(b), 0);
    gSaver.buttons = buttons;
  }
  // The first read always sends a position, which gives DefScreenSaverProc its reference point;
  // later ones are sent only on a change.
  if (gSaver.window && (!gSaver.pointerKnown || x != gSaver.lastX || y != gSaver.lastY)) {
    gSaver.pointerKnown = true;
    gSaver.lastX = x;
    gSaver.lastY = y;
    // Fractions are cut off. The step through intptr_t keeps negative coordinates, since
    // converting a negative float straight to an unsigned type is undefined; DefScreenSaverProc
    // casts back the same way.
    ScreenSaverProc(window, SaverMessage::MouseMove, static_cast<std::uintptr_t>(static_cast<std::intptr_t>(x)),
                    static_cast<std::intptr_t>(y));
  }
}

// Ticks until the next timer is due (0: one is due now); kTimerResolutionMs without timers.
std::int64_t FireTimers(platform::WindowHandle window) {
  const std::int64_t now = platform::CounterNow();
  std::int64_t wait = Ticks(kTimerResolutionMs);
  // A copy: the procedure may set or kill timers.
  std::vector<Timer> timers = gSaver.timers;
  for (const Timer& timer : timers) {
    if (!gSaver.window) break;
    if (now >= timer.due) {
      // Rescheduled before the call, so a handler that sets its timer anew keeps the new due time.
      // Counting from now drops missed periods: a 10 ms timer that comes 35 ms late fires once,
      // not several times.
      for (Timer& kept : gSaver.timers)
        if (kept.id == timer.id) kept.due = now + kept.period;
      ScreenSaverProc(window, SaverMessage::Timer, timer.id, 0);
    } else {
      // Only waiting timers shorten the sleep. One that has just fired is due no sooner than the
      // 10 ms cap, because SetSaverTimer allows no shorter period.
      wait = std::min(wait, timer.due - now);
    }
  }
  return wait;
}

int RunSaver() {
  gSaver = Saver();
  fChildPreview = false;
  if (!platform::RegisterWindowClass(kSaverClass, &SaverWindowProc)) return 1;
  int width = 0, height = 0;
  platform::GetScreenSize(&width, &height);
  platform::WindowHandle window =
      platform::CreateAppWindow(kSaverClass, "Screen saver", platform::WindowStyle::Popup, 0, 0, width, height, nullptr);
  if (!window) {
    const std::string noDisplay = platform::DisplayOpenFailure();
    if (!noDisplay.empty()) platform::DebugOutput((noDisplay + "\n").c_str());
    platform::UnregisterWindowClass(kSaverClass);
    return 1;
  }
  gSaver.window = window;
  platform::StartInput();
  // Sent after gSaver.window is set, so the program can already set timers here. It may also
  // destroy the window, hence the test below.
  ScreenSaverProc(window, SaverMessage::Create, 0, 0);
  int exitCode = 0;
  if (gSaver.window) {
    platform::PlaceWindow(window, 0, 0, width, height, true);
    platform::ShowAppWindow(window, true);
    platform::SetCursor(nullptr);
    // Asks for the first frame without waiting for an expose.
    gSaver.paintPending = true;
  }
  // Until a frame is shown and the display's first events after it are taken, the
  // program still starts (platform::MarkProgramRunning).
  bool painted = false;
  bool running = false;
  // Each pass empties the queue, sends input, fires due timers, paints if asked, calls the test
  // hook and then sleeps.
  for (;;) {
    platform::Message message;
    bool quit = false;
    while (platform::PeekMessage(&message)) {
      platform::GetMessage(&message);
      if (message.message == platform::WindowMessage::Quit) {
        exitCode = static_cast<int>(message.wParam);
        quit = true;
        break;
      }
      platform::TranslateMessage(message);
      platform::DispatchMessage(message);
    }
    if (quit) break;
    if (painted && !running) {
      running = true;
      platform::MarkProgramRunning();
    }
    // Stays 0 without a window, so the loop returns to the queue at once for the Quit message.
    std::int64_t wait = 0;
    if (gSaver.window) {
      SendInput(gSaver.window);
      if (gSaver.window) wait = FireTimers(gSaver.window);
      if (gSaver.window && gSaver.paintPending) {
        ScreenSaverProc(gSaver.window, SaverMessage::Paint, 0, 0);
        painted = true;
      }
    }
    if (gPassHook) gPassHook(gSaver.window);
    if (gSaver.window && !gSaver.paintPending && wait > 0) {
      // Rounded down so as not to sleep past a timer, but at least 1 ms: at 1,000,000 ticks a
      // second, 2,500 ticks give 2 ms and 400 give 1 ms.
      const std::int64_t ms = wait * 1000 / platform::CounterFrequency();
      platform::SleepMs(static_cast<std::uint32_t>(std::max<std::int64_t>(1, ms)));
    }
  }
  // A Quit that did not come from the window's destruction leaves it open; it has to go before its
  // class is unregistered.
  if (gSaver.window) platform::DestroyAppWindow(gSaver.window);
  platform::UnregisterWindowClass(kSaverClass);
  gSaver = Saver();
  return exitCode;
}

int RunConfigure() {
  if (!RegisterDialogClasses(nullptr)) return 1;
  // A program with settings handles the dialog's opening; one without gets the note.
  if (!ScreenSaverConfigureDialog(nullptr, SaverMessage::InitDialog, 0, 0))
    platform::ShowInfoBox(kNoOptionsCaption, kNoOptionsText);
  return 0;
}

}  // namespace

// --- Command line ------------------------------------------------------------------------------

SaverMode ParseSaverMode(const std::string& commandLine) {
  // Only the first token decides, in either case: "/S" runs the saver, and the window number in
  // "/p 1234" is not read.
  std::string token = LowerFirstToken(commandLine, nullptr);
  if (token.empty()) return SaverMode::Run;
  if (token[0] != '/' && token[0] != '-') return SaverMode::Unknown;
  if (token.size() < 2) return SaverMode::Unknown;
  // "/c:1234" carries the parent window after a colon.
  std::string rest = token.substr(2);
  // Letters after the option letter are refused: "/c:1234" passes, "/config" does not.
  if (!rest.empty() && rest[0] != ':') return SaverMode::Unknown;
  switch (token[1]) {
    case 's': return SaverMode::Run;
    case 'c': return SaverMode::Configure;
    case 'p':
    case 'l': return SaverMode::Preview;
    case 'a': return SaverMode::ChangePassword;
    default: return SaverMode::Unknown;
  }
}

int ScreenSaverMain(const std::string& commandLine) {
  switch (ParseSaverMode(commandLine)) {
    case SaverMode::Run: return RunSaver();
    case SaverMode::Configure: return RunConfigure();
    case SaverMode::Preview:         // no preview host here
    case SaverMode::ChangePassword:  // no password to change
      return 0;
    case SaverMode::Unknown:
    default:
      std::fprintf(stderr, "usage: [/s | /c | /p <window> | /a]\n");
      return 2;
  }
}

// --- Default handling ---------------------------------------------------------------------------

std::intptr_t DefScreenSaverProc(platform::WindowHandle window, SaverMessage message, std::uintptr_t wParam,
                                 std::intptr_t lParam) {
  switch (message) {
    case SaverMessage::Close:
      platform::DestroyAppWindow(window);
      return 0;
    case SaverMessage::SetCursor:
      platform::SetCursor(nullptr);
      return 0;
    case SaverMessage::Paint:
      // Draws nothing but clears the pending flags; otherwise the loop would ask for the same
      // paint again without sleeping.
      EndSaverPaint(BeginSaverPaint(window));
      return 0;
    case SaverMessage::KeyDown:
    case SaverMessage::ButtonDown:
      // Posted, not destroyed here: SendInput is still going through its keys and buttons. The
      // message comes back through SaverWindowProc as SaverMessage::Close.
      platform::PostMessage(window, platform::WindowMessage::Close, 0, 0);
      return 0;
    case SaverMessage::MouseMove: {
      const float x = static_cast<float>(static_cast<std::intptr_t>(wParam)), y = static_cast<float>(lParam);
      // Later positions are compared with this first one, not with the previous one, so slow drift
      // adds up: starting at x 100, 104 is still within the slack and 105 closes the window.
      if (!gSaver.firstKnown) {
        gSaver.firstKnown = true;
        gSaver.firstX = x;
        gSaver.firstY = y;
      } else if (std::abs(x - gSaver.firstX) > kMouseSlack || std::abs(y - gSaver.firstY) > kMouseSlack) {
        platform::PostMessage(window, platform::WindowMessage::Close, 0, 0);
      }
      return 0;
    }
    default:
      return 0;
  }
}

// --- Timers and painting -------------------------------------------------------------------------

std::uintptr_t SetSaverTimer(platform::WindowHandle window, std::uintptr_t id, std::uint32_t periodMs) {
  if (!window || window != gSaver.window) return 0;
  const std::int64_t period = Ticks(std::max(periodMs, kTimerResolutionMs));
  const std::int64_t due = platform::CounterNow() + period;
  // An id stands in the list once: setting it again changes the period and restarts the wait.
  for (Timer& timer : gSaver.timers)
    if (timer.id == id) {
      timer.period = period;
      timer.due = due;
      return id;
    }
  gSaver.timers.push_back({id, period, due});
  return id;
}

bool KillSaverTimer(platform::WindowHandle window, std::uintptr_t id) {
  if (!window || window != gSaver.window) return false;
  auto found = std::find_if(gSaver.timers.begin(), gSaver.timers.end(), [id](const Timer& t) { return t.id == id; });
  if (found == gSaver.timers.end()) return false;
  gSaver.timers.erase(found);
  return true;
}

void InvalidateSaverWindow(platform::WindowHandle window, bool erase) {
  if (!window || window != gSaver.window) return;
  gSaver.paintPending = true;
  // An erase request lasts until the next BeginSaverPaint, even if a later call passes false.
  gSaver.erasePending = gSaver.erasePending || erase;
}

SaverPaint BeginSaverPaint(platform::WindowHandle window) {
  SaverPaint paint;
  paint.window = window;
  if (window == gSaver.window) {
    paint.erase = gSaver.erasePending;
    // Cleared before the drawing, so an invalidation made while painting leads to another Paint.
    gSaver.paintPending = gSaver.erasePending = false;
  }
  platform::GetClientSize(window, &paint.area.right, &paint.area.bottom);
  return paint;
}

// Nothing to finish: BeginSaverPaint has already cleared the flags.
void EndSaverPaint(const SaverPaint&) {}

void SetSaverPassHookForTesting(SaverPassHook hook) { gPassHook = hook; }
