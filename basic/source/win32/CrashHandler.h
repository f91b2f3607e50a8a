// The crash handler: when a thread faults, writes "<program>_crash.txt" and a dump next to
// the log, starts the crash companion program and lets the process end with the system's
// status. Installed during static initialisation; everything below the callback runs inside
// a signal handler, so it formats into fixed buffers and calls only the platform's safe helpers.
#pragma once

#include <cstdint>

#include "platform/crash/crash.h"

// The crash callback: runs on the crashing thread; its result is the filter's result.
using CrashCallback = int (*)(const platform::CrashContext& context);

// Installs CrashHandlerFilter as the callback; true.
bool CrashHandlerInstall();
// A callback installs the handler's filter (once); null restores what was there before.
bool CrashSetCallback(CrashCallback callback);
// Writes the report and the dump, starts the companion; 1.
int CrashHandlerFilter(const platform::CrashContext& context);

// Report builders: each returns the one shared text buffer (the next call overwrites it),
// or null. Null from a stack function ends the trace.
const char* CrashGetFaultReason(const platform::CrashContext& context);
const char* CrashGetRegisters(const platform::CrashContext& context);
const char* CrashGetFirstStackLine(const platform::CrashContext& context);
const char* CrashGetNextStackLine(const platform::CrashContext& context);
void CrashWriteModuleList(int reportFile);
// The file name of a module path without its folder.
const char* CrashGetModuleBaseName(const char* modulePath);
// False when the process has more modules than the capacity.
bool CrashGetLoadedModules(int capacity, platform::CrashModule* modules, int* count);

// The most modules the report lists.
constexpr int kCrashModuleCapacity = 250;
