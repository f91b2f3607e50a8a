// A property bound to a UTF-16 text of its owner: the text natively (std::u16string),
// UTF-8 as text, every other value type through the text form. Either function may be
// absent (write-only or read-only).
#pragma once

#include <string>

#include "basic/source/cTextAccessor.h"
#include "basic/source/win32/Strings.h"

template <typename Owner>
class cWideTextMemberProperty : public cTextAccessor {
 public:
  using Getter = const std::u16string& (Owner::*)() const;
  using Setter = void (Owner::*)(const std::u16string&);
  cWideTextMemberProperty(Owner* owner, Getter getter, Setter setter)
      : mOwner(owner), mGetter(getter), mSetter(setter) {}

  void GetValue(void* dest) const override {
    if (dest && mGetter) *static_cast<std::u16string*>(dest) = (mOwner->*mGetter)();
  }
  void SetValue(const void* source) override {
    if (source && mSetter) (mOwner->*mSetter)(*static_cast<const std::u16string*>(source));
  }

 protected:
  bool ReadText(std::string* text) const override {
    if (!mGetter) return false;
    *text = WideToUtf8String((mOwner->*mGetter)());
    return true;
  }
  void WriteText(const std::string& text) override {
    if (mSetter) (mOwner->*mSetter)(Utf8ToWideString(text));
  }

 private:
  Owner* mOwner;
  Getter mGetter;
  Setter mSetter;
};
