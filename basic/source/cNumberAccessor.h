// The conversions of a property whose value is one number (int, float or bool):
// every number slot converts by the rules of PropertyCast, the string slots use the
// text forms. Used by cIntValue, cBoolValue and member properties of number owners.
#pragma once

#include <cstring>
#include <string>

#include "basic/source/PropertyText.h"
#include "basic/source/cPropertyAccessor.h"

template <typename T>
class cNumberAccessor : public cPropertyAccessor {
 public:
  void GetValue(void* dest) const override {
    T value;
    if (Read(&value)) std::memcpy(dest, &value, sizeof(T));
  }
  void GetUInt64(std::uint64_t* dest) const override { ReadAs(dest); }
  void GetUInt32(std::uint32_t* dest) const override { ReadAs(dest); }
  void GetUInt16(std::uint16_t* dest) const override { ReadAs(dest); }
  void GetUInt8(std::uint8_t* dest) const override { ReadAs(dest); }
  void GetInt64(std::int64_t* dest) const override { ReadAs(dest); }
  void GetInt32(std::int32_t* dest) const override { ReadAs(dest); }
  void GetInt16(std::int16_t* dest) const override { ReadAs(dest); }
  void GetInt8(std::int8_t* dest) const override { ReadAs(dest); }
  void GetDouble(double* dest) const override { ReadAs(dest); }
  void GetFloat(float* dest) const override { ReadAs(dest); }
  void GetBool(bool* dest) const override { ReadAs(dest); }
  void GetString(std::string* dest) const override {
    T value;
    if (Read(&value)) *dest = ToText(value);
  }

  void SetValue(const void* source) override {
    if constexpr (std::is_same_v<T, bool>) {
      // One byte; any non-zero byte is true (a byte of 2 is no valid bool to load).
      unsigned char byte;
      std::memcpy(&byte, source, 1);
      Write(byte != 0);
    } else {
      T value;
      std::memcpy(&value, source, sizeof(T));
      Write(value);
    }
  }
  void SetUInt64(const std::uint64_t* source) override { WriteFrom(*source); }
  void SetUInt32(const std::uint32_t* source) override { WriteFrom(*source); }
  void SetUInt16(const std::uint16_t* source) override { WriteFrom(*source); }
  void SetUInt8(const std::uint8_t* source) override { WriteFrom(*source); }
  void SetInt64(const std::int64_t* source) override { WriteFrom(*source); }
  void SetInt32(const std::int32_t* source) override { WriteFrom(*source); }
  void SetInt16(const std::int16_t* source) override { WriteFrom(*source); }
  void SetInt8(const std::int8_t* source) override { WriteFrom(*source); }
  void SetDouble(const double* source) override { WriteFrom(*source); }
  void SetFloat(const float* source) override { WriteFrom(*source); }
  void SetBool(const bool* source) override { WriteFrom(*source); }
  void SetString(const std::string* source) override { Write(FromText(*source)); }

  static std::string ToText(T value) {
    if constexpr (std::is_same_v<T, bool>)
      return FormatPropertyBool(value);
    else if constexpr (std::is_floating_point_v<T>)
      return FormatPropertyDouble(value);
    else
      return FormatPropertyInt(value);
  }
  static T FromText(const std::string& text) {
    if constexpr (std::is_same_v<T, bool>)
      return text == "1" || text == "true";
    else if constexpr (std::is_floating_point_v<T>)
      return PropertyCast<T>(ParsePropertyDouble(text));
    else
      return static_cast<T>(ParsePropertyInt(text));
  }

 protected:
  // False when there is nothing to read (a write-only member property).
  virtual bool Read(T* value) const = 0;
  virtual void Write(T value) = 0;

 private:
  template <typename D>
  void ReadAs(D* dest) const {
    T value;
    if (Read(&value)) *dest = PropertyCast<D>(value);
  }
  template <typename S>
  void WriteFrom(S source) {
    Write(PropertyCast<T>(source));
  }
};
