// A property value that is one flag, stored as a byte 0 or 1.
#pragma once

#include "basic/source/cNumberAccessor.h"

class cBoolValue : public cNumberAccessor<bool> {
 public:
  cBoolValue() = default;
  explicit cBoolValue(bool value) : mValue(value) {}

  bool Value() const { return mValue; }

 protected:
  bool Read(bool* value) const override {
    *value = mValue;
    return true;
  }
  void Write(bool value) override { mValue = value; }

 private:
  bool mValue = false;
};
