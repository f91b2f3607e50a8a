// A shared handle around one property value; it may be empty. Copies share the value;
// the last handle deletes it.
#pragma once

#include <cstdint>
#include <string>

#include "basic/source/cPropertyAccessor.h"
#include "basic/source/win32/cSharedPtr.h"

class cPropertyRef : public cSharedPtr<cPropertyAccessor> {
 public:
  cPropertyRef() = default;
  explicit cPropertyRef(cPropertyAccessor* accessor) : cSharedPtr<cPropertyAccessor>(accessor) {}

  // On an empty reference these first put a new empty text value (an int value for
  // SetInt) into it, then write through the value.
  void SetString(const std::string& text);
  void SetText(const char* text);
  void SetInt(std::int32_t value);

  // The value's text form, or "" when the reference is empty.
  void GetString(std::string* dest) const;
  std::string ToString() const;
};
