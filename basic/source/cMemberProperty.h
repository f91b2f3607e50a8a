// A property whose value lives in its owner object, reached through a getter that
// writes the current value into a destination and a setter that takes the address of
// a new value. Owner types: int32, bool, float and byte string. The property stores
// nothing itself: every conversion is one getter or one setter call.
// Either function may be absent: without a setter writes do nothing; without a getter
// the property is write-only and reads leave the destination as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "basic/source/cNumberAccessor.h"
#include "basic/source/cTextAccessor.h"

template <typename T>
using cMemberPropertyBase =
    std::conditional_t<std::is_same_v<T, std::string>, cTextAccessor, cNumberAccessor<T>>;

// Getter: a member function (const or not) of Owner taking T*; Setter: one taking
// const T*. Either may be a null member pointer or nullptr.
template <typename T, typename Owner, typename Getter, typename Setter>
class cMemberProperty : public cMemberPropertyBase<T> {
  static_assert(std::is_same_v<T, std::int32_t> || std::is_same_v<T, bool> || std::is_same_v<T, float> ||
                    std::is_same_v<T, std::string>,
                "member properties exist for int, bool, float and string owners");

 public:
  cMemberProperty(Owner* owner, Getter getter, Setter setter)
      : mOwner(owner), mGetter(getter), mSetter(setter) {}

  bool HasGetter() const {
    if constexpr (std::is_null_pointer_v<Getter>)
      return false;
    else
      return mGetter != nullptr;
  }
  bool HasSetter() const {
    if constexpr (std::is_null_pointer_v<Setter>)
      return false;
    else
      return mSetter != nullptr;
  }

 protected:
  bool Fetch(T* value) const {
    if constexpr (!std::is_null_pointer_v<Getter>) {
      if (mGetter == nullptr || mOwner == nullptr) return false;
      std::invoke(mGetter, mOwner, value);
      return true;
    } else {
      (void)value;
      return false;
    }
  }
  void Store(const T& value) {
    if constexpr (!std::is_null_pointer_v<Setter>) {
      if (mSetter == nullptr || mOwner == nullptr) return;
      std::invoke(mSetter, mOwner, &value);
    } else {
      (void)value;
    }
  }

  // The hooks of the text or number base.
  bool ReadText(std::string* text) const { return Fetch(text); }
  void WriteText(const std::string& text) { Store(text); }
  bool Read(T* value) const { return Fetch(value); }
  void Write(T value) { Store(value); }

 private:
  Owner* mOwner;
  Getter mGetter;
  Setter mSetter;
};
