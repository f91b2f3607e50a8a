// Shell services on a freedesktop system: programs started by argument vector, never
// through a shell, so no text the engine passes can change what runs.
#include "platform/shell/shell.h"

#include <ctype.h>
#include <errno.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <mutex>
#include <vector>

#include "platform/sys/sys.h"

extern char** environ;

namespace platform {

namespace {

std::mutex gSwitchLock;
std::string gOpenProgram;
std::string gWallpaperProgram;

std::string Switched(const std::string& value) {
  std::lock_guard<std::mutex> guard(gSwitchLock);
  return value;
}

// Waits for the child (a heap pid_t, freed here) so that it leaves no zombie.
unsigned Reap(void* child) {
  const pid_t pid = *static_cast<pid_t*>(child);
  delete static_cast<pid_t*>(child);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return 0;
}

// Starts the program with the arguments and waits up to waitMs for it to end. A program
// still running then counts as started; a thread reaps it later. False when it could
// not start or ended with a non-zero status (the last error then holds the status).
bool RunProgram(const std::vector<std::string>& arguments, unsigned waitMs) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // What is started begins as from a login: no signal blocked (the threads SDL starts,
  // which may call this, block most) and none ignored (this program ignores SIGPIPE).
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  // Every bit: sigfillset leaves out the C library's own two signals, which its spawn
  // would then leave ignored in the program.
  sigset_t every;
  memset(&every, 0xff, sizeof every);
  posix_spawnattr_setsigdefault(&attributes, &every);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t child = 0;
  const char* program = arguments[0].c_str();
  int error = strchr(program, '/') ? posix_spawn(&child, program, nullptr, &attributes, argv.data(), environ)
                                   : posix_spawnp(&child, program, nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    SetLastError(static_cast<std::uint32_t>(error));
    return false;
  }
  for (unsigned waited = 0;; waited += 10) {
    int status = 0;
    pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) {
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
      // 127 is how a failed exec inside the child shows.
      SetLastError(static_cast<std::uint32_t>(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)));
      return false;
    }
    if (done < 0 && errno != EINTR) {
      SetLastError(static_cast<std::uint32_t>(errno));
      return false;
    }
    if (waited >= waitMs) break;
    SleepMs(10);
  }
  // Through StartThread, as every thread the engine starts, so it has a crash stack.
  auto* reaped = new pid_t(child);
  ThreadHandle reaper = StartThread(&Reap, reaped, nullptr);
  if (reaper == 0) delete reaped;  // left unreaped: a zombie once it ends
  else DetachThread(reaper);
  return true;
}

std::string FileUri(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (unsigned char c : path) {
    if (isalnum(c) || strchr("/-._~", c)) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

bool DesktopHasGsettingsBackground() {
  const char* desktop = getenv("XDG_CURRENT_DESKTOP");
  if (!desktop) return false;
  for (const char* name : {"GNOME", "Unity", "Budgie", "ubuntu"})
    if (strstr(desktop, name)) return true;
  return false;
}

}  // namespace

std::string HomeFolder() {
  const char* home = getenv("HOME");
  if (!home || !*home) {
    const passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : nullptr;
  }
  return home ? std::string(home) : std::string();
}

bool OpenWithDesktop(const std::string& target) {
  std::string program = Switched(gOpenProgram);
  if (program.empty()) program = "xdg-open";
  return RunProgram({program, target}, 2000);
}

bool SetDesktopWallpaper(const std::string& imagePath) {
  std::string program = Switched(gWallpaperProgram);
  if (program.empty()) {
    if (!DesktopHasGsettingsBackground()) {
      SetLastError(ENOSYS);
      return false;
    }
    program = "gsettings";
  }
  std::string path = ToSystemPath(imagePath);
  if (path.empty() || path[0] != '/') path = CurrentFolder() + "/" + path;
  const std::string schema = "org.gnome.desktop.background";
  bool ok = RunProgram({program, "set", schema, "picture-uri", FileUri(path)}, 5000) &&
            RunProgram({program, "set", schema, "picture-options", "stretched"}, 5000);
  return ok;
}

bool InstallScreensaverFile(const std::string&) {
  SetLastError(ENOSYS);
  return false;
}

void SetOpenProgramForTesting(const std::string& program) {
  std::lock_guard<std::mutex> guard(gSwitchLock);
  gOpenProgram = program;
}

void SetWallpaperProgramForTesting(const std::string& program) {
  std::lock_guard<std::mutex> guard(gSwitchLock);
  gWallpaperProgram = program;
}

}  // namespace platform
