// A write-only property whose value is a pair of name ids ("resource.item"), handed to
// a setter of its owner. Reads give the unset pair {-1, -1}, as text "".
#pragma once

#include <string>

#include "basic/source/cPropertyAccessor.h"
#include "basic/source/win32/cNameIdPair.h"

template <typename Owner>
class cNameIdPairProperty : public cPropertyAccessor {
 public:
  using Setter = void (Owner::*)(const cNameIdPair&);
  cNameIdPairProperty(Owner* owner, Setter setter) : mOwner(owner), mSetter(setter) {}

  void GetValue(void* dest) const override {
    if (dest) *static_cast<cNameIdPair*>(dest) = cNameIdPair();
  }
  void GetString(std::string* dest) const override {
    if (dest) dest->clear();
  }
  void SetValue(const void* source) override {
    if (source) (mOwner->*mSetter)(*static_cast<const cNameIdPair*>(source));
  }
  void SetString(const std::string* source) override {
    if (source) (mOwner->*mSetter)(cNameIdPair(*source));
  }

 private:
  Owner* mOwner;
  Setter mSetter;
};
