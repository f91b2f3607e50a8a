/*
 * Turns numbers into text, converts between UTF-8 and UTF-16, trims and looks up strings, draws
 * pseudo-random numbers and splits a command line. The number functions share one bounded
 * formatter, and the string-returning converters wrap those that fill a caller's string. The
 * generator's per-thread state is the only data kept between calls, so the order of draws on a
 * thread decides their values.
 */
#include "basic/source/win32/Strings.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// snprintf formats numbers in the "C" locale here: the engine never calls setlocale.
void FormatString(char* buffer, const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The size is assumed, not passed: each caller's array must hold 256 bytes. Longer text is cut
  // to 255 characters and a terminating zero.
  vsnprintf(buffer, 256, format, args);
  va_end(args);
}

std::string IntToString(std::int32_t value) {
  char buffer[256];
  FormatString(buffer, "%i", value);
  return buffer;
}

std::string Int64ToString(std::int64_t value) {
  char buffer[256];
  // The cast makes the argument match the format whatever type std::int64_t stands for on the
  // platform.
  FormatString(buffer, "%lli", static_cast<long long>(value));
  return buffer;
}

std::string UInt64ToString(std::uint64_t value) {
  char buffer[256];
  FormatString(buffer, "%llu", static_cast<unsigned long long>(value));
  return buffer;
}

std::string FloatToString(float value) { return DoubleToString(value); }

std::string DoubleToString(double value) {
  char buffer[256];
  // Six digits follow the point: 0.5 gives "0.500000" and 0.0000001 gives "0.000000".
  FormatString(buffer, "%f", value);
  return buffer;
}

bool IsTrueString(const std::string& text) { return text == "1" || text == "true"; }

std::string ToLower(const std::string& text) {
  std::string result = text;
  // The "C" locale's tolower: only A-Z change.
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

std::string ConcatString(const char* head, const std::string& tail) {
  return std::string(head ? head : "") + tail;
}

void TrimString(std::string& text) {
  // Without the cast, bytes from 128 up would be negative where char is signed and would count as
  // blanks, eating UTF-8 letters at the ends.
  auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  size_t begin = 0;
  while (begin < text.size() && isBlank(text[begin])) ++begin;
  size_t end = text.size();
  while (end > begin && isBlank(text[end - 1])) --end;
  text = text.substr(begin, end - begin);
}

std::u16string TrimmedWideString(const std::u16string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && text[begin] <= u' ') ++begin;
  while (end > begin && text[end - 1] <= u' ') --end;
  return text.substr(begin, end - begin);
}

void WideToUtf8(const std::u16string& wide, std::string& out) {
  out.clear();
  // Each unit is encoded alone: 0x20AC becomes E2 82 AC. The halves of a surrogate pair become
  // three bytes each, which DecodeUtf8Char turns back into the same units.
  for (char16_t u : wide) {
    if (u < 0x80) {
      out += static_cast<char>(u);
    } else if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
      out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
}

std::string WideToUtf8String(const std::u16string& wide) {
  std::string out;
  WideToUtf8(wide, out);
  return out;
}

// May read three bytes from the pointer, depending on the lead, so the caller must have that many
// readable.
int DecodeUtf8Char(const char* bytes, char16_t* unit) {
  auto byte = [&](int i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
  unsigned lead = byte(0);
  if (lead < 0x80) {
    *unit = static_cast<char16_t>(lead);
    return 1;
  }
  if ((lead & 0xE0) == 0xC0) {
    *unit = static_cast<char16_t>(((lead & 0x1F) << 6) | (byte(1) & 0x3F));
    return 2;
  }
  if (lead >= 0xE0) {
    *unit = static_cast<char16_t>(((lead & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F));
    return 3;
  }
  *unit = 0xFFFD;
  // Only leads 0x80 to 0xBF, the continuation bytes, get here.
  return 0;
}

void Utf8ToWide(const std::string& text, std::u16string& out) {
  out.clear();
  // Up to the terminating zero, as the text would be read from a C string.
  const char* p = text.c_str();
  const char* end = p + std::strlen(p);
  while (p < end) {
    // A sequence cut short by the end is decoded with zero continuation bytes.
    char padded[3] = {0, 0, 0};
    // Copying keeps the decoder from reading beyond the text when a lead byte is among its last
    // ones.
    for (int i = 0; i < 3 && p + i < end; ++i) padded[i] = p[i];
    char16_t unit = 0;
    int length = DecodeUtf8Char(padded, &unit);
    out += unit;
    // The unit is already added, so a stray continuation byte leaves 0xFFFD as the last unit, and
    // a sequence cut short leaves its partial value.
    if (length == 0 || p + length > end) break;
    p += length;
  }
}

std::u16string Utf8ToWideString(const std::string& text) {
  std::u16string out;
  Utf8ToWide(text, out);
  return out;
}

int FindWideString(const std::vector<std::u16string>& strings, const std::u16string& text) {
  for (size_t i = 0; i < strings.size(); ++i)
    if (strings[i] == text) return static_cast<int>(i);
  return -1;
}

int FindStringIndex(const std::vector<std::string>& strings, const std::string& text) {
  for (size_t i = 0; i < strings.size(); ++i)
    if (strings[i] == text) return static_cast<int>(i);
  return -1;
}

namespace {
thread_local std::uint32_t tRandState = 1;
}

int Rand() {
  // Unsigned arithmetic wraps modulo 2^32, as the sequence needs. From state 1 the new state is
  // 2745024 and the first draw is 41.
  tRandState = tRandState * 214013u + 2531011u;
  return static_cast<int>((tRandState >> 16) & 0x7FFF);
}

void SRand(std::uint32_t seed) { tRandState = seed; }

float RandomUnit() { return static_cast<float>(static_cast<long double>(Rand()) / 32767.0L); }

float RandomRange(float low, float high) {
  // Uses one draw even when both bounds are equal; draw 0 gives low and 32767 gives high.
  return low + (high - low) * static_cast<float>(static_cast<double>(Rand()) / 32767.0);
}

void SplitCommandLine(std::vector<std::string>& tokens, const char* commandLine) {
  if (!commandLine) return;
  std::string token;
  // A quote or "=" opens a span and the next one closes it; the span's characters are
  // dropped and closing hands over the token as it stands.
  bool inSpan = false;
  for (const char* p = commandLine; *p; ++p) {
    char c = *p;
    if (c == '"' || c == '=') {
      if (inSpan) {
        // Pushed even when empty: a "b c" d yields "a", "" and "d".
        tokens.push_back(token);
        token.clear();
      }
      inSpan = !inSpan;
      continue;
    }
    if (inSpan) continue;
    if (c == ' ' || c == '\t') {
      if (!token.empty()) {
        // Other control characters, such as a newline, do not split tokens but are trimmed from
        // their ends here.
        TrimString(token);
        tokens.push_back(token);
        token.clear();
      }
      continue;
    }
    token += c;
  }
  // The last token has no blank after it to hand it over; it is added untrimmed.
  if (!token.empty()) tokens.push_back(token);
}
