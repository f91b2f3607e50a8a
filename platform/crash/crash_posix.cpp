// Crash signals on POSIX. Everything the signal handler reaches uses only system calls
// that are safe in a signal handler, on fixed buffers; whatever needs more (the program's
// symbols, the time zone, the program path) is prepared when the handler is installed.
// Sections: state, installation, the signal handler, helpers for the callback.
#include "platform/crash/crash.h"
#include "platform/sys/sys.h"

#include <elf.h>
#include <errno.h>
#include <fcntl.h>
#include <link.h>
#include <pthread.h>
#include <signal.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

extern char** environ;

namespace platform {
namespace {

// --- state ---

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGABRT};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
constexpr std::size_t kAltStackSize = 256 * 1024;
constexpr std::size_t kMaxDumpStack = 256 * 1024;

std::atomic<CrashCallback> gCallback{nullptr};
std::atomic<CrashDiversion> gDiversion{nullptr};
struct sigaction gPrevious[kSignalCount];
bool gInstalled = false;
// The thread reporting a crash (its kernel thread id, 0 while none) and its signal.
std::atomic<long> gReportingThread{0};
volatile sig_atomic_t gCrashSignal = 0;
char gProgramPath[4096];
long gZoneOffset = 0;  // seconds east of UTC at installation

struct Symbol {
  std::uintptr_t address;
  std::uintptr_t size;
  const char* name;
};
Symbol* gSymbols = nullptr;
std::size_t gSymbolCount = 0;

// The thread's stack, for telling a stack overflow from another fault. Plain data, so
// the handler may read it without running any initialiser.
struct StackBounds {
  std::uintptr_t low;
  std::uintptr_t high;
};
thread_local StackBounds tStack = {0, 0};

// Frees the thread's alternate stack when the thread ends.
struct AltStack {
  void* memory = nullptr;
  ~AltStack() {
    if (!memory) return;
    stack_t off = {};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    munmap(memory, kAltStackSize);
  }
};
thread_local AltStack tAltStack;

// --- installation ---

void ReadStackBounds() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
  void* address = nullptr;
  size_t size = 0;
  if (pthread_attr_getstack(&attributes, &address, &size) == 0) {
    tStack.low = reinterpret_cast<std::uintptr_t>(address);
    tStack.high = tStack.low + size;
  }
  pthread_attr_destroy(&attributes);
}

int FindProgramBias(dl_phdr_info* info, size_t, void* data) {
  *static_cast<std::uintptr_t*>(data) = info->dlpi_addr;
  return 1;  // the first entry is the program itself
}

// Reads exactly the bytes [offset, offset + size) of the file; false when it is shorter.
bool ReadAt(int file, std::uint64_t offset, void* out, std::size_t size) {
  auto* bytes = static_cast<unsigned char*>(out);
  while (size > 0) {
    ssize_t got = pread(file, bytes, size, static_cast<off_t>(offset));
    if (got <= 0) return false;
    bytes += got;
    offset += static_cast<std::uint64_t>(got);
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

// Reads the function symbols of the program file's symbol table. Only the headers, the
// table and its names are read: the whole file of a sanitized build is tens of megabytes,
// and this runs before the program entry, also for a second start that ends at once.
void LoadSymbols() {
  if (gSymbols) return;
  int file = open(gProgramPath, O_RDONLY | O_CLOEXEC);
  if (file < 0) return;
  struct FileCloser {
    int fd;
    ~FileCloser() { close(fd); }
  } closer{file};
  const off_t end = lseek(file, 0, SEEK_END);
  if (end < 0) return;
  const std::uint64_t fileSize = static_cast<std::uint64_t>(end);
  Elf64_Ehdr header;
  if (!ReadAt(file, 0, &header, sizeof header) || memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
      header.e_ident[EI_CLASS] != ELFCLASS64)
    return;
  if (header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shoff > fileSize ||
      header.e_shnum > (fileSize - header.e_shoff) / sizeof(Elf64_Shdr))
    return;
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  if (header.e_shnum && !ReadAt(file, header.e_shoff, sections.data(), header.e_shnum * sizeof(Elf64_Shdr))) return;
  std::uintptr_t bias = 0;
  dl_iterate_phdr(&FindProgramBias, &bias);
  for (const Elf64_Shdr& section : sections) {
    if (section.sh_type != SHT_SYMTAB || section.sh_link >= sections.size()) continue;
    const Elf64_Shdr& names = sections[section.sh_link];
    if (section.sh_offset > fileSize || section.sh_size > fileSize - section.sh_offset ||
        names.sh_offset > fileSize || names.sh_size > fileSize - names.sh_offset || names.sh_size == 0)
      continue;
    std::vector<Elf64_Sym> table(section.sh_size / sizeof(Elf64_Sym));
    if (!ReadAt(file, section.sh_offset, table.data(), table.size() * sizeof(Elf64_Sym))) continue;
    // One block holds the names, which outlive the reading.
    char* text = new char[names.sh_size + 1];
    if (!ReadAt(file, names.sh_offset, text, names.sh_size)) {
      delete[] text;
      continue;
    }
    text[names.sh_size] = '\0';
    std::vector<Symbol> found;
    for (const Elf64_Sym& symbol : table) {
      if (ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || symbol.st_value == 0 || symbol.st_name >= names.sh_size)
        continue;
      found.push_back({static_cast<std::uintptr_t>(symbol.st_value) + bias, symbol.st_size, text + symbol.st_name});
    }
    std::sort(found.begin(), found.end(), [](const Symbol& a, const Symbol& b) { return a.address < b.address; });
    gSymbols = new Symbol[found.size() ? found.size() : 1];
    std::copy(found.begin(), found.end(), gSymbols);
    gSymbolCount = found.size();
    return;
  }
}

void PrepareProcess() {
  ssize_t length = readlink("/proc/self/exe", gProgramPath, sizeof gProgramPath - 1);
  gProgramPath[length > 0 ? length : 0] = '\0';
  tzset();
  time_t now = time(nullptr);
  struct tm local;
  if (localtime_r(&now, &local)) gZoneOffset = local.tm_gmtoff;
  LoadSymbols();
}

// --- the signal handler ---

std::uint32_t ExceptionCodeFor(int signal, int code, bool overflow) {
  switch (signal) {
    case SIGSEGV: return overflow ? kExceptionStackOverflow : kExceptionAccessViolation;
    case SIGBUS: return code == BUS_ADRALN ? 0x80000002u : kExceptionAccessViolation;
    case SIGILL: return (code == ILL_PRVOPC || code == ILL_PRVREG) ? 0xC0000096u : 0xC000001Du;
    case SIGTRAP: return code == TRAP_TRACE ? 0x80000004u : 0x80000003u;
    case SIGFPE:
      switch (code) {
        case FPE_INTDIV: return 0xC0000094u;
        case FPE_INTOVF: return 0xC0000095u;
        case FPE_FLTDIV: return 0xC000008Eu;
        case FPE_FLTOVF: return 0xC0000091u;
        case FPE_FLTUND: return 0xC0000093u;
        case FPE_FLTRES: return 0xC000008Fu;
        case FPE_FLTINV: return 0xC0000090u;
        case FPE_FLTSUB: return 0xC000008Cu;
        default: return 0;
      }
    default: return 0;
  }
}

void FillRegisters(CrashContext* context, const ucontext_t* uc) {
#if defined(__x86_64__)
  const greg_t* r = uc->uc_mcontext.gregs;
  context->ax = r[REG_RAX];
  context->bx = r[REG_RBX];
  context->cx = r[REG_RCX];
  context->dx = r[REG_RDX];
  context->si = r[REG_RSI];
  context->di = r[REG_RDI];
  context->bp = r[REG_RBP];
  context->sp = r[REG_RSP];
  context->ip = r[REG_RIP];
  context->flags = r[REG_EFL];
  std::uint64_t segments = static_cast<std::uint64_t>(r[REG_CSGSFS]);
  context->cs = static_cast<std::uint16_t>(segments);
  context->gs = static_cast<std::uint16_t>(segments >> 16);
  context->fs = static_cast<std::uint16_t>(segments >> 32);
#else
  (void)context;
  (void)uc;
#endif
}

// Ends the process with the signal's default action, so its status is the system's.
[[noreturn]] void EndWithSignal(int signal) { EndBySignal(signal); }

void OnCrashSignal(int signal, siginfo_t* info, void* systemContext) {
  if (CrashDiversion diversion = gDiversion.load()) diversion(signal);
  // One crash is reported at a time: a second crashing thread waits for the end, while a
  // fault inside the report, on the reporting thread, ends the process at once with the
  // crash's signal (what was written stays written; waiting would hang the process).
  const long self = syscall(SYS_gettid);
  long reporting = 0;
  if (!gReportingThread.compare_exchange_strong(reporting, self)) {
    if (reporting == self) EndWithSignal(gCrashSignal);
    for (;;) pause();
  }
  gCrashSignal = signal;
  CrashContext context;
  context.signal = signal;
  context.signalCode = info ? info->si_code : 0;
  context.dataAddress = info ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0;
  context.systemContext = systemContext;
  FillRegisters(&context, static_cast<const ucontext_t*>(systemContext));
  context.programCounter = static_cast<std::uintptr_t>(context.ip);
  if (signal == SIGSEGV) {
    // A fault just below the stack pointer, or in the guard area under the thread's
    // stack, is the stack running out.
    std::uintptr_t address = context.dataAddress;
    std::uintptr_t sp = static_cast<std::uintptr_t>(context.sp);
    bool nearPointer = address + 65536 >= sp && address <= sp + 65536;
    bool inGuard = tStack.low != 0 && address < tStack.low + 4096 && address + (1u << 20) >= tStack.low;
    context.stackOverflow = nearPointer || inGuard;
  }
  context.exceptionCode = ExceptionCodeFor(signal, context.signalCode, context.stackOverflow);
  const char* text = sigdescr_np(signal);
  context.systemMessage = text ? text : "Unknown signal";

  CrashCallback callback = gCallback.load();
  if (callback) callback(context);
  EndWithSignal(signal);
}

}  // namespace

namespace {

void CatchCrashSignals() {
  if (gInstalled) return;
  struct sigaction action = {};
  action.sa_sigaction = &OnCrashSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  // No other signal's handler (a termination request, a bound) may cut the report; they
  // stay pending on this thread, which ends by the crash's signal. A fault inside the report
  // must still reach the handler.
  sigfillset(&action.sa_mask);
  for (int signal : kSignals) sigdelset(&action.sa_mask, signal);
  for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &action, &gPrevious[i]);
  gInstalled = true;
}

// Puts back the actions that were there before, once nothing here needs the signals.
void ReleaseCrashSignals() {
  if (!gInstalled || gCallback.load() || gDiversion.load()) return;
  for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &gPrevious[i], nullptr);
  gInstalled = false;
}

}  // namespace

bool SetCrashCallback(CrashCallback callback) {
  if (!callback) {
    gCallback = nullptr;
    ReleaseCrashSignals();
    return true;
  }
  if (!gProgramPath[0]) PrepareProcess();
  PrepareThreadCrashStack();
  gCallback = callback;
  CatchCrashSignals();
  return true;
}

bool CrashReportUnderWay() { return gReportingThread.load() != 0; }

void SetCrashDiversion(CrashDiversion diversion) {
  gDiversion = diversion;
  if (!diversion) {
    ReleaseCrashSignals();
    return;
  }
  PrepareThreadCrashStack();
  CatchCrashSignals();
}

void PrepareThreadCrashStack() {
  if (tStack.high == 0) ReadStackBounds();
  if (tAltStack.memory) return;
  void* memory = mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return;
  stack_t stack = {};
  stack.ss_sp = memory;
  stack.ss_size = kAltStackSize;
  if (sigaltstack(&stack, nullptr) != 0) {
    munmap(memory, kAltStackSize);
    return;
  }
  tAltStack.memory = memory;
}

// --- helpers for the callback ---

int CrashCreateFile(const char* path) {
  // A FIFO in its place would hold a crashed process in the open for ever; only a regular
  // file is taken.
  return platform::OpenRegularFile(path, O_WRONLY | O_CREAT | O_TRUNC, 0644, nullptr);
}

void CrashWrite(int file, const char* text, std::size_t size) {
  while (file >= 0 && size > 0) {
    ssize_t written = write(file, text, size);
    if (written <= 0) return;
    text += written;
    size -= static_cast<std::size_t>(written);
  }
}

void CrashWriteText(int file, const char* text) { CrashWrite(file, text, strlen(text)); }

void CrashCloseFile(int file) {
  if (file >= 0) close(file);
}

bool CrashSetCurrentFolder(const char* path) { return chdir(path) == 0; }

namespace {
// The folder's names, read by the system call itself: opendir would allocate.
template <typename Visit>
void ForEachName(int folder, Visit visit) {
  static char buffer[16384];
  lseek(folder, 0, SEEK_SET);
  for (;;) {
    const long got = syscall(SYS_getdents64, folder, buffer, sizeof buffer);
    if (got <= 0) return;
    for (long at = 0; at < got;) {
      struct Entry {
        std::uint64_t inode;
        std::int64_t offset;
        unsigned short length;
        unsigned char type;
        char name[1];
      };
      const Entry* entry = reinterpret_cast<const Entry*>(buffer + at);
      visit(entry->name);
      at += entry->length;
    }
  }
}

bool IsNewer(const timespec& a, const timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}
}  // namespace

void CrashRemoveAllButNewest(bool (*takes)(const char* name), int keep, const char* spared) {
  constexpr int kMostKept = 16;
  keep = std::max(0, std::min(keep, kMostKept));
  const int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  struct Kept {
    std::uint64_t inode;
    timespec changed;
  };
  static Kept kept[kMostKept];
  int count = 0;
  auto regular = [folder, takes](const char* name, struct stat* info) {
    return takes(name) && fstatat(folder, name, info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info->st_mode);
  };
  auto isSpared = [spared](const char* name) { return spared && strcmp(name, spared) == 0; };
  // The spared file takes one of the places; the others go to the newest of the rest.
  struct stat sparedInfo;
  if (keep > 0 && spared && regular(spared, &sparedInfo)) --keep;
  // The newest, newest first.
  ForEachName(folder, [&](const char* name) {
    struct stat info;
    if (isSpared(name) || !regular(name, &info)) return;
    int at = count;
    while (at > 0 && IsNewer(info.st_mtim, kept[at - 1].changed)) --at;
    if (at >= keep) return;
    for (int i = std::min(count, keep - 1); i > at; --i) kept[i] = kept[i - 1];
    kept[at] = {static_cast<std::uint64_t>(info.st_ino), info.st_mtim};
    count = std::min(count + 1, keep);
  });
  ForEachName(folder, [&](const char* name) {
    struct stat info;
    if (isSpared(name) || !regular(name, &info)) return;
    for (int i = 0; i < count; ++i)
      if (kept[i].inode == static_cast<std::uint64_t>(info.st_ino)) return;
    unlinkat(folder, name, 0);
  });
  close(folder);
}

bool CrashCreateFolders(const char* path) {
  static char level[4096];
  std::size_t length = strlen(path);
  if (length == 0 || length >= sizeof level) return false;
  memcpy(level, path, length + 1);
  // Each level in turn, the path cut at its separator; the whole path last.
  for (std::size_t at = 1; at <= length; ++at) {
    if (level[at] != '/' && level[at] != '\0') continue;
    const char kept = level[at];
    level[at] = '\0';
    const bool made = mkdir(level, 0700) == 0 || errno == EEXIST;
    level[at] = kept;
    if (!made) return false;
  }
  struct stat info;
  return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

const char* CrashProgramPath() { return gProgramPath; }

CrashTime CrashLocalTime() {
  timespec now = {};
  clock_gettime(CLOCK_REALTIME, &now);
  long long seconds = static_cast<long long>(now.tv_sec) + gZoneOffset;
  long long days = seconds / 86400;
  long long rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // Civil date from days since 1970-01-01 (proleptic Gregorian calendar).
  days += 719468;
  long long era = (days >= 0 ? days : days - 146096) / 146097;
  long long dayOfEra = days - era * 146097;
  long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  long long monthIndex = (5 * dayOfYear + 2) / 153;
  CrashTime time;
  time.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  time.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  time.year = static_cast<int>(yearOfEra + era * 400 + (time.month <= 2 ? 1 : 0));
  time.hour = static_cast<int>(rest / 3600);
  time.minute = static_cast<int>(rest / 60 % 60);
  time.second = static_cast<int>(rest % 60);
  return time;
}

bool CrashReadMemory(std::uintptr_t address, void* destination, std::size_t size) {
  iovec local = {destination, size};
  iovec remote = {reinterpret_cast<void*>(address), size};
  return syscall(SYS_process_vm_readv, getpid(), &local, 1UL, &remote, 1UL, 0UL) == static_cast<long>(size);
}

namespace {
std::uintptr_t ParseHex(const char*& p, const char* end) {
  std::uintptr_t value = 0;
  for (; p < end; ++p) {
    char c = *p;
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) break;
    value = value * 16 + static_cast<std::uintptr_t>(digit);
  }
  return value;
}

// Adds one line of the mappings to the module list.
bool TakeMapLine(const char* line, const char* end, CrashModule* modules, int capacity, int* count) {
  const char* p = line;
  std::uintptr_t start = ParseHex(p, end);
  if (p < end && *p == '-') ++p;
  std::uintptr_t stop = ParseHex(p, end);
  // The path follows five fields: range, permissions, offset, device, inode.
  for (int field = 0; field < 5 && p < end; ++field) {
    while (p < end && *p != ' ') ++p;
    while (p < end && *p == ' ') ++p;
  }
  if (p >= end || *p != '/') return true;
  std::size_t length = static_cast<std::size_t>(end - p);
  if (length >= sizeof modules[0].path) length = sizeof modules[0].path - 1;
  if (*count > 0) {
    CrashModule& last = modules[*count - 1];
    if (strncmp(last.path, p, length) == 0 && last.path[length] == '\0') {
      if (stop > last.end) last.end = stop;
      return true;
    }
  }
  if (*count >= capacity) return false;
  CrashModule& module = modules[(*count)++];
  module.base = start;
  module.end = stop;
  memcpy(module.path, p, length);
  module.path[length] = '\0';
  return true;
}
}  // namespace

bool CrashListModules(CrashModule* modules, int capacity, int* count) {
  *count = 0;
  int file = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  char buffer[8192];
  std::size_t held = 0;
  bool fits = true;
  for (;;) {
    ssize_t got = read(file, buffer + held, sizeof buffer - held);
    if (got <= 0) break;
    held += static_cast<std::size_t>(got);
    std::size_t start = 0;
    for (std::size_t i = 0; i < held; ++i) {
      if (buffer[i] != '\n') continue;
      if (fits) fits = TakeMapLine(buffer + start, buffer + i, modules, capacity, count);
      start = i + 1;
    }
    if (start == 0 && held == sizeof buffer) start = held;  // a line longer than the buffer
    memmove(buffer, buffer + start, held - start);
    held -= start;
  }
  close(file);
  return fits;
}

bool CrashFindSymbol(std::uintptr_t address, const char** name, std::uintptr_t* displacement) {
  std::size_t low = 0, high = gSymbolCount;
  while (low < high) {  // the last symbol that starts at or before the address
    std::size_t middle = (low + high) / 2;
    if (gSymbols[middle].address <= address) low = middle + 1;
    else high = middle;
  }
  if (low == 0) return false;
  const Symbol& symbol = gSymbols[low - 1];
  if (address >= symbol.address + (symbol.size ? symbol.size : 1)) return false;
  *name = symbol.name;
  *displacement = address - symbol.address;
  return true;
}

void CrashWriteDump(int file, const CrashContext& context) {
  if (file < 0) return;
  static CrashModule modules[256];
  int moduleCount = 0;
  CrashListModules(modules, 256, &moduleCount);
  // The stack from the pointer up, as far as it can be read, in whole pages; a pointer
  // that ran into the guard page starts at the next page.
  static char page[4096];
  std::uintptr_t sp = static_cast<std::uintptr_t>(context.sp) & ~static_cast<std::uintptr_t>(sizeof page - 1);
  if (!CrashReadMemory(sp, page, sizeof page)) sp += sizeof page;
  std::uint64_t stackBytes = 0;
  while (stackBytes < kMaxDumpStack && CrashReadMemory(sp + stackBytes, page, sizeof page)) stackBytes += sizeof page;
  CrashWrite(file, kCrashDumpMagic, sizeof kCrashDumpMagic);
  std::uint32_t small[4] = {static_cast<std::uint32_t>(context.signal), static_cast<std::uint32_t>(context.signalCode),
                            context.exceptionCode, static_cast<std::uint32_t>(moduleCount)};
  CrashWrite(file, reinterpret_cast<const char*>(small), sizeof small);
  std::uint64_t large[4] = {context.programCounter, context.dataAddress, sp, stackBytes};
  CrashWrite(file, reinterpret_cast<const char*>(large), sizeof large);
  std::uint64_t registers[23] = {};
#if defined(__x86_64__)
  if (context.systemContext) {
    const greg_t* r = static_cast<const ucontext_t*>(context.systemContext)->uc_mcontext.gregs;
    for (int i = 0; i < 23 && i < NGREG; ++i) registers[i] = static_cast<std::uint64_t>(r[i]);
  }
#endif
  CrashWrite(file, reinterpret_cast<const char*>(registers), sizeof registers);
  for (int i = 0; i < moduleCount; ++i) {
    std::uint64_t range[2] = {modules[i].base, modules[i].end};
    CrashWrite(file, reinterpret_cast<const char*>(range), sizeof range);
    CrashWrite(file, modules[i].path, sizeof modules[i].path);
  }
  for (std::uint64_t done = 0; done < stackBytes; done += sizeof page) {
    if (!CrashReadMemory(sp + done, page, sizeof page)) memset(page, 0, sizeof page);
    CrashWrite(file, page, sizeof page);
  }
}

void CrashStartProgram(const char* absolutePath) {
  if (!absolutePath || absolutePath[0] != '/' || access(absolutePath, X_OK) != 0) return;
  // A plain system call: the library's fork runs handlers that are not safe here.
  long child = syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0);
  if (child != 0) return;
  char* arguments[] = {const_cast<char*>(absolutePath), nullptr};
  // The blocked set and the ignored signals survive exec, and this is the faulting thread
  // inside its handler (a thread of SDL's blocks most signals; the program ignores
  // SIGPIPE): the companion begins with none of either. Plain system calls, which also
  // reach the two signals the C library keeps for itself.
  struct {
    void (*handler)(int);
    unsigned long flags;
    void (*restorer)();
    std::uint64_t mask;
  } usual = {SIG_DFL, 0, nullptr, 0};
  for (int signal = 1; signal <= 64; ++signal) syscall(SYS_rt_sigaction, signal, &usual, nullptr, sizeof usual.mask);
  const std::uint64_t none = 0;
  syscall(SYS_rt_sigprocmask, SIG_SETMASK, &none, nullptr, sizeof none);
  execve(absolutePath, arguments, environ);
  _exit(127);
}

// A crashed process must end even when the reader of standard error stalls.
void CrashDebugOutput(const char* text) { WriteErrorStreamWithoutWaiting(text, strlen(text)); }

int CrashProcessId() { return static_cast<int>(getpid()); }

}  // namespace platform
