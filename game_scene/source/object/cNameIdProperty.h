// A write-only property whose value is one name id (text form: the name), handed to a
// setter of its owner. Reads give the unset id -1, as text "".
#pragma once

#include <string>

#include "basic/source/cPropertyAccessor.h"
#include "basic/source/win32/cNameId.h"

template <typename Owner>
class cNameIdProperty : public cPropertyAccessor {
 public:
  using Setter = void (Owner::*)(cNameId);
  cNameIdProperty(Owner* owner, Setter setter) : mOwner(owner), mSetter(setter) {}

  void GetValue(void* dest) const override {
    if (dest) *static_cast<cNameId*>(dest) = cNameId();
  }
  void GetString(std::string* dest) const override {
    if (dest) dest->clear();
  }
  void SetValue(const void* source) override {
    if (source) (mOwner->*mSetter)(*static_cast<const cNameId*>(source));
  }
  void SetString(const std::string* source) override {
    if (source) (mOwner->*mSetter)(cNameId(*source));
  }

 private:
  Owner* mOwner;
  Setter mSetter;
};
