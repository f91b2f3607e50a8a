// The named properties of one owner: an ordered map from name id to property reference.
// A lookup of an absent name gives a fresh empty reference of its own, so whatever is
// written through it is dropped with it and never reaches other absent names.
#pragma once

#include <map>
#include <string>

#include "basic/source/cMemberProperty.h"
#include "basic/source/cPropertyRef.h"
#include "basic/source/win32/cNameId.h"

class cPropertyMap {
 public:
  using Map = std::map<cNameId, cPropertyRef>;

  // The reference stored under the name (sharing its value), or an empty one.
  cPropertyRef Get(const std::string& name) const;
  cPropertyRef Get(const char* name) const { return Get(cNameId(name)); }
  cPropertyRef Get(cNameId name) const;
  bool Has(cNameId name) const { return mProperties.count(name) != 0; }

  // Stores the reference under the name, replacing what was there.
  void Set(cNameId name, const cPropertyRef& property) { mProperties[name] = property; }

  // Member properties of an owner: getter(T*) and setter(const T*) member functions of
  // the owner, either of which may be nullptr. Replaces what was stored under the name.
  template <typename Owner, typename Getter, typename Setter>
  void AddIntProperty(cNameId name, Owner* owner, Getter getter, Setter setter) {
    AddMember<std::int32_t>(name, owner, getter, setter);
  }
  template <typename Owner, typename Getter, typename Setter>
  void AddBoolProperty(cNameId name, Owner* owner, Getter getter, Setter setter) {
    AddMember<bool>(name, owner, getter, setter);
  }
  template <typename Owner, typename Getter, typename Setter>
  void AddStringProperty(cNameId name, Owner* owner, Getter getter, Setter setter) {
    AddMember<std::string>(name, owner, getter, setter);
  }
  template <typename Owner, typename Getter, typename Setter>
  void AddFloatProperty(cNameId name, Owner* owner, Getter getter, Setter setter) {
    AddMember<float>(name, owner, getter, setter);
  }

  // In ascending name-id order, which is the order in which the names were first interned.
  const Map& Entries() const { return mProperties; }

 private:
  template <typename T, typename Owner, typename Getter, typename Setter>
  void AddMember(cNameId name, Owner* owner, Getter getter, Setter setter) {
    mProperties[name] = cPropertyRef(new cMemberProperty<T, Owner, Getter, Setter>(owner, getter, setter));
  }

  Map mProperties;
};
