#include "basic/source/win32/CrashHandler.h"

#include <cstring>

#include "basic/source/win32/CrashDemangle.h"
#include "basic/source/win32/Folders.h"
#include "basic/source/win32/cLog.h"

// Sections: text building, state and installation, report builders, the filter.
// Nothing here allocates, takes a lock or formats through the C library: it all runs
// inside a signal handler.

namespace {

// --- text building ---

constexpr std::size_t kTextSize = 1024;
char gText[kTextSize];  // shared by the report builders

struct cTextBuilder {
  char* text;
  std::size_t size;
  std::size_t used = 0;

  cTextBuilder(char* buffer, std::size_t capacity) : text(buffer), size(capacity) { text[0] = '\0'; }
  void Add(const char* part) {
    while (*part && used + 1 < size) text[used++] = *part++;
    text[used] = '\0';
  }
  void AddChar(char c) {
    char part[2] = {c, '\0'};
    Add(part);
  }
  // Upper-case hexadecimal with at least the given number of digits.
  void AddHex(std::uint64_t value, int digits) {
    char part[17];
    int count = 0;
    do {
      part[count++] = "0123456789ABCDEF"[value & 15];
      value >>= 4;
    } while (value != 0 && count < 16);
    while (count < digits && count < 16) part[count++] = '0';
    while (count > 0) AddChar(part[--count]);
  }
  void AddDecimal(std::uint64_t value, int digits) {
    char part[21];
    int count = 0;
    do {
      part[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0 && count < 20);
    while (count < digits && count < 20) part[count++] = '0';
    while (count > 0) AddChar(part[--count]);
  }
};

// --- state and installation ---

CrashCallback gCallback = nullptr;
bool gFilterInstalled = false;
platform::CrashModule gModules[kCrashModuleCapacity];
int gModuleCount = 0;

// The stack walk's frame, linking one CrashGetNextStackLine call to the next.
struct cStackFrame {
  std::uintptr_t programCounter = 0;
  std::uintptr_t framePointer = 0;
  int depth = 0;
};
cStackFrame gFrame;
// A deep recursion would list every frame; the first ones say what is needed.
constexpr int kMaxStackLines = 200;

struct cExceptionName {
  std::uint32_t code;
  const char* name;
};
const cExceptionName kExceptionNames[] = {
    {0x80000001u, "EXCEPTION_GUARD_PAGE"},
    {0x80000002u, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {0x80000003u, "EXCEPTION_BREAKPOINT"},
    {0x80000004u, "EXCEPTION_SINGLE_STEP"},
    {0xC0000005u, "EXCEPTION_ACCESS_VIOLATION"},
    {0xC0000006u, "EXCEPTION_IN_PAGE_ERROR"},
    {0xC0000008u, "EXCEPTION_INVALID_HANDLE"},
    {0xC000001Du, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {0xC0000025u, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {0xC0000026u, "EXCEPTION_INVALID_DISPOSITION"},
    {0xC000008Cu, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008Du, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {0xC000008Eu, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {0xC000008Fu, "EXCEPTION_FLT_INEXACT_RESULT"},
    {0xC0000090u, "EXCEPTION_FLT_INVALID_OPERATION"},
    {0xC0000091u, "EXCEPTION_FLT_OVERFLOW"},
    {0xC0000092u, "EXCEPTION_FLT_STACK_CHECK"},
    {0xC0000093u, "EXCEPTION_FLT_UNDERFLOW"},
    {0xC0000094u, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {0xC0000095u, "EXCEPTION_INT_OVERFLOW"},
    {0xC0000096u, "EXCEPTION_PRIV_INSTRUCTION"},
    {0xC00000FDu, "EXCEPTION_STACK_OVERFLOW"},
};

// The handler's global object: its destructor, an exit handler, restores what the
// installation replaced.
struct cCrashHandlerGlobal {
  ~cCrashHandlerGlobal() {
    if (gFilterInstalled) platform::SetCrashCallback(nullptr);
    gFilterInstalled = false;
    gCallback = nullptr;
  }
};

void TopLevelFilter(const platform::CrashContext& context) {
  if (context.stackOverflow) {
    static const char kBang[] = "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n";
    platform::CrashDebugOutput(kBang);
    platform::CrashDebugOutput("EXCEPTION_STACK_OVERFLOW occurred\n");
    platform::CrashDebugOutput(kBang);
  }
  CrashCallback callback = gCallback;
  if (callback) callback(context);
}

const platform::CrashModule* ModuleAt(std::uintptr_t address) {
  for (int i = 0; i < gModuleCount; ++i)
    if (address >= gModules[i].base && address < gModules[i].end) return &gModules[i];
  return nullptr;
}

// The program's name: its file name without folder and extension.
void ProgramName(char* out, std::size_t size) {
  const char* base = CrashGetModuleBaseName(platform::CrashProgramPath());
  std::size_t length = std::strlen(base);
  const char* dot = std::strrchr(base, '.');
  if (dot && dot != base) length = static_cast<std::size_t>(dot - base);
  if (length >= size) length = size - 1;
  std::memcpy(out, base, length);
  out[length] = '\0';
}

// What crashes of copies that had not passed the lock leave: the newest few are kept, so
// that a copy that crashes at every start cannot fill the player's folder.
constexpr int kKeptOwnCrashes = 5;
char gProgramName[256];

// Steps over the text and then at least `least` (and at most `most`) digits; null otherwise.
const char* After(const char* name, const char* text, int least = 0, int most = 0) {
  const std::size_t length = std::strlen(text);
  if (std::strncmp(name, text, length) != 0) return nullptr;
  name += length;
  int digits = 0;
  while (*name >= '0' && *name <= '9' && (most == 0 || digits < most)) ++name, ++digits;
  return digits >= least ? name : nullptr;
}

// "<program>_crash_<pid>.txt"
bool IsOwnReportName(const char* name) {
  const char* at = After(name, gProgramName);
  at = at ? After(at, "_crash_", 1) : nullptr;
  return at && std::strcmp(at, ".txt") == 0;
}

// "<program>_crush<date>-<time>_<pid>.dmp"
bool IsOwnDumpName(const char* name) {
  const char* at = After(name, gProgramName);
  at = at ? After(at, "_crush", 8, 8) : nullptr;
  at = at ? After(at, "-", 6, 6) : nullptr;
  at = at ? After(at, "_", 1) : nullptr;
  return at && std::strcmp(at, ".dmp") == 0;
}

// A Windows-style folder as a path of this system.
void SystemFolder(const char* folder, char* out, std::size_t size) {
  std::size_t i = 0;
  for (; folder[i] && i + 1 < size; ++i) out[i] = folder[i] == '\\' ? '/' : folder[i];
  out[i] = '\0';
}

// ", symbol" and the source parts of a fault or stack line; false when the line was cut.
bool AddSymbol(cTextBuilder& line, std::uintptr_t address, bool blankAfterBareName) {
  const char* name = nullptr;
  std::uintptr_t displacement = 0;
  if (!platform::CrashFindSymbol(address, &name, &displacement)) return true;
  // Shown as written in the source; a name the reader does not take stays mangled.
  static char readable[kTextSize];
  if (CrashDemangle(name, readable, sizeof readable)) name = readable;
  line.Add(", ");
  if (std::strlen(name) > (line.used < 718 ? 718 - line.used : 0)) {
    line.Add(name);  // cut at the buffer's end; the line ends here
    return false;
  }
  line.Add(name);
  if (displacement != 0) {
    line.Add("()+");
    line.AddDecimal(displacement, 4);
    line.Add(" byte(s)");
  } else if (blankAfterBareName) {
    line.Add(" ");
  }
  return true;
}

const char* StackLine(const platform::CrashContext& context) {
  const platform::CrashModule* module = ModuleAt(gFrame.programCounter);
  if (!module || gFrame.framePointer == 0) return nullptr;
  cTextBuilder line(gText, kTextSize);
  line.AddHex(context.cs, 4);
  line.Add(":");
  line.AddHex(gFrame.programCounter, 8);
  // The four words above the return address, where a 32-bit caller left the parameters.
  std::uint64_t parameters[4] = {};
  platform::CrashReadMemory(gFrame.framePointer + 16, parameters, sizeof parameters);
  line.Add(" (");
  for (int i = 0; i < 4; ++i) {
    if (i) line.Add(" ");
    line.Add("0x");
    line.AddHex(parameters[i], 8);
  }
  line.Add(") ");
  line.Add(CrashGetModuleBaseName(module->path));
  AddSymbol(line, gFrame.programCounter, false);
  return gText;
}

}  // namespace

// --- installation ---

bool CrashHandlerInstall() {
  static cCrashHandlerGlobal global;
  return CrashSetCallback(&CrashHandlerFilter);
}

bool CrashSetCallback(CrashCallback callback) {
  if (!callback) {
    gCallback = nullptr;
    if (gFilterInstalled) platform::SetCrashCallback(nullptr);
    gFilterInstalled = false;
    return true;
  }
  gCallback = callback;
  if (!gFilterInstalled) gFilterInstalled = platform::SetCrashCallback(&TopLevelFilter);
  return gFilterInstalled;
}

// --- report builders ---

const char* CrashGetModuleBaseName(const char* modulePath) {
  if (!modulePath) return "";
  const char* slash = std::strrchr(modulePath, '/');
  const char* backslash = std::strrchr(modulePath, '\\');
  const char* last = slash > backslash ? slash : backslash;
  return last ? last + 1 : modulePath;
}

bool CrashGetLoadedModules(int capacity, platform::CrashModule* modules, int* count) {
  return platform::CrashListModules(modules, capacity, count);
}

void CrashWriteModuleList(int reportFile) {
  if (!CrashGetLoadedModules(kCrashModuleCapacity, gModules, &gModuleCount)) {
    platform::CrashWriteText(reportFile, "Failed getting loaded modules for this process!\n");
  } else {
    for (int i = 0; i < gModuleCount; ++i) {
      cTextBuilder line(gText, kTextSize);
      line.Add("   0x");
      line.AddHex(gModules[i].base, 8);
      line.Add(" - ");
      line.Add(gModules[i].path);
      line.Add("\n");
      platform::CrashWriteText(reportFile, gText);
    }
  }
  platform::CrashWriteText(reportFile, "\n");
}

const char* CrashGetFaultReason(const platform::CrashContext& context) {
  cTextBuilder line(gText, kTextSize);
  line.Add(CrashGetModuleBaseName(platform::CrashProgramPath()));
  line.Add(" caused an ");
  const char* name = nullptr;
  for (const cExceptionName& entry : kExceptionNames)
    if (entry.code == context.exceptionCode && context.exceptionCode != 0) name = entry.name;
  line.Add(name ? name : context.systemMessage);
  line.Add(" in module ");
  const platform::CrashModule* module = ModuleAt(context.programCounter);
  line.Add(module ? CrashGetModuleBaseName(module->path) : "<UNKNOWN>");
  line.Add(" at ");
  line.AddHex(context.cs, 4);
  line.Add(":");
  line.AddHex(context.programCounter, 8);
  AddSymbol(line, context.programCounter, true);
  return gText;
}

const char* CrashGetRegisters(const platform::CrashContext& context) {
  cTextBuilder block(gText, kTextSize);
  const struct {
    const char* label;
    std::uint64_t value;
    int digits;
  } kRegisters[] = {
      {"EAX=", context.ax, 8},     {"  EBX=", context.bx, 8}, {"  ECX=", context.cx, 8},
      {"  EDX=", context.dx, 8},   {"  ESI=", context.si, 8}, {"\nEDI=", context.di, 8},
      {"  EBP=", context.bp, 8},   {"  ESP=", context.sp, 8}, {"  EIP=", context.ip, 8},
      {"  FLG=", context.flags, 8}, {"\nCS=", context.cs, 4}, {"   DS=", context.ds, 4},
      {"  SS=", context.ss, 4},    {"  ES=", context.es, 4},  {"   FS=", context.fs, 4},
      {"  GS=", context.gs, 4},
  };
  for (const auto& r : kRegisters) {
    block.Add(r.label);
    block.AddHex(r.value, r.digits);
  }
  return gText;
}

const char* CrashGetFirstStackLine(const platform::CrashContext& context) {
  gFrame.programCounter = context.programCounter;
  gFrame.framePointer = static_cast<std::uintptr_t>(context.bp);
  gFrame.depth = 0;
  return StackLine(context);
}

const char* CrashGetNextStackLine(const platform::CrashContext& context) {
  if (++gFrame.depth >= kMaxStackLines || gFrame.framePointer == 0) return nullptr;
  std::uint64_t link[2] = {};  // the caller's frame pointer and the return address
  if (!platform::CrashReadMemory(gFrame.framePointer, link, sizeof link)) return nullptr;
  // Frames lie ever higher on the stack; anything else is not a frame chain.
  if (link[0] <= gFrame.framePointer) return nullptr;
  gFrame.framePointer = static_cast<std::uintptr_t>(link[0]);
  gFrame.programCounter = static_cast<std::uintptr_t>(link[1]);
  return StackLine(context);
}

// --- the filter ---

int CrashHandlerFilter(const platform::CrashContext& context) {
  platform::CrashTime started = platform::CrashLocalTime();
  static char folder[4096];
  SystemFolder(GetLogFolderText(), folder, sizeof folder);
  // Before the settings named their folder the log's entries wait in memory: the player's
  // folder is made for them, and they go there beside the report.
  static LogPart waiting[kLogWaitingParts];
  const int waitingParts = GetWaitingLogParts(waiting);
  // A copy that had not passed the single-instance lock may crash beside the one that runs
  // there: it leaves that copy's log and report as they are, and reports under names of its
  // own, with its entries so far in the report.
  const bool ownNames = waitingParts >= 0 && !IsLogFolderClaimed();
  if (waitingParts >= 0 && folder[0]) platform::CrashCreateFolders(folder);
  bool inLogFolder = folder[0] && platform::CrashSetCurrentFolder(folder);
  if (inLogFolder && waitingParts >= 0 && !ownNames) {
    const int log = platform::CrashCreateFile("log.txt");
    for (int i = 0; i < waitingParts; ++i) platform::CrashWrite(log, waiting[i].data, waiting[i].size);
    platform::CrashCloseFile(log);
  }

  static char name[256];
  ProgramName(name, sizeof name);
  static char ownSuffix[24];
  cTextBuilder suffix(ownSuffix, sizeof ownSuffix);
  if (ownNames) {
    suffix.Add("_");
    suffix.AddDecimal(static_cast<std::uint64_t>(platform::CrashProcessId()), 1);
  }
  static char path[512];
  cTextBuilder reportName(path, sizeof path);
  reportName.Add(name);
  reportName.Add("_crash");
  reportName.Add(ownSuffix);
  reportName.Add(".txt");
  int report = inLogFolder ? platform::CrashCreateFile(path) : -1;

  gModuleCount = 0;
  if (report >= 0) {
    cTextBuilder date(gText, kTextSize);
    date.Add("Date: ");
    date.AddDecimal(started.month, 2);
    date.Add("-");
    date.AddDecimal(started.day, 2);
    date.Add("-");
    date.AddDecimal(started.year % 100, 2);
    date.Add(" ");
    date.AddDecimal(started.hour, 2);
    date.Add(":");
    date.AddDecimal(started.minute, 2);
    date.Add(":");
    date.AddDecimal(started.second, 2);
    date.Add("\n\n");
    platform::CrashWriteText(report, gText);
    CrashWriteModuleList(report);
  } else {
    CrashGetLoadedModules(kCrashModuleCapacity, gModules, &gModuleCount);
  }

  platform::CrashTime now = platform::CrashLocalTime();
  static char dumpName[512];
  cTextBuilder dump(dumpName, sizeof dumpName);
  dump.Add(name);
  dump.Add("_crush");
  dump.AddDecimal(now.year, 4);
  dump.AddDecimal(now.month, 2);
  dump.AddDecimal(now.day, 2);
  dump.Add("-");
  dump.AddDecimal(now.hour, 2);
  dump.AddDecimal(now.minute, 2);
  dump.AddDecimal(now.second, 2);
  dump.Add(ownSuffix);
  dump.Add(".dmp");
  int dumpFile = inLogFolder ? platform::CrashCreateFile(dumpName) : -1;
  if (dumpFile < 0) {
    static char root[4096];
    SystemFolder(GetAppDataPath().c_str(), root, sizeof root);
    static char fallback[4096 + 512];
    cTextBuilder inRoot(fallback, sizeof fallback);
    inRoot.Add(root);
    if (inRoot.used == 0 || fallback[inRoot.used - 1] != '/') inRoot.Add("/");
    inRoot.Add(dumpName);
    dumpFile = platform::CrashCreateFile(fallback);
  }
  platform::CrashWriteDump(dumpFile, context);
  // The dump stays open until the process ends.

  auto print = [report](const char* text) { platform::CrashWriteText(report, text ? text : "(null)"); };
  if (report >= 0) {
    print(CrashGetFaultReason(context));
    print("\n");
    print("\n");
    print(CrashGetRegisters(context));
    print("\n");
    print("\nStack trace (DBGHELP.dll):\n");
  }
  const char* line = CrashGetFirstStackLine(context);
  if (report >= 0) {
    print(line);
    print("\n");
  }
  while (line) {
    line = CrashGetNextStackLine(context);
    if (line && report >= 0) {
      print(line);
      print("\n");
    }
  }
  if (ownNames && report >= 0) {
    print("\nLog so far:\n");
    for (int i = 0; i < waitingParts; ++i) platform::CrashWrite(report, waiting[i].data, waiting[i].size);
  }
  platform::CrashCloseFile(report);
  if (ownNames && inLogFolder) {
    std::memcpy(gProgramName, name, sizeof gProgramName);
    // What this crash just wrote stays, however the older ones are dated.
    platform::CrashRemoveAllButNewest(&IsOwnReportName, kKeptOwnCrashes, path);
    platform::CrashRemoveAllButNewest(&IsOwnDumpName, kKeptOwnCrashes, dumpName);
  }

  // The companion program of the installed product, only from the program's own folder.
  static char companion[4096 + 16];
  cTextBuilder program(companion, sizeof companion);
  const char* full = platform::CrashProgramPath();
  const char* base = CrashGetModuleBaseName(full);
  for (const char* p = full; p < base && program.used + 1 < sizeof companion; ++p) program.AddChar(*p);
  program.Add("bin/mb.dll");
  platform::CrashStartProgram(companion);
  return 1;
}
