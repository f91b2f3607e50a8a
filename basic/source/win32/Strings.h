// Small string helpers shared by the whole engine: number formatting in the "C"
// locale, UTF-8 / UTF-16 conversion, trimming, lookups, the command-line splitter.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Formats into a caller buffer of 256 bytes, never past it.
void FormatString(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));

std::string IntToString(std::int32_t value);
std::string Int64ToString(std::int64_t value);
std::string UInt64ToString(std::uint64_t value);
std::string FloatToString(float value);
std::string DoubleToString(double value);

// True exactly for "1" and "true".
bool IsTrueString(const std::string& text);
std::string ToLower(const std::string& text);
std::string ConcatString(const char* head, const std::string& tail);
// Removes bytes 0 to 32 from both ends; bytes of 128 and above stay.
void TrimString(std::string& text);
// The text without units 0 to 32 at either end.
std::u16string TrimmedWideString(const std::u16string& text);

// One code unit per character of the Basic Multilingual Plane.
void WideToUtf8(const std::u16string& wide, std::string& out);
std::string WideToUtf8String(const std::u16string& wide);
// Decodes one sequence; 0 for a byte that cannot lead one (the unit is then 0xFFFD).
int DecodeUtf8Char(const char* bytes, char16_t* unit);
void Utf8ToWide(const std::string& text, std::u16string& out);
std::u16string Utf8ToWideString(const std::string& text);

int FindWideString(const std::vector<std::u16string>& strings, const std::u16string& text);
// The position of the first element equal to the text, or -1.
int FindStringIndex(const std::vector<std::string>& strings, const std::string& text);

template <typename Value>
bool NestedStringMapHas(const std::map<std::string, std::map<std::string, Value>>& map,
                        const std::string& first, const std::string& second) {
  auto outer = map.find(first);
  return outer != map.end() && outer->second.count(second) != 0;
}

// The engine's pseudo-random generator: one 32-bit state per thread (1 until seeded),
// state = state * 214013 + 2531011, result (state >> 16) & 0x7FFF.
constexpr int kRandMax = 32767;
int Rand();
void SRand(std::uint32_t seed);
// A draw / 32767: 0 to 1 inclusive.
float RandomUnit();
float RandomRange(float low, float high);

// Appends the tokens of a command line split at blanks and tabs.
void SplitCommandLine(std::vector<std::string>& tokens, const char* commandLine);
