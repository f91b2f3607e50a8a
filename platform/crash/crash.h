// Crash signals for the engine's crash handler: what the unhandled-exception filter, the
// tool-help module list and the stack-walk reads gave it on Win32.
// Offers: one callback for the crash signals (segmentation fault, bus error, illegal
// instruction, arithmetic fault, trap, abort) run on an alternate signal stack, the fault
// named by a Win32-shaped exception code, the registers, and helpers that are safe to call
// from inside the callback: files, local time, memory reads, the loaded modules, symbols of
// the program file, the companion program, and a dump in our own small format.
// Not here: minidumps, source lines, symbols of shared libraries. After the callback
// the signal is raised again with its default action, so the exit status is the system's.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Win32-shaped exception codes the signals are mapped to; 0 for a signal without one
// (abort), which is then named by the system's text.
constexpr std::uint32_t kExceptionAccessViolation = 0xC0000005u;
constexpr std::uint32_t kExceptionStackOverflow = 0xC00000FDu;

struct CrashContext {
  std::uint32_t exceptionCode = 0;
  const char* systemMessage = "";  // the system's text for the signal
  int signal = 0;
  int signalCode = 0;
  std::uintptr_t programCounter = 0;  // the faulting instruction
  std::uintptr_t dataAddress = 0;     // the address the fault concerns
  bool stackOverflow = false;
  // Registers of the faulting thread, named after their 32-bit ancestors.
  std::uint64_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, bp = 0, sp = 0, ip = 0, flags = 0;
  std::uint16_t cs = 0, ds = 0, ss = 0, es = 0, fs = 0, gs = 0;
  const void* systemContext = nullptr;  // for CrashWriteDump
};

// Runs on the crashing thread's alternate stack; it may use only the helpers below.
using CrashCallback = void (*)(const CrashContext& context);

// Installs the callback for the crash signals and gives the calling thread its alternate
// stack; null restores the actions that were there before. Also reads the program file's
// symbols and the local time zone, which the callback cannot do.
bool SetCrashCallback(CrashCallback callback);
// A look that runs first on a crash signal, before the callback, on the crashing thread:
// it may end the process itself (no report is then made) or return, and the crash goes on
// as without it. It must do only what is safe in a signal handler. The crash signals are
// caught while a callback or a diversion is set; null takes the diversion away.
using CrashDiversion = void (*)(int signal);
void SetCrashDiversion(CrashDiversion diversion);
// Whether a thread is writing a crash report now, which then ends the process by the
// crash's signal. Safe in a signal handler.
bool CrashReportUnderWay();
// Gives the calling thread an alternate signal stack (freed when the thread ends), so that
// a stack overflow can still be reported.
void PrepareThreadCrashStack();

// --- Safe inside the callback ---
// Creates or replaces the file; -1 when it cannot, or when something other than a regular
// file has the name (a FIFO is neither waited on nor written).
int CrashCreateFile(const char* path);
void CrashWrite(int file, const char* text, std::size_t size);
void CrashWriteText(int file, const char* text);
void CrashCloseFile(int file);
bool CrashSetCurrentFolder(const char* path);
// Removes the regular files of the current folder that the test takes, all but the `keep`
// newest by their last change (at most 16 are kept). The file named `spared` (may be null)
// is one of those kept whatever its date: a clock set back must not take the newest.
void CrashRemoveAllButNewest(bool (*takes)(const char* name), int keep, const char* spared);
// Makes the folder and its missing parents, for the user alone; true when it is there.
bool CrashCreateFolders(const char* path);
// The full path of the program file.
const char* CrashProgramPath();
struct CrashTime {
  int year, month, day, hour, minute, second;
};
CrashTime CrashLocalTime();
// Reads memory of this process; false when any of it is not readable.
bool CrashReadMemory(std::uintptr_t address, void* destination, std::size_t size);
struct CrashModule {
  std::uintptr_t base;
  std::uintptr_t end;
  char path[256];
};
// The file-backed mappings, one entry per file; false when there are more than capacity.
bool CrashListModules(CrashModule* modules, int capacity, int* count);
// The program file's symbol that contains the address; false when none does.
bool CrashFindSymbol(std::uintptr_t address, const char** name, std::uintptr_t* displacement);
// Writes the dump (header, fault, registers, modules, the faulting thread's stack bytes).
void CrashWriteDump(int file, const CrashContext& context);
// Starts the program, when the file exists and may be run, with its path as the only
// argument; no shell, no wait. It begins with no signal blocked or ignored.
void CrashStartProgram(const char* absolutePath);
// Debugger output (standard error), as far as it takes the text at once.
void CrashDebugOutput(const char* text);
int CrashProcessId();

// The dump format, little-endian: "VMCRASH1", then 32-bit signal, signal code, exception
// code, module count, then 64-bit program counter, data address, stack start (the stack pointer's page), stack byte
// count, then the 23 general registers of the system's context (64-bit each), the modules
// (64-bit base, 64-bit end, 256-byte path) and the stack bytes from the stack start up.
constexpr char kCrashDumpMagic[8] = {'V', 'M', 'C', 'R', 'A', 'S', 'H', '1'};

}  // namespace platform
