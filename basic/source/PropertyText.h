// The text forms and number conversions shared by every property value.
// Numbers format and parse in the "C" locale whatever the environment: nothing here
// goes through the C library's locale-aware printf or strtod.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

// atoi: leading blanks, an optional sign, decimal digits; the result saturates at the
// signed 32-bit range; no digits read as 0.
std::int32_t ParsePropertyInt(const std::string& text);
// sscanf "%x": leading blanks, an optional sign and "0x"; false (and nothing written)
// when no hexadecimal digit follows.
bool ParsePropertyHex(const std::string& text, std::uint32_t* value);
// atof: leading blanks, then the longest decimal number; 0.0 when there is none.
double ParsePropertyDouble(const std::string& text);
// Parses one number as atof does, from the given position; false when none starts there.
bool ParsePropertyDoubleAt(const std::string& text, std::size_t* position, double* value);

std::string FormatPropertyInt(std::int64_t value);    // "%i", "%lli"
std::string FormatPropertyUInt(std::uint64_t value);  // "%u", "%llu"
std::string FormatPropertyHex(std::uint32_t value);   // "%x"
std::string FormatPropertyDouble(double value);       // "%f"
inline std::string FormatPropertyBool(bool value) { return value ? "true" : "false"; }

// Truncation toward zero that is defined for every input: values outside the target
// range (and NaN) give the "integer indefinite" value 0x8000000000000000.
std::int64_t TruncateToInt64(double value);
std::uint64_t TruncateToUInt64(double value);

// The numeric conversion rules of the property values: anything to bool is "not zero";
// bool to a number is 0 or 1; floating to integer truncates toward zero (keeping the
// low bits for narrow targets); integers sign- or zero-extend by their own signedness
// and keep the low bits when narrowed.
template <typename To, typename From>
To PropertyCast(From value) {
  if constexpr (std::is_same_v<To, bool>) {
    return value != From(0);
  } else if constexpr (std::is_same_v<From, bool>) {
    return static_cast<To>(value ? 1 : 0);
  } else if constexpr (std::is_floating_point_v<From> && std::is_integral_v<To>) {
    if constexpr (std::is_same_v<To, std::uint64_t>)
      return TruncateToUInt64(static_cast<double>(value));
    else
      return static_cast<To>(TruncateToInt64(static_cast<double>(value)));
  } else if constexpr (std::is_same_v<To, float> && std::is_same_v<From, double>) {
    // Out-of-range doubles become infinities rather than undefined behaviour.
    if (value > FLT_MAX) return HUGE_VALF;
    if (value < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(value);
  } else {
    return static_cast<To>(value);
  }
}
