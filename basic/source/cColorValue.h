// A property value that is one colour. It supports the native slot (the four floats),
// the 32-bit slots (packed 0xAARRGGBB) and the string slots ("r g b a"); every other
// conversion does nothing.
#pragma once

#include <cstdint>
#include <string>

#include "basic/source/cColor.h"
#include "basic/source/cPropertyAccessor.h"

class cColorValue : public cPropertyAccessor {
 public:
  // Code that makes a colour value starts it white and opaque.
  cColorValue() : mColor(1.0f, 1.0f, 1.0f, 1.0f) {}
  explicit cColorValue(const cColor& color) : mColor(color) {}

  const cColor& Color() const { return mColor; }

  // Each channel times 255, truncated toward zero, low 8 bits: a << 24 | r << 16 | g << 8 | b.
  // Inline: every tinted draw packs its colour.
  static std::uint32_t ToArgb(const cColor& color) {
    return Channel(color.a) << 24 | Channel(color.r) << 16 | Channel(color.g) << 8 | Channel(color.b);
  }
  static cColor FromArgb(std::uint32_t argb);
  // "%f %f %f %f"; never more than 200 characters.
  static std::string ToString(const cColor& color);

  void GetValue(void* dest) const override;
  void GetUInt32(std::uint32_t* dest) const override;
  void GetInt32(std::int32_t* dest) const override;
  void GetString(std::string* dest) const override;
  void SetValue(const void* source) override;
  void SetUInt32(const std::uint32_t* source) override;
  void SetInt32(const std::int32_t* source) override;
  // Reads up to four numbers; channels it cannot parse keep their values.
  void SetString(const std::string* source) override;

 private:
  // A value beyond the 64-bit range (or NaN) truncates to that range's low end, whose
  // low 8 bits are 0.
  static std::uint32_t Channel(float value) {
    const double scaled = value * 255.0;
    if (!(scaled >= -9223372036854775808.0 && scaled < 9223372036854775808.0)) return 0;
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(scaled)) & 0xFF;
  }

  cColor mColor;
};
