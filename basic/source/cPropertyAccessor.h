// A named value that reads and writes as any of thirteen value types, whatever it
// really holds. Getters write into the destination; setters store from the source.
// A conversion an implementation does not support does nothing, so every slot here
// has an empty body and implementations fill in what they support.
#pragma once

#include <cstdint>
#include <string>

class cPropertyAccessor {
 public:
  virtual ~cPropertyAccessor() = default;

  // The native value: the implementation's own representation, copied as is.
  virtual void GetValue(void* /*dest*/) const {}
  virtual void GetUInt64(std::uint64_t* /*dest*/) const {}
  virtual void GetUInt32(std::uint32_t* /*dest*/) const {}
  virtual void GetUInt16(std::uint16_t* /*dest*/) const {}
  virtual void GetUInt8(std::uint8_t* /*dest*/) const {}
  virtual void GetInt64(std::int64_t* /*dest*/) const {}
  virtual void GetInt32(std::int32_t* /*dest*/) const {}
  virtual void GetInt16(std::int16_t* /*dest*/) const {}
  virtual void GetInt8(std::int8_t* /*dest*/) const {}
  virtual void GetDouble(double* /*dest*/) const {}
  virtual void GetFloat(float* /*dest*/) const {}
  virtual void GetBool(bool* /*dest*/) const {}
  virtual void GetString(std::string* /*dest*/) const {}

  virtual void SetValue(const void* /*source*/) {}
  virtual void SetUInt64(const std::uint64_t* /*source*/) {}
  virtual void SetUInt32(const std::uint32_t* /*source*/) {}
  virtual void SetUInt16(const std::uint16_t* /*source*/) {}
  virtual void SetUInt8(const std::uint8_t* /*source*/) {}
  virtual void SetInt64(const std::int64_t* /*source*/) {}
  virtual void SetInt32(const std::int32_t* /*source*/) {}
  virtual void SetInt16(const std::int16_t* /*source*/) {}
  virtual void SetInt8(const std::int8_t* /*source*/) {}
  virtual void SetDouble(const double* /*source*/) {}
  virtual void SetFloat(const float* /*source*/) {}
  virtual void SetBool(const bool* /*source*/) {}
  virtual void SetString(const std::string* /*source*/) {}
};
