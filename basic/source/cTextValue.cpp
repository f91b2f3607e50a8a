/*
 * Keeps the text in a string member, so reading always succeeds.
 */
#include "basic/source/cTextValue.h"

bool cTextValue::ReadText(std::string* text) const {
  *text = mText;
  return true;
}

void cTextValue::WriteText(const std::string& text) { mText = text; }
