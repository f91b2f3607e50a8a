// System services on POSIX.
#include "platform/sys/sys.h"
#include "platform/crash/crash.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <pwd.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <new>

namespace platform {

// --- Locks -----------------------------------------------------------------

static_assert(sizeof(pthread_mutex_t) <= 64, "RecursiveLock storage too small");

static pthread_mutex_t* MutexOf(unsigned char* storage) {
  return reinterpret_cast<pthread_mutex_t*>(storage);
}

RecursiveLock::RecursiveLock() {
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(new (mStorage) pthread_mutex_t, &attributes);
  pthread_mutexattr_destroy(&attributes);
}

RecursiveLock::~RecursiveLock() { pthread_mutex_destroy(MutexOf(mStorage)); }
void RecursiveLock::Enter() { pthread_mutex_lock(MutexOf(mStorage)); }
void RecursiveLock::Leave() { pthread_mutex_unlock(MutexOf(mStorage)); }
bool RecursiveLock::TryEnter() { return pthread_mutex_trylock(MutexOf(mStorage)) == 0; }

// --- Threads ---------------------------------------------------------------

namespace {

struct ThreadStart {
  ThreadEntry entry;
  void* argument;
};

std::atomic<std::uint32_t> gNextThreadId{1};
thread_local std::uint32_t tThreadId = 0;

void* RunThread(void* raw) {
  ThreadStart start = *static_cast<ThreadStart*>(raw);
  delete static_cast<ThreadStart*>(raw);
  // Its own signal stack, so that even this thread's stack overflow is reported.
  PrepareThreadCrashStack();
  start.entry(start.argument);
  return nullptr;
}

}  // namespace

std::uint32_t CurrentThreadId() {
  if (tThreadId == 0) tThreadId = gNextThreadId++;
  return tThreadId;
}

ThreadHandle StartThread(ThreadEntry entry, void* argument, std::uint32_t* threadId) {
  auto* start = new ThreadStart{entry, argument};
  auto* thread = new pthread_t;
  int error = pthread_create(thread, nullptr, RunThread, start);
  if (error != 0) {
    delete start;
    delete thread;
    SetLastError(static_cast<std::uint32_t>(error));
    return 0;
  }
  // Thread ids here are only for logs; the kernel's id is not needed.
  if (threadId) *threadId = gNextThreadId++;
  return reinterpret_cast<ThreadHandle>(thread);
}

void JoinThread(ThreadHandle handle) {
  if (handle == 0) return;
  auto* thread = reinterpret_cast<pthread_t*>(handle);
  pthread_join(*thread, nullptr);
  delete thread;
}

void DetachThread(ThreadHandle handle) {
  if (handle == 0) return;
  auto* thread = reinterpret_cast<pthread_t*>(handle);
  pthread_detach(*thread);
  delete thread;
}

void SleepMs(unsigned milliseconds) {
  timespec wait{static_cast<time_t>(milliseconds / 1000),
                static_cast<long>(milliseconds % 1000) * 1000000L};
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

// --- Clock -----------------------------------------------------------------

namespace {
std::atomic<std::int64_t (*)()> gCounterSource{nullptr};
}

std::int64_t CounterFrequency() { return 1000000000LL; }

std::int64_t CounterNow() {
  if (auto source = gCounterSource.load()) return source();
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void SetCounterSource(std::int64_t (*source)()) { gCounterSource = source; }

// --- Errors and debugger output ---------------------------------------------

namespace {
thread_local std::uint32_t tLastError = 0;
}

std::uint32_t GetLastError() { return tLastError; }
void SetLastError(std::uint32_t code) { tLastError = code; }

std::string ErrorText(std::uint32_t code) {
  if (code == 0) return std::string();
  switch (code) {
    case kErrorIsFifo: return "Is a FIFO (a named pipe), not a file\r\n";
    case kErrorIsSocket: return "Is a socket, not a file\r\n";
    case kErrorIsDevice: return "Is a device, not a file\r\n";
    case kErrorNotRegular: return "Is no regular file\r\n";
    default: break;
  }
  char buffer[256];
  const char* text = strerror_r(static_cast<int>(code), buffer, sizeof buffer);
  if (!text || strncmp(text, "Unknown error", 13) == 0) return std::string();
  return std::string(text) + "\r\n";  // the system's texts end with a line break
}

namespace {
// Set by a termination request: the close it asks for must not wait on a reader of
// standard error that stalls.
std::atomic<bool> gErrorStreamHurried{false};

void WriteWhole(int fd, const char* text, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, text, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text += written;
    size -= static_cast<std::size_t>(written);
  }
}
}  // namespace

void StopWaitingOnErrorStream() { gErrorStreamHurried = true; }

namespace {
std::atomic<NoticeReport> gNoticeReport{nullptr};
}  // namespace

void SetNoticeReport(NoticeReport report) { gNoticeReport = report; }

void Notice(const char* line) {
  if (NoticeReport report = gNoticeReport.load()) report(line);
  else DebugOutput(line);
}

void DebugOutput(const char* text) {
  if (!text) return;
  const std::size_t size = strlen(text);
  if (gErrorStreamHurried) {
    WriteErrorStreamWithoutWaiting(text, size);
    return;
  }
  struct stat info;
  if (fstat(2, &info) != 0) return;
  // A pipe or a terminal is written through a description of its own that does not wait,
  // so that the wait for the reader can end on a termination request; a file never waits.
  const int own = S_ISREG(info.st_mode) || S_ISSOCK(info.st_mode)
                      ? -1
                      : open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (own < 0) {
    WriteWhole(2, text, size);
    return;
  }
  const char* at = text;
  std::size_t left = size;
  while (left > 0) {
    const ssize_t written = write(own, at, left);
    if (written > 0) {
      at += written;
      left -= static_cast<std::size_t>(written);
    } else if (written < 0 && errno == EAGAIN) {
      if (gErrorStreamHurried) break;
      // Looks at the request now and then: it may have come to another thread.
      pollfd ready{own, POLLOUT, 0};
      poll(&ready, 1, 100);
    } else if (!(written < 0 && errno == EINTR)) {
      break;
    }
  }
  close(own);
}

// --- Folders and files -------------------------------------------------------

std::string ToSystemPath(const std::string& path) {
  std::string result = path;
  for (char& c : result)
    if (c == '\\') c = '/';
  return result;
}

std::string CurrentFolder() {
  char buffer[4096];
  if (!getcwd(buffer, sizeof buffer)) {
    SetLastError(static_cast<std::uint32_t>(errno));
    return std::string();
  }
  return buffer;
}

std::string ProgramPath() {
  char buffer[4096];
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) {
    SetLastError(static_cast<std::uint32_t>(errno));
    return std::string();
  }
  return std::string(buffer, static_cast<std::size_t>(length));
}

bool SetCurrentFolder(const std::string& path) {
  if (chdir(ToSystemPath(path).c_str()) != 0) {
    SetLastError(static_cast<std::uint32_t>(errno));
    return false;
  }
  return true;
}

std::string AppDataFolder() {
  // The XDG rules: a relative path in the variable is invalid and ignored.
  const char* data = getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return data;
  const char* home = getenv("HOME");
  if (!home || !*home) {
    const passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : nullptr;
  }
  if (!home || !*home) return std::string();
  std::string folder = std::string(home) + "/.local/share";
  // Create it the way a desktop session would have.
  mkdir((std::string(home) + "/.local").c_str(), 0700);
  mkdir(folder.c_str(), 0700);
  return folder;
}

namespace {
const char* KindOfMode(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "no regular file";
}
}  // namespace

int OpenRegularFile(const char* systemPath, int flags, unsigned mode, const char** kind) {
  if (kind) *kind = nullptr;
  const int fd = open(systemPath, flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, static_cast<mode_t>(mode));
  struct stat info;
  if (fd < 0) {
    const int error = errno;
    // A FIFO without a reader or a socket (ENXIO), a folder opened to write (EISDIR): the
    // open refused it, so what is there is only named.
    if ((error == ENXIO || error == EISDIR) && kind && stat(systemPath, &info) == 0 && !S_ISREG(info.st_mode))
      *kind = KindOfMode(info.st_mode);
    errno = error;
    return -1;
  }
  const bool stated = fstat(fd, &info) == 0;
  if (!stated || !S_ISREG(info.st_mode)) {
    const int error = !stated ? errno : S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    close(fd);
    if (kind && stated) *kind = KindOfMode(info.st_mode);
    errno = error;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::uint32_t NonFileError(const char* kind) {
  if (!kind) return kErrorNotRegular;
  if (strcmp(kind, "a folder") == 0) return EISDIR;
  if (strcmp(kind, "a FIFO") == 0) return kErrorIsFifo;
  if (strcmp(kind, "a socket") == 0) return kErrorIsSocket;
  if (strcmp(kind, "a device") == 0) return kErrorIsDevice;
  return kErrorNotRegular;
}

static int OpenForWrite(const std::string& path, int extraFlags, const char** kind = nullptr) {
  const char* found = nullptr;
  const int fd = OpenRegularFile(ToSystemPath(path).c_str(), O_WRONLY | O_CREAT | extraFlags, 0644, &found);
  if (fd < 0) SetLastError(found ? NonFileError(found) : static_cast<std::uint32_t>(errno));
  if (kind) *kind = found;
  return fd;
}

static bool WriteAllTo(int fd, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t written = write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      SetLastError(static_cast<std::uint32_t>(errno));
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool AppendToFile(const std::string& path, const void* data, std::size_t size) {
  int fd = OpenForWrite(path, O_APPEND);
  if (fd < 0) return false;
  const bool ok = WriteAllTo(fd, data, size);
  close(fd);
  return ok;
}

bool TouchFile(const std::string& path) {
  int fd = OpenForWrite(path, 0);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool RestartFile(const std::string& path, const void* data, std::size_t size, const char** kind) {
  int fd = OpenForWrite(path, 0, kind);
  if (fd < 0) return false;
  struct stat info;
  if (ftruncate(fd, 0) != 0 || fstat(fd, &info) != 0 || info.st_size != 0) {
    // Only the regular file this open took goes, and only while the path still names it.
    const std::string system = ToSystemPath(path);
    struct stat named;
    const bool same = fstat(fd, &info) == 0 && stat(system.c_str(), &named) == 0 && named.st_dev == info.st_dev &&
                      named.st_ino == info.st_ino;
    close(fd);
    if (!same || unlink(system.c_str()) != 0) {
      SetLastError(static_cast<std::uint32_t>(same ? errno : EBUSY));
      return false;
    }
    fd = OpenForWrite(path, O_EXCL, kind);
    if (fd < 0) return false;
  }
  const bool ok = WriteAllTo(fd, data, size);
  close(fd);
  return ok;
}

bool DeleteFile(const std::string& path) {
  if (unlink(ToSystemPath(path).c_str()) != 0) {
    SetLastError(static_cast<std::uint32_t>(errno));
    return false;
  }
  return true;
}

void KeepStandardStreamsOpen() {
  for (int stream = 0; stream <= 2; ++stream) {
    if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
    // Inherited as the standard streams are, so no close-on-exec.
    const int null = open("/dev/null", stream == 0 ? O_RDONLY : O_WRONLY);
    if (null < 0 || null == stream) continue;
    dup2(null, stream);
    close(null);
  }
}

void IgnoreClosedPipes() {
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

void WriteErrorStreamWithoutWaiting(const char* text, std::size_t size) {
  const int savedErrno = errno;
  struct stat info;
  if (fstat(2, &info) == 0) {
    if (S_ISREG(info.st_mode)) {
      // A file takes the write at once, at its end as the stream's own writes do.
      const ssize_t written = write(2, text, size);
      (void)written;
    } else if (S_ISSOCK(info.st_mode)) {
      const ssize_t sent = send(2, text, size, MSG_DONTWAIT | MSG_NOSIGNAL);
      (void)sent;
    } else {
      // A pipe or a terminal: a description of its own that does not wait, leaving the
      // stream's own (shared with whoever started us) as it is.
      const int own = open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
      if (own >= 0) {
        const ssize_t written = write(own, text, size);
        (void)written;
        close(own);
      }
    }
  }
  errno = savedErrno;
}

void ExitProcessNow(int code) { _exit(code); }

void EndBySignal(int signal) {
  struct sigaction fallback = {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  _exit(128 + signal);  // for a signal whose default action does not end the process
}

}  // namespace platform
