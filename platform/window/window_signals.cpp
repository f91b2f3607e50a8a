// Closes asked for from outside the window: termination signals, the display, and the
// bound on how long a start may take to come to the pump that takes such a close.
#include "platform/window/window_internal.h"

#include <signal.h>

#include <atomic>
#include <csignal>

#include "platform/crash/crash.h"
#include "platform/sys/sys.h"

namespace platform {

namespace {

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

// How long a crash report under way when the bound passes is given to end the process by
// the crash's signal itself.
constexpr unsigned kCrashReportGraceSeconds = 5;

// The start did not come to its loop: it is held where no close reaches it. Runs on the
// bounds' thread.
void OnStartCloseOverdue() {
  if (gCloseTaken || ProgramRunning()) return;
  static std::atomic<bool> graceGiven{false};
  if (CrashReportUnderWay() && !graceGiven.exchange(true)) {
    ArmStartBound(StartBound::Close, kCrashReportGraceSeconds, &OnStartCloseOverdue);
    return;
  }
  EndBySignal(gTerminationSignal.load());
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
  if (gEndStartOnTermination && !ProgramRunning() && !gStartBoundArmed.exchange(true))
    ArmStartBound(StartBound::Close, kStartCloseBoundSeconds, &OnStartCloseOverdue);
}

}  // namespace

void DeliverCloseRequest() {
  if (gCloseRequested)
    if (WindowImpl* window = FirstWindow()) {
      gCloseRequested = false;
      PushMessage({window, WindowMessage::Close, 0, 0});
      gCloseTaken = true;
      if (gStartBoundArmed) DisarmStartBound(StartBound::Close);
    }
}

// SDL leaves the signals alone once they are caught here, and those ignored too. A hang-up
// or an interrupt that whoever started the program made it ignore (nohup, a shell's
// background job) stays ignored, as in every program; a termination request never is.
void CatchTerminationRequests() {
  OpenWakePipe();
  struct sigaction action {};
  action.sa_handler = OnTerminationRequest;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction inherited {};
    if (signal != SIGTERM && sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

void EndStartOnTerminationRequest() {
  PrepareStartBounds();
  gEndStartOnTermination = true;
  // For one that came before.
  if (gTerminationSignal.load() != 0 && !gStartBoundArmed.exchange(true))
    ArmStartBound(StartBound::Close, kStartCloseBoundSeconds, &OnStartCloseOverdue);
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

}  // namespace platform
