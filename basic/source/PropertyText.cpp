/*
 * Turns property values into text and back, and truncates doubles to 64-bit integers. The parsers
 * share one pattern: skip blanks, take a single sign by hand, then read digits up to the first
 * character that does not fit, so trailing text is ignored. ParsePropertyDoubleAt also moves a
 * cursor, which lets a caller read several numbers from one string; ParsePropertyDouble is one
 * call of it from the start.
 */
#include "basic/source/PropertyText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// isspace in the "C" locale.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Returns text.size() when only blanks remain, so callers test the bound before they index.
std::size_t SkipBlanks(const std::string& text, std::size_t at) {
  while (at < text.size() && IsBlank(text[at])) ++at;
  return at;
}

// The -1 lets callers use this both to test for a digit and to get its value.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::int32_t ParsePropertyInt(const std::string& text) {
  std::size_t at = SkipBlanks(text, 0);
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  std::int64_t magnitude = 0;
  // The magnitude of the lowest 32-bit integer, one more than that of the highest.
  constexpr std::int64_t kLimit = std::int64_t(1) << 31;
  // Digits stop counting once the magnitude passes 2^31, which keeps it far from 64-bit overflow.
  // "99999999999" stops at 9999999999 and is then clamped to 2147483647.
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    if (magnitude <= kLimit) magnitude = magnitude * 10 + (text[at] - '0');
  std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

bool ParsePropertyHex(const std::string& text, std::uint32_t* value) {
  std::size_t at = SkipBlanks(text, 0);
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  // "0x" is a prefix only when a digit follows it; otherwise the "0" is the number.
  if (at + 2 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
      HexDigit(text[at + 2]) >= 0)
    at += 2;
  if (at >= text.size() || HexDigit(text[at]) < 0) return false;
  // Collects 64 bits although only the low 32 are stored: "123456789" yields 0x23456789, and "-1"
  // yields 0xFFFFFFFF.
  std::uint64_t number = 0;
  bool overflow = false;
  for (; at < text.size() && HexDigit(text[at]) >= 0; ++at) {
    // The next shift would push out set bits. Leading zeros never trigger this; a seventeenth
    // significant digit does.
    if (number >> 60) overflow = true;
    number = (number << 4) | static_cast<std::uint64_t>(HexDigit(text[at]));
  }
  // As strtoul: out of range gives the maximum whatever the sign; in range, a sign negates.
  if (overflow)
    number = std::numeric_limits<std::uint64_t>::max();
  else if (negative)
    number = ~number + 1;
  *value = static_cast<std::uint32_t>(number);
  return true;
}

// Position and value change only on success, so a caller can repeat the call until it returns
// false.
bool ParsePropertyDoubleAt(const std::string& text, std::size_t* position, double* value) {
  std::size_t at = SkipBlanks(text, *position);
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  // from_chars takes no sign of its own here: a second sign is not a number.
  if (at >= text.size() || text[at] == '+' || text[at] == '-') return false;
  const char* begin = text.data() + at;
  const char* end = text.data() + text.size();
  double parsed = 0.0;
  // The general format takes plain and exponent notation but no hexadecimal prefix: "0x10" reads
  // as 0 and stops at the x.
  auto result = std::from_chars(begin, end, parsed, std::chars_format::general);
  if (result.ec == std::errc::invalid_argument) return false;
  if (result.ec == std::errc::result_out_of_range) {
    // Too large gives infinity, too small gives zero, as strtod does.
    bool tiny = false;
    // from_chars leaves parsed untouched when out of range, so the direction comes from the text:
    // "1e-999" has a minus after its exponent letter and gives zero, "1e999" gives infinity.
    for (const char* p = begin; p < result.ptr; ++p)
      if ((*p == 'e' || *p == 'E') && p + 1 < result.ptr && p[1] == '-') tiny = true;
    parsed = tiny ? 0.0 : HUGE_VAL;
  }
  *value = negative ? -parsed : parsed;
  *position = static_cast<std::size_t>(result.ptr - text.data());
  return true;
}

double ParsePropertyDouble(const std::string& text) {
  std::size_t at = 0;
  double value = 0.0;
  return ParsePropertyDoubleAt(text, &at, &value) ? value : 0.0;
}

std::string FormatPropertyInt(std::int64_t value) { return std::to_string(value); }

std::string FormatPropertyUInt(std::uint64_t value) { return std::to_string(value); }

std::string FormatPropertyHex(std::uint32_t value) {
  // A 32-bit value needs at most eight digits. to_chars writes no terminator, so the length comes
  // from result.ptr.
  char buffer[16];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, 16);
  return std::string(buffer, result.ptr);
}

std::string FormatPropertyDouble(double value) {
  // The sign of a NaN needs signbit, because every ordering comparison with NaN is false.
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // The largest double in fixed notation with six decimals needs about 320 characters.
  char buffer[400];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 6);
  return std::string(buffer, result.ptr);
}

std::int64_t TruncateToInt64(double value) {
  // The upper bound is exclusive because 2^63 is a valid double but not a valid int64. NaN fails
  // both comparisons and falls through.
  if (value >= -9223372036854775808.0 && value < 9223372036854775808.0)
    return static_cast<std::int64_t>(value);
  return std::numeric_limits<std::int64_t>::min();
}

std::uint64_t TruncateToUInt64(double value) {
  if (value >= 0.0 && value < 18446744073709551616.0) return static_cast<std::uint64_t>(value);
  // Negative values wrap through the signed conversion: -1.0 becomes 0xFFFFFFFFFFFFFFFF.
  return static_cast<std::uint64_t>(TruncateToInt64(value));
}
