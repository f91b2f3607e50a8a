// A property value that is one signed 32-bit integer.
#pragma once

#include <cstdint>

#include "basic/source/cNumberAccessor.h"

class cIntValue : public cNumberAccessor<std::int32_t> {
 public:
  cIntValue() = default;
  explicit cIntValue(std::int32_t value) : mValue(value) {}

  std::int32_t Value() const { return mValue; }

  // An int value ignores bools: flags have their own value class.
  void SetBool(const bool* /*source*/) override {}

 protected:
  bool Read(std::int32_t* value) const override {
    *value = mValue;
    return true;
  }
  void Write(std::int32_t value) override { mValue = value; }

 private:
  std::int32_t mValue = 0;
};
