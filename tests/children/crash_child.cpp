// A program that installs the crash handler and faults on request, for the crash tests.
// crash_child <null|divide|abort|recursion|bare_thread_recursion|refault|masked_thread|early|unclaimed> <application-data root> [gone]
// "recursion" overflows a cThread's stack, "bare_thread_recursion" that of a thread started
// without cThread.
// "masked_thread" faults on a thread that blocks every other signal, as the threads SDL
// starts block most, with SIGPIPE and SIGHUP ignored.
// "refault" divides by zero and faults again inside the handler, after the report.
// "terminated" faults, and its handler is sent a termination signal just before the
// report, as a close requested then would come; that signal's handler would end the
// process with 42.
// "early" faults while the log's entries still wait for its folder, "<root>/player/", which
// does not exist yet: a first entry, more than the log keeps in memory, and a last entry.
// "unclaimed" faults the same way before it would have passed the single-instance lock, as
// a second copy beside a running one: the folder is not its own.
// Otherwise the log folder is the current folder; "gone" removes it before the fault, and
// "stalled" makes standard error a pipe that is full and never read.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "basic/source/win32/CrashHandler.h"
#include "basic/source/win32/Folders.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cThread.h"

namespace {

// The faults must reach the processor, not the sanitizers' checks, and an optimiser must
// keep them: the operands are read from volatile globals it cannot see through, and the
// store is volatile, so it can be neither dropped nor proven to fault.
int* volatile gNowhere = nullptr;
volatile int gDividend = 7;
volatile int gZero = 0;

__attribute__((noinline, no_sanitize("address", "undefined"))) void WriteNull() {
  *static_cast<volatile int*>(gNowhere) = 1;
}

__attribute__((noinline, no_sanitize("undefined"))) int Divide() {
  volatile int quotient = gDividend / gZero;
  return quotient;
}

// Ends only by running out of stack; the flag keeps the compiler from seeing that, and
// each frame's buffer, handed down to the next call, keeps it from reusing the frame.
volatile bool gRecurse = true;
__attribute__((noinline)) int Recurse(volatile char* caller) {
  volatile char frame[512];
  frame[0] = static_cast<char>(caller[0] + 1);
  return gRecurse ? Recurse(frame) + frame[1] : 0;
}

class cRecursingThread : public cThread {
 public:
  ~cRecursingThread() override { Stop(); }
  bool Step() override {
    volatile char start[1] = {0};
    Recurse(start);
    return false;
  }
};

unsigned FaultOnMaskedThread(void*) {
  sigset_t blocked;
  sigfillset(&blocked);
  for (int fault : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGABRT}) sigdelset(&blocked, fault);
  pthread_sigmask(SIG_SETMASK, &blocked, nullptr);
  WriteNull();
  return 0;
}

unsigned RecurseOnThread(void*) {
  volatile char start[1] = {0};
  return static_cast<unsigned>(Recurse(start));
}

// The handler's own filter, then a fault of another kind on the same thread.
int FaultAfterReport(const platform::CrashContext& context) {
  CrashHandlerFilter(context);
  WriteNull();
  return 1;
}

// A termination signal for this process as the report begins, on the reporting thread.
int TerminatedBeforeReport(const platform::CrashContext& context) {
  kill(getpid(), SIGTERM);
  return CrashHandlerFilter(context);
}

// Standard error becomes a pipe whose reader never reads, filled up: every write there
// would wait for ever.
bool StallTheErrorStream() {
  static int ends[2];
  if (pipe(ends) != 0) return false;
  fcntl(ends[1], F_SETFL, O_NONBLOCK);
  const char block[4096] = {};
  while (write(ends[1], block, sizeof block) > 0) {
  }
  while (write(ends[1], block, 1) > 0) {
  }
  fcntl(ends[1], F_SETFL, 0);
  return dup2(ends[1], 2) == 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  SetAppDataPath(argv[2]);
  std::string mode = argv[1];
  if (mode == "early" || mode == "unclaimed") {
    InitLog(std::string(argv[2]) + "/player/");
    if (mode == "early") ClaimLogFolder();
    CrashHandlerInstall();
    SetLogLocation(kLogPlain, "crash_child", 0);
    LogMessage("first entry\n");
    const std::string filler(99, 'f');
    for (int i = 0; i < 1000; ++i) LogMessage("%s\n", filler.c_str());
    LogMessage("last entry\n");
    WriteNull();
  }
  char here[4096];
  if (!getcwd(here, sizeof here)) return 3;
  InitLog(std::string(here) + "/");
  SetLogFolder(std::string(here) + "/");
  CrashHandlerInstall();
  if (argc > 3 && std::strcmp(argv[3], "gone") == 0) {
    if (unlink("log.txt") != 0 || rmdir(here) != 0) return 3;
  }
  if (argc > 3 && std::strcmp(argv[3], "stalled") == 0 && !StallTheErrorStream()) return 3;
  if (mode == "null") WriteNull();
  if (mode == "divide") return Divide();
  if (mode == "refault") {
    CrashSetCallback(&FaultAfterReport);
    return Divide();
  }
  if (mode == "terminated") {
    signal(SIGTERM, [](int) { _exit(42); });
    CrashSetCallback(&TerminatedBeforeReport);
    WriteNull();
  }
  if (mode == "abort") std::abort();
  if (mode == "recursion") {
    cRecursingThread thread;
    thread.Start();
    for (;;) SleepMs(1000);
  }
  if (mode == "bare_thread_recursion") {
    if (platform::StartThread(&RecurseOnThread, nullptr, nullptr) == 0) return 5;
    for (;;) SleepMs(1000);
  }
  if (mode == "masked_thread") {
    platform::IgnoreClosedPipes();
    signal(SIGHUP, SIG_IGN);
    if (platform::StartThread(&FaultOnMaskedThread, nullptr, nullptr) == 0) return 5;
    for (;;) SleepMs(1000);
  }
  return 4;
}
