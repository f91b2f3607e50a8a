// Write-only properties of text visuals: a text key (text form: chapter, section and
// phrase names joined by backslashes) and a UTF-16 text (text form: UTF-8). Reads give
// the unset key or the empty text.
#pragma once

#include <string>

#include "basic/source/cPropertyAccessor.h"
#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cTextKey.h"

template <typename Owner>
class cTextKeyProperty : public cPropertyAccessor {
 public:
  using Setter = void (Owner::*)(const cTextKey&);
  cTextKeyProperty(Owner* owner, Setter setter) : mOwner(owner), mSetter(setter) {}

  void GetValue(void* dest) const override {
    if (dest) *static_cast<cTextKey*>(dest) = cTextKey();
  }
  void GetString(std::string* dest) const override {
    if (dest) dest->clear();
  }
  void SetValue(const void* source) override {
    if (source) (mOwner->*mSetter)(*static_cast<const cTextKey*>(source));
  }
  void SetString(const std::string* source) override {
    if (source) (mOwner->*mSetter)(cTextKey(*source));
  }

 private:
  Owner* mOwner;
  Setter mSetter;
};

template <typename Owner>
class cWideTextProperty : public cPropertyAccessor {
 public:
  using Setter = void (Owner::*)(const std::u16string&);
  cWideTextProperty(Owner* owner, Setter setter) : mOwner(owner), mSetter(setter) {}

  void GetValue(void* dest) const override {
    if (dest) static_cast<std::u16string*>(dest)->clear();
  }
  void GetString(std::string* dest) const override {
    if (dest) dest->clear();
  }
  void SetValue(const void* source) override {
    if (source) (mOwner->*mSetter)(*static_cast<const std::u16string*>(source));
  }
  void SetString(const std::string* source) override {
    if (source) (mOwner->*mSetter)(Utf8ToWideString(*source));
  }

 private:
  Owner* mOwner;
  Setter mSetter;
};
