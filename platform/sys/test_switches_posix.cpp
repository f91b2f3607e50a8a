// The layer's test switches (test_switches.h).
#include "platform/sys/test_switches.h"
#include "platform/sys/sys.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace platform {

void HoldForTestAt(const char* step) {
  // The environment is read once, at the first call, so later changes to the variables have no
  // effect.
  static const char* const wanted = std::getenv("VELMORA_HOLD_AT");
  static const char* const file = std::getenv("VELMORA_HOLD_FILE");
  if (!wanted || !file || std::strcmp(wanted, step) != 0) return;
  static std::atomic<bool> held{false};
  // The exchange lets one pass through in the whole process, whichever thread comes first. A step
  // reached again goes straight on, even where the file could not be made.
  if (held.exchange(true)) return;
  const int made = open(file, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (made < 0) return;
  close(made);
  while (access(file, F_OK) == 0) SleepMs(2);
  if (std::getenv("VELMORA_HOLD_FAULT")) raise(SIGSEGV);
}

bool FailForTestAt(const char* step) {
  static const char* const wanted = std::getenv("VELMORA_FAIL_AT");
  return wanted && std::strcmp(wanted, step) == 0;
}

}  // namespace platform
