// A property bound to a colour member of its owner: the four floats natively, packed
// 0xAARRGGBB through the 32-bit slots, "%f %f %f %f" as text (the colour value's forms).
#pragma once

#include <string>

#include "basic/source/cColorValue.h"

class cColorMemberProperty : public cPropertyAccessor {
 public:
  explicit cColorMemberProperty(cColor* color) : mColor(color) {}

  void GetValue(void* dest) const override {
    if (dest) *static_cast<cColor*>(dest) = *mColor;
  }
  void GetUInt32(std::uint32_t* dest) const override { cColorValue(*mColor).GetUInt32(dest); }
  void GetInt32(std::int32_t* dest) const override { cColorValue(*mColor).GetInt32(dest); }
  void GetString(std::string* dest) const override { cColorValue(*mColor).GetString(dest); }
  void SetValue(const void* source) override { Through([source](cColorValue& v) { v.SetValue(source); }); }
  void SetUInt32(const std::uint32_t* source) override { Through([source](cColorValue& v) { v.SetUInt32(source); }); }
  void SetInt32(const std::int32_t* source) override { Through([source](cColorValue& v) { v.SetInt32(source); }); }
  void SetString(const std::string* source) override { Through([source](cColorValue& v) { v.SetString(source); }); }

 private:
  // Converts as a colour value does, starting from the member's colour.
  template <typename Change>
  void Through(Change change) {
    cColorValue value(*mColor);
    change(value);
    *mColor = value.Color();
  }

  cColor* mColor;
};
