// System services for the engine: what Win32's kernel calls gave it.
// Offers: recursive locks, threads with join, the monotonic counter, sleeping,
// the single-instance lock, the thread's last error and its text, debugger output,
// the current and application-data folders, small whole-file operations used by the
// log, ignoring closed pipes, and ending the process at once.
// Not here: thread affinity (a no-op), security attributes, named kernel objects
// other than the instance lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// A critical section: the same thread may enter it again.
class RecursiveLock {
 public:
  RecursiveLock();
  ~RecursiveLock();
  RecursiveLock(const RecursiveLock&) = delete;
  RecursiveLock& operator=(const RecursiveLock&) = delete;

  void Enter();
  void Leave();
  bool TryEnter();

 private:
  alignas(16) unsigned char mStorage[64];
};

// Threads. A handle is 0 when no thread exists.
using ThreadHandle = std::uintptr_t;
using ThreadEntry = unsigned (*)(void* argument);

// Starts a thread at once, with its own signal stack for the crash handler; 0 when it
// could not be started (the last error is set). Every thread the engine starts is made here.
ThreadHandle StartThread(ThreadEntry entry, void* argument, std::uint32_t* threadId);
// Waits for the thread to end and frees its handle.
void JoinThread(ThreadHandle handle);
// Lets the thread end on its own; the handle is gone afterwards.
void DetachThread(ThreadHandle handle);
std::uint32_t CurrentThreadId();
void SleepMs(unsigned milliseconds);

// The performance counter: nanoseconds of the monotonic clock.
std::int64_t CounterFrequency();
std::int64_t CounterNow();
// Test switch: the counter reads from this function instead of the clock (null restores).
void SetCounterSource(std::int64_t (*source)());

// The single-instance guard: a name in the kernel's abstract namespace of Unix sockets,
// bound and listened on by a socket of the process and dropped by the kernel at any end of
// it. No file operation can reach it, and it makes or writes nothing on disk. Its scope is
// one user's login on one machine and in one network namespace; any local process may bind
// any such name, so a start that finds it taken asks the holder whose it is. The holder
// takes and lets go every connection that waits on the name, on a thread of its own that
// sleeps while none comes, so no number of starts or of anyone's connections fills its queue.
class InstanceLock {
 public:
  enum class Result {
    kAcquired,
    kRunning,      // a process of this user holds it: the copy that runs
    kHeldByOther,  // a process of another user holds it, or one that does not answer as a
                   // holder does: no copy of this user's (HolderUserId says whose, if known)
    kFailed,       // no guard could be taken at all; the last error says why
  };

  // The name for a program of the class in this user's login: the user id, the login's
  // runtime folder (LoginRuntimeFolder, links resolved; a login without one, or whose folder
  // is gone, names the user alone) and the class, never a folder of the data home, which
  // other paths may reach. A digest stands in where the name would not fit a socket's. Empty
  // without a class.
  static std::string NameFor(const std::string& className);
  // The same for the user and runtime folder given.
  static std::string NameFor(std::uint32_t userId, const std::string& runtimeFolder, const std::string& className);
  // The login's runtime folder for a start whose XDG_RUNTIME_DIR is `variable`: the variable
  // where it is set; where it is unset or empty (cron, env -i, su), the folder the system
  // keeps for the user's login, /run/user/<uid>, when it may stand for it; else empty.
  static std::string LoginRuntimeFolder(std::uint32_t userId, const char* variable);
  // Whether the folder may stand for the user's login: a directory, not a link, of the
  // user's, that no one else may write.
  static bool IsLoginFolderOf(const std::string& folder, std::uint32_t userId);
  // Test switch: the folder that holds the logins' folders in place of /run/user (empty
  // restores). Before any name is made.
  static void SetLoginFoldersForTest(const std::string& parent);

  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  Result Acquire(const std::string& name);
  // Lets the name go, and ends the thread that took its connections.
  void Release();
  bool IsHeld() const { return mFd >= 0; }
  // The holder that the last Acquire met, as the kernel gave it; -1 when none answered (a
  // holder whose queue was full gives its user alone).
  long HolderUserId() const { return mHolderUserId; }
  long HolderProcessId() const { return mHolderProcessId; }

 private:
  void StartTakingConnections();
  static unsigned TakeConnections(void* self);

  int mFd = -1;
  int mWake = -1;  // an event that ends the thread below
  ThreadHandle mTaker = 0;
  long mHolderUserId = -1;
  long mHolderProcessId = -1;
};

// Last-error codes of our own, beside the system's, for a path that names something that
// is no regular file (a folder keeps the system's own code).
constexpr std::uint32_t kErrorIsFifo = 0x20000001;
constexpr std::uint32_t kErrorIsSocket = 0x20000002;
constexpr std::uint32_t kErrorIsDevice = 0x20000003;
constexpr std::uint32_t kErrorNotRegular = 0x20000004;

// The calling thread's last error, as GetLastError reports it.
std::uint32_t GetLastError();
void SetLastError(std::uint32_t code);
// The system's text for an error code; empty when the system has none.
std::string ErrorText(std::uint32_t code);

// Debugger output: standard error here. It waits for a reader that is slow, but not once
// StopWaitingOnErrorStream was called: then it writes what the stream takes at once.
void DebugOutput(const char* text);
// For a termination request: the ending it asks for must not wait on a reader of standard
// error that stalls. Safe inside a signal handler.
void StopWaitingOnErrorStream();
// A line of the layer's about what the world did to the program (the display's connection
// broke, the sound server does not answer, the window manager holds the window): it goes
// to the report that the program set, which puts it into its log, and else to the
// debugger output. From any thread, never from a signal handler.
using NoticeReport = void (*)(const char* line);
void SetNoticeReport(NoticeReport report);
void Notice(const char* line);

// Folders, returned with '/' separators and no trailing separator.
std::string CurrentFolder();
bool SetCurrentFolder(const std::string& path);
// $XDG_DATA_HOME when it is absolute, else ~/.local/share; empty when neither can be found.
std::string AppDataFolder();
// The running program's file, with links resolved; empty when it cannot be found.
std::string ProgramPath();

// Whole-file operations. Paths accept '\' and '/' as separators.
std::string ToSystemPath(const std::string& path);
// Every open of a file by path: takes only a regular file (or makes one, with O_CREAT) and
// never waits in the open, as it would for a FIFO without a reader, through every signal.
// The flags are open(2)'s. -1 otherwise, with errno set and, for something there that is no
// regular file, what it is in *kind ("a FIFO", "a folder", "a device", ...; may be null).
// Safe inside a signal handler.
int OpenRegularFile(const char* systemPath, int flags, unsigned mode, const char** kind);
// The last-error code for a kind OpenRegularFile named.
std::uint32_t NonFileError(const char* kind);
// The operations below open through OpenRegularFile.
// Opens (creating when missing) and appends; false when the file cannot be opened.
bool AppendToFile(const std::string& path, const void* data, std::size_t size);
// Opens (creating when missing); false when it cannot be opened.
bool TouchFile(const std::string& path);
// Makes the file at the path hold the bytes alone, deciding once, on what the open took:
// something there that is no regular file is left as it is and named in *kind (which may
// be null), and false is returned. A file that cannot be emptied is deleted and made anew
// only while the path still names it.
bool RestartFile(const std::string& path, const void* data, std::size_t size, const char** kind);
bool DeleteFile(const std::string& path);

// For programs, first thing, before any file is opened: each of standard input, output
// and error that is closed (as some launchers start programs) gets /dev/null, so that
// the descriptors 0-2 never go to a pipe, a lock file or the display's connection, which
// the log's copy on standard error would then write into.
void KeepStandardStreamsOpen();

// For programs, first thing: a write to a pipe whose reader has gone (a closed "| head",
// a launcher that went) fails with EPIPE instead of ending the process by SIGPIPE, so the
// log's copy on standard error never costs the game its saves. Programs started through
// the shell layer get the signal's default action back.
void IgnoreClosedPipes();

// Writes what standard error takes at once and drops the rest: for the last words of an
// ending, which must not wait on a reader that stalls. Safe inside a signal handler.
void WriteErrorStreamWithoutWaiting(const char* text, std::size_t size);

// Ends the process at once, running no exit handlers.
[[noreturn]] void ExitProcessNow(int code);
// Ends the process at once by the signal's default action, so that its status is the one
// the system gives for that signal. Safe inside a signal handler.
[[noreturn]] void EndBySignal(int signal);

}  // namespace platform
