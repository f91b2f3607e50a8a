// The log: "log.txt" plus the debugger output. Not a service; usable before any service
// exists and after they are gone. Every entry is SetLogLocation followed by LogMessage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A piece of the entries that wait for the log's folder.
struct LogPart {
  const char* data;
  std::size_t size;
};
constexpr int kLogWaitingParts = 4;

enum LogKind {
  kLogPlain = 0,    // the text as given
  kLogLocated = 1,  // "file(line):" first
  kLogError = 2,    // located, "Error!", and a line "Error: " before it
  kLogFatal = 3,    // located, "Fatal Error!"; the process then ends
};

// Stays in force for this thread's later entries until the next call.
void SetLogLocation(int kind, const char* sourceFile, int line);
void LogMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A located entry with the system's text of the thread's last error; nothing for code 0.
void LogWin32Error(std::uint32_t code, const char* text, const char* sourceFile, int line);
// The system's text of the thread's last error without its line break, to end an entry
// with ("No space left on device"); "error N" when the system has no text for it.
std::string LastErrorText();
// The same for the code, as the end of an entry: ": " and the text; empty for 0 (the step
// failed without a reason of the system's).
std::string ErrorReason(std::uint32_t code);
// The path as an entry names it: spelt with the system's separators, so that it can be
// opened as it stands; one too long to leave the entry room for its reason keeps
// its start and its end with "..." between them, cut between whole UTF-8 characters.
std::string PathForEntry(const std::string& path);

// The program entry's choice: the folder the log will be in (the player's, ending with a
// separator). No file is touched: the entries wait in memory until SetLogFolder, and a
// crash or a fatal entry before then writes them there. The debugger output's first line
// names the log, once the start claims its folder (ClaimLogFolder).
void InitLog(const std::string& folder);
// Drops the waiting entries and lets the log move with the settings; until the settings'
// folder is set, entries are kept in memory (and shown on the debugger output).
void ResetLog();
// Moves the log into the folder (ends with a backslash) when it may move; the entries kept
// since InitLog or ResetLog are its first. Of more than 64 KiB of them the first and the
// latest are kept, with a line saying how many were left out between. Where the log cannot
// be a file (a FIFO is there, the folder takes none), it is the debugger output alone, and
// a line there says why.
void SetLogFolder(const std::string& folder);
// The start passed the single-instance lock: this copy is the one that runs, and a crash or
// a fatal entry before the settings' folder writes the waiting entries as the log there.
// Until then (from InitLog or ResetLog on) such an end leaves the player's log alone: a
// fatal entry is on the debugger output only, a crash reports under a name of its own.
void ClaimLogFolder();
// Without a lock, for the crash handler.
bool IsLogFolderClaimed();
bool IsLogInDataFolder();
// Whether entries since ResetLog still wait in memory for the settings' folder.
bool IsLogWaitingForFolder();
std::string GetLogFolder();
// The same without a lock or an allocation, for the crash handler.
const char* GetLogFolderText();
// The entries waiting for the log's folder as up to kLogWaitingParts pieces in order; -1
// when the log is not waiting. Without a lock or an allocation, for the crash handler.
int GetWaitingLogParts(LogPart* parts);
std::string GetLogPath();
// Empties the log file; deletes it when it cannot be emptied.
void TruncateLog();

// One entry in one statement: LOG(kLogError, "Class registering failed\n").
// Each source file defines kLogSource as the build saw it ("..\\..\\basic\\...\\cX.cpp").
#define LOG(kind, ...) (SetLogLocation((kind), kLogSource, __LINE__), LogMessage(__VA_ARGS__))
