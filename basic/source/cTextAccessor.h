// The conversions of a property whose value is text: every typed slot reads or writes
// the text form. Used by cTextValue and by member properties of string owners.
#pragma once

#include <string>

#include "basic/source/cPropertyAccessor.h"

class cTextAccessor : public cPropertyAccessor {
 public:
  void GetUInt64(std::uint64_t* dest) const override;
  void GetUInt32(std::uint32_t* dest) const override;
  void GetUInt16(std::uint16_t* dest) const override;
  void GetUInt8(std::uint8_t* dest) const override;
  void GetInt64(std::int64_t* dest) const override;
  void GetInt32(std::int32_t* dest) const override;
  void GetInt16(std::int16_t* dest) const override;
  void GetInt8(std::int8_t* dest) const override;
  void GetDouble(double* dest) const override;
  void GetFloat(float* dest) const override;
  void GetBool(bool* dest) const override;
  void GetString(std::string* dest) const override;

  void SetUInt64(const std::uint64_t* source) override;
  void SetUInt32(const std::uint32_t* source) override;
  void SetUInt16(const std::uint16_t* source) override;
  void SetUInt8(const std::uint8_t* source) override;
  void SetInt64(const std::int64_t* source) override;
  void SetInt32(const std::int32_t* source) override;
  void SetInt16(const std::int16_t* source) override;
  void SetInt8(const std::int8_t* source) override;
  void SetDouble(const double* source) override;
  void SetFloat(const float* source) override;
  void SetBool(const bool* source) override;
  void SetString(const std::string* source) override;

 protected:
  // False when there is nothing to read (a write-only member property).
  virtual bool ReadText(std::string* text) const = 0;
  virtual void WriteText(const std::string& text) = 0;
};
