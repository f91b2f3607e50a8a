// The system's error and information boxes, and their test switch.
// SDL shows a box in a child process of its own (forked, on X11 and Wayland) and waits for
// it. That child is ours to end: a termination signal to the program closes the box, so
// the program goes on to its end as it would after the box; the child dies with the
// program, however that ends; a termination signal to the child ends the box alone.
#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <new>
#include <string>

#include "platform/sys/sys.h"
#include "platform/window/window_internal.h"

namespace platform {

namespace {
std::mutex gErrorBoxLock;
bool gRecordErrorBoxes = false;
std::string gLastErrorBox;

// Shared with the box's child: each side writes its half, then reads the other's, so
// however a signal and the fork meet, one of them ends the box.
struct SharedBoxState {
  std::atomic<int> child;   // the box's process once it runs; 0 while there is none
  std::atomic<int> ending;  // the program was asked to end: no box may keep it
};
static_assert(std::atomic<int>::is_always_lock_free, "shared between processes");

std::atomic<SharedBoxState*> gShared{nullptr};  // mapped once, never unmapped
std::atomic<bool> gShowing{false};
std::atomic<bool> gForked{false};   // SDL forked for the box being shown
pid_t gProgram = 0;

void InBoxParent() {
  if (gShowing.load()) gForked = true;
}

void InBoxChild() {
  if (!gShowing.load()) return;  // a fork for something else
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != gProgram) _exit(1);  // the program ended before the line above
  // The program's handlers would only flag a close for a loop this process never runs; a
  // signal the program was started to ignore stays ignored here too.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction now {};
    if (sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) continue;
    sigaction(signal, &fallback, nullptr);
  }
  SharedBoxState* shared = gShared.load();
  if (!shared) return;
  shared->child = getpid();
  if (shared->ending.load()) _exit(1);
}

SharedBoxState* PrepareBoxChild() {
  static std::once_flag prepared;
  std::call_once(prepared, [] {
    gProgram = getpid();
    void* page = mmap(nullptr, sizeof(SharedBoxState), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page != MAP_FAILED) gShared = new (page) SharedBoxState{{0}, {0}};
    pthread_atfork(nullptr, &InBoxParent, &InBoxChild);
  });
  return gShared.load();
}

void ShowBox(Uint32 kind, const char* caption, const char* text) {
  {
    std::lock_guard<std::mutex> guard(gErrorBoxLock);
    gLastErrorBox = std::string(caption ? caption : "") + "|" + (text ? text : "");
    if (gRecordErrorBoxes) return;
  }
  SharedBoxState* shared = PrepareBoxChild();
  if (shared) shared->child = 0;
  gForked = false;
  gShowing = true;
  // Asked to end already: no box holds the program up.
  if (CaughtTerminationSignal() == 0 && !(shared && shared->ending.load()))
    SDL_ShowSimpleMessageBox(kind, caption, text, nullptr);
  gShowing = false;
  // Reaped by SDL: its number may go to another process now.
  if (shared) shared->child = 0;
}
}  // namespace

void EndShownBox(int signal) {
  SharedBoxState* shared = gShared.load();
  if (shared) shared->ending = 1;
  if (!gShowing.load()) return;
  const int child = shared ? shared->child.load() : 0;
  if (child > 0) kill(child, SIGTERM);
  // The box runs in this process, or its child cannot be reached: nothing but the
  // signal's own action ends it (the child dies with the program).
  else if (!shared || !gForked.load()) EndBySignal(signal);
}

void ShowErrorBox(const char* caption, const char* text) { ShowBox(SDL_MESSAGEBOX_ERROR, caption, text); }

void ShowInfoBox(const char* caption, const char* text) { ShowBox(SDL_MESSAGEBOX_INFORMATION, caption, text); }

void SetTestRecordErrorBoxes(bool record) {
  std::lock_guard<std::mutex> guard(gErrorBoxLock);
  gRecordErrorBoxes = record;
  gLastErrorBox.clear();
}

std::string LastErrorBoxForTests() {
  std::lock_guard<std::mutex> guard(gErrorBoxLock);
  return gLastErrorBox;
}

}  // namespace platform
