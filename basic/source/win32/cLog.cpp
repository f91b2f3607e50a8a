#include "basic/source/win32/cLog.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "basic/source/win32/Folders.h"
#include "platform/sys/sys.h"

namespace {

struct PendingLocation {
  int kind = kLogPlain;
  const char* sourceFile = "";
  int line = 0;
};

// Each thread keeps its own pending location, so one thread's SetLogLocation never
// reaches another thread's entry; one lock keeps whole entries from interleaving.
thread_local PendingLocation tPending;
std::mutex gLogLock;
std::string gLogFolder;
std::string gLogPath;
bool gMoveWithSettings = false;
// Between the program entry and the settings' folder the log has no file: its entries wait
// here, so a start writes no log outside the player's folder, and a second copy that ends
// at once writes none at all.
std::atomic<bool> gWaitingForFolder{false};
// Whether this copy is the one that runs on the player's folder (it passed the single-instance
// lock): only then may a crash or a fatal entry before the settings write the waiting entries
// as the log there. A copy that ends before, or beside a running one, leaves that log alone.
std::atomic<bool> gFolderClaimed{false};
// The debugger output's first line names the log, once the start has claimed its folder.
bool gNameLogOnClaim = false;

// The waiting entries: the first ones and the latest ones, with a note of how many were
// left out between them, in fixed buffers that the crash handler writes out as they are.
class cWaitingEntries {
 public:
  void Clear() {
    mHeadUsed = mTailStart = mTailUsed = mLengthStart = mLengthCount = 0;
    mHeadFull = false;
    mLeftEntries = mLeftBytes = 0;
    mNoteUsed = 0;
  }
  bool IsEmpty() const { return mHeadUsed == 0 && mTailUsed == 0 && mLeftEntries == 0; }

  void Add(const char* text, std::size_t size) {
    if (size == 0 || size > kHalf) return;
    // Once an entry did not fit, every later one goes to the latest, keeping the order.
    if (!mHeadFull && mHeadUsed + size <= kHalf) {
      std::memcpy(mHead + mHeadUsed, text, size);
      mHeadUsed += size;
      return;
    }
    mHeadFull = true;
    while (mTailUsed + size > kHalf) DropOldest();
    const std::size_t at = (mTailStart + mTailUsed) % kHalf;
    const std::size_t first = std::min(size, kHalf - at);
    std::memcpy(mTail + at, text, first);
    std::memcpy(mTail, text + first, size - first);
    mTailUsed += size;
    mLengths[(mLengthStart + mLengthCount) % kHalf] = static_cast<std::uint16_t>(size);
    ++mLengthCount;
  }

  // In order: the first entries, the note, the latest ones (in two pieces where they wrap).
  int Parts(LogPart* parts) const {
    int count = 0;
    auto add = [&](const char* data, std::size_t size) {
      if (size > 0) parts[count++] = {data, size};
    };
    add(mHead, mHeadUsed);
    add(mNote, mNoteUsed);
    const std::size_t first = std::min(mTailUsed, kHalf - mTailStart);
    add(mTail + mTailStart, first);
    add(mTail, mTailUsed - first);
    return count;
  }

  std::string Text() const {
    LogPart parts[kLogWaitingParts];
    std::string text;
    for (int i = 0, count = Parts(parts); i < count; ++i) text.append(parts[i].data, parts[i].size);
    return text;
  }

 private:
  static constexpr std::size_t kHalf = 1 << 15;

  void DropOldest() {
    const std::size_t size = mLengths[mLengthStart];
    mLengthStart = (mLengthStart + 1) % kHalf;
    --mLengthCount;
    mTailStart = (mTailStart + size) % kHalf;
    mTailUsed -= size;
    ++mLeftEntries;
    mLeftBytes += size;
    const int written = std::snprintf(mNote, sizeof mNote, "[%llu entries (%llu bytes) left out here]\n",
                                      mLeftEntries, mLeftBytes);
    mNoteUsed = written > 0 ? std::min(sizeof mNote - 1, static_cast<std::size_t>(written)) : 0;
  }

  char mHead[kHalf];
  std::size_t mHeadUsed = 0;
  bool mHeadFull = false;
  // A ring of the latest entries, with a ring of their sizes; each entry is at least a byte.
  char mTail[kHalf];
  std::size_t mTailStart = 0, mTailUsed = 0;
  std::uint16_t mLengths[kHalf];
  std::size_t mLengthStart = 0, mLengthCount = 0;
  unsigned long long mLeftEntries = 0, mLeftBytes = 0;
  char mNote[96];
  std::size_t mNoteUsed = 0;
};
cWaitingEntries gWaiting;

// A copy of the log folder the crash handler can read without a lock or an allocation.
char gLogFolderText[4096];

void SetFolder(const std::string& folder) {
  gLogFolder = folder;
  std::size_t length = std::min(folder.size(), sizeof gLogFolderText - 1);
  std::memcpy(gLogFolderText, folder.data(), length);
  gLogFolderText[length] = '\0';
}

constexpr size_t kEntrySize = 1000;

// Appends formatted text to the entry, never past its last byte.
void Append(char* entry, size_t* used, const char* format, ...) __attribute__((format(printf, 3, 4)));
void Append(char* entry, size_t* used, const char* format, ...) {
  if (*used >= kEntrySize - 1) return;
  va_list args;
  va_start(args, format);
  int written = vsnprintf(entry + *used, kEntrySize - *used, format, args);
  va_end(args);
  if (written > 0) *used = std::min(kEntrySize - 1, *used + static_cast<size_t>(written));
}

// The log cannot be a file at its path: from now on it is the debugger output alone, which
// has had every entry so far.
void LogToDebuggerAloneLocked(const std::string& why) {
  const std::string line = "The log is not kept in " + platform::ToSystemPath(gLogPath) + ": " + why +
                           "; it goes to standard error alone\n";
  platform::DebugOutput(line.c_str());
  gLogPath.clear();
}

// The log at its path begins anew, holding the bytes alone. What is there is judged once,
// on what the open took: a FIFO (a player piping the log into a tool), a folder or a
// device is never emptied, deleted or waited on, and the log goes to the debugger alone.
void RestartLocked(const std::string& bytes) {
  if (gLogPath.empty()) return;
  const char* kind = nullptr;
  if (platform::RestartFile(gLogPath, bytes.data(), bytes.size(), &kind)) return;
  LogToDebuggerAloneLocked(kind ? std::string("that is ") + kind + ", not a file" : LastErrorText());
}

// The log at its path begins anew with the entries that waited for it.
void WriteWaitingLocked() {
  RestartLocked(gWaiting.Text());
  gWaitingForFolder = false;
  gWaiting.Clear();
}

}  // namespace

void SetLogLocation(int kind, const char* sourceFile, int line) {
  tPending = {kind, sourceFile ? sourceFile : "", line};
}

void LogMessage(const char* format, ...) {
  const PendingLocation pending = tPending;
  char entry[kEntrySize] = {};
  size_t used = 0;
  if (pending.kind >= kLogLocated) Append(entry, &used, "%s(%i):", pending.sourceFile, pending.line);
  if (pending.kind == kLogError) Append(entry, &used, "Error!");
  if (pending.kind == kLogFatal) Append(entry, &used, "Fatal Error!");
  if (used < kEntrySize - 1) {
    va_list args;
    va_start(args, format);
    int written = vsnprintf(entry + used, kEntrySize - used, format, args);
    va_end(args);
    if (written > 0) used = std::min(kEntrySize - 1, used + static_cast<size_t>(written));
  }
  if (pending.kind >= kLogLocated) Append(entry, &used, "\n");

  std::string toFile;
  std::string toDebugger;
  switch (pending.kind) {
    case kLogLocated:
      toFile = std::string(entry) + " \n";
      toDebugger = entry;
      break;
    case kLogError:
      toFile = toDebugger = std::string("Error: \n") + entry;
      break;
    case kLogFatal:
      toFile = toDebugger = std::string("Fatal error: \n") + entry;
      break;
    default:
      toFile = toDebugger = entry;
      break;
  }

  std::lock_guard<std::mutex> guard(gLogLock);
  if (!gLogPath.empty())
    platform::AppendToFile(gLogPath, toFile.data(), toFile.size());
  else if (gWaitingForFolder)
    gWaiting.Add(toFile.data(), toFile.size());
  platform::DebugOutput(toDebugger.c_str());
  if (pending.kind == kLogFatal) {
    // Ending before the settings named the folder: the waiting entries go there now.
    if (gWaitingForFolder && gFolderClaimed && !gLogFolder.empty() && CreateDirectoryRecursive(gLogFolder)) {
      gLogPath = gLogFolder + "log.txt";
      WriteWaitingLocked();
    }
    // The entry is on disk; end now, so no exit handler runs service destructors
    // while other threads still use the services.
    platform::ExitProcessNow(3);
  }
}

void LogWin32Error(std::uint32_t code, const char* text, const char* sourceFile, int line) {
  if (code == 0) return;
  std::string systemText = platform::ErrorText(platform::GetLastError());
  if (systemText.empty()) return;
  SetLogLocation(kLogLocated, sourceFile, line);
  LogMessage("Win32Error( 0x%x) %s %s\n", code, systemText.c_str(), text ? text : "");
}

namespace {
std::string TextOf(std::uint32_t code) {
  std::string text = platform::ErrorText(code);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text.empty() ? "error " + std::to_string(code) : text;
}
}  // namespace

std::string LastErrorText() { return TextOf(platform::GetLastError()); }

std::string ErrorReason(std::uint32_t code) { return code == 0 ? std::string() : ": " + TextOf(code); }

namespace {
// Half the entry at most, so the words around the path and the reason always fit.
constexpr std::size_t kEntryPathSize = kEntrySize / 2;

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

std::string PathForEntry(const std::string& enginePath) {
  const std::string path = platform::ToSystemPath(enginePath);
  if (path.size() <= kEntryPathSize) return path;
  static const char kGap[] = "...";
  const std::size_t keep = (kEntryPathSize - (sizeof kGap - 1)) / 2;
  // A character is at most four bytes: step over at most three continuation bytes, so a
  // path that is no UTF-8 is still cut near the middle.
  std::size_t headEnd = keep;
  for (int step = 0; step < 3 && IsContinuationByte(path[headEnd]); ++step) --headEnd;
  std::size_t tailStart = path.size() - keep;
  for (int step = 0; step < 3 && IsContinuationByte(path[tailStart]); ++step) ++tailStart;
  return path.substr(0, headEnd) + kGap + path.substr(tailStart);
}

void InitLog(const std::string& folder) {
  std::lock_guard<std::mutex> guard(gLogLock);
  SetFolder(folder);
  gLogPath.clear();
  gMoveWithSettings = true;
  gWaitingForFolder = true;
  gFolderClaimed = false;
  gWaiting.Clear();
  gNameLogOnClaim = true;
}

void ResetLog() {
  std::lock_guard<std::mutex> guard(gLogLock);
  gLogPath.clear();
  gMoveWithSettings = true;
  gWaitingForFolder = true;
  gFolderClaimed = false;
  gWaiting.Clear();
}

void SetLogFolder(const std::string& folder) {
  std::lock_guard<std::mutex> guard(gLogLock);
  SetFolder(folder);
  if (!gMoveWithSettings) return;
  gLogPath = folder + "log.txt";
  WriteWaitingLocked();
}

void ClaimLogFolder() {
  if (gFolderClaimed.exchange(true)) return;
  // Only the copy that runs names its log: a second start's one line is why it ends.
  std::lock_guard<std::mutex> guard(gLogLock);
  if (!gNameLogOnClaim) return;
  gNameLogOnClaim = false;
  platform::DebugOutput((platform::ToSystemPath(gLogFolder + "log.txt") + "\n").c_str());
}

bool IsLogFolderClaimed() { return gFolderClaimed.load(); }

bool IsLogInDataFolder() {
  std::lock_guard<std::mutex> guard(gLogLock);
  return gMoveWithSettings;
}

bool IsLogWaitingForFolder() {
  std::lock_guard<std::mutex> guard(gLogLock);
  return gWaitingForFolder;
}

std::string GetLogFolder() {
  std::lock_guard<std::mutex> guard(gLogLock);
  return gLogFolder;
}

const char* GetLogFolderText() { return gLogFolderText; }

int GetWaitingLogParts(LogPart* parts) { return gWaitingForFolder ? gWaiting.Parts(parts) : -1; }

std::string GetLogPath() {
  std::lock_guard<std::mutex> guard(gLogLock);
  return gLogPath;
}

void TruncateLog() {
  std::lock_guard<std::mutex> guard(gLogLock);
  RestartLocked(std::string());
}
