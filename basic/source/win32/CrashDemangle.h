// Readable function names for the crash report: the qualified name of a mangled C++
// symbol ("cParticleEmitter::Update", "std::vector<int, std::allocator<int> >::push_back"),
// without its parameter list, which the report's "()" stands for. Runs inside the crash
// handler, so it works on the caller's fixed buffer only: no allocation, no locks, no C
// library formatting. Used by the crash handler's report builders.
#pragma once

#include <cstddef>

// Writes the readable name of `mangled` into out (always terminated when size > 0); false
// when the symbol is not mangled, uses a form this reader does not take, or does not fit,
// and the caller then shows it as it is.
bool CrashDemangle(const char* mangled, char* out, std::size_t size);
