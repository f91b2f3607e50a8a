// Compound names: "resource.item" pairs, "a\b\c" child paths.
#pragma once

#include <string>

#include "basic/source/win32/cNameId.h"

// Two names joined by a dot; a name without a dot pairs with "default".
struct cNameIdPair {
  cNameId first;
  cNameId second;

  cNameIdPair() = default;  // {-1, -1}: unset
  cNameIdPair(cNameId a, cNameId b) : first(a), second(b) {}
  explicit cNameIdPair(const std::string& text) { Parse(text); }

  // Splits at the first dot.
  void Parse(const std::string& text);
  bool IsSet() const { return first.Value() != -1 || second.Value() != -1; }
  bool operator==(const cNameIdPair& o) const { return first == o.first && second == o.second; }
  bool operator!=(const cNameIdPair& o) const { return !(*this == o); }
};

// A path of child names joined by backslashes, taken one component at a time.
class cNamePath {
 public:
  cNamePath() = default;  // unset: current -1, empty rest
  explicit cNamePath(const std::string& text) { PopFront(text); }

  // Makes the text the new rest and takes its first component.
  void PopFront(const std::string& text);
  // The path of the rest, or an unset path when nothing is left.
  cNamePath Next() const;

  cNameId Current() const { return mCurrent; }
  const std::string& Rest() const { return mRest; }
  bool IsSet() const { return mCurrent.Value() != -1; }

 private:
  cNameId mCurrent;
  std::string mRest;
};
