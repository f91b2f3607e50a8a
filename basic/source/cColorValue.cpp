/*
 * Converts a colour between four floats, a packed 32-bit integer and text. The signed and unsigned
 * slots share the same packed bits, while the native slot copies the whole struct as bytes.
 */
#include "basic/source/cColorValue.h"

#include <cstring>

#include "basic/source/PropertyText.h"

namespace {

// Maps one byte to 0..1: for 0x80FF0000, shift 16 gives 255 / 255 = 1 and shift 24 gives 128 /
// 255, about 0.502.
float Unpack(std::uint32_t argb, int shift) {
  return static_cast<float>(((argb >> shift) & 0xFF) / 255.0);
}

}  // namespace

cColor cColorValue::FromArgb(std::uint32_t argb) {
  return cColor(Unpack(argb, 16), Unpack(argb, 8), Unpack(argb, 0), Unpack(argb, 24));
}

std::string cColorValue::ToString(const cColor& color) {
  std::string text = FormatPropertyDouble(color.r) + " " + FormatPropertyDouble(color.g) + " " +
                     FormatPropertyDouble(color.b) + " " + FormatPropertyDouble(color.a);
  if (text.size() > 200) text.resize(200);
  return text;
}

void cColorValue::GetValue(void* dest) const { std::memcpy(dest, &mColor, sizeof(mColor)); }
void cColorValue::GetUInt32(std::uint32_t* dest) const { *dest = ToArgb(mColor); }
void cColorValue::GetInt32(std::int32_t* dest) const { *dest = static_cast<std::int32_t>(ToArgb(mColor)); }
void cColorValue::GetString(std::string* dest) const { *dest = ToString(mColor); }

// The source must point to a complete cColor.
void cColorValue::SetValue(const void* source) { std::memcpy(&mColor, source, sizeof(mColor)); }
void cColorValue::SetUInt32(const std::uint32_t* source) { mColor = FromArgb(*source); }
void cColorValue::SetInt32(const std::int32_t* source) {
  mColor = FromArgb(static_cast<std::uint32_t>(*source));
}

void cColorValue::SetString(const std::string* source) {
  float* channels[4] = {&mColor.r, &mColor.g, &mColor.b, &mColor.a};
  // Carries the cursor from one number to the next, so "0.5 1" sets r and g and leaves b and a
  // alone.
  std::size_t at = 0;
  for (float* channel : channels) {
    double value;
    if (!ParsePropertyDoubleAt(*source, &at, &value)) break;
    *channel = PropertyCast<float>(value);
  }
}
