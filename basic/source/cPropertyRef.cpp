/*
 * Forwards text and integer access to the shared value, which a write to an empty handle creates
 * first.
 */
#include "basic/source/cPropertyRef.h"

#include "basic/source/cIntValue.h"
#include "basic/source/cTextValue.h"

void cPropertyRef::SetString(const std::string& text) {
  if (!Get()) Reset(new cTextValue);
  Get()->SetString(&text);
}

void cPropertyRef::SetText(const char* text) { SetString(text ? text : ""); }

void cPropertyRef::SetInt(std::int32_t value) {
  if (!Get()) Reset(new cIntValue);
  Get()->SetInt32(&value);
}

void cPropertyRef::GetString(std::string* dest) const {
  // Cleared first, because a value that cannot be read leaves the destination untouched.
  dest->clear();
  if (Get()) Get()->GetString(dest);
}

std::string cPropertyRef::ToString() const {
  std::string text;
  GetString(&text);
  return text;
}
