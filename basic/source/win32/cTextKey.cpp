/*
 * Splits a text key from the right: "a\b" is section "a", phrase "b" and chapter "default".
 */
#include "basic/source/win32/cTextKey.h"

void cTextKey::Parse(const std::string& text) {
  auto last = text.rfind('\\');
  if (last == std::string::npos) {
    phrase = cNameId(text);
    section = chapter = DefaultNameId();
    return;
  }
  phrase = cNameId(text.substr(last + 1));
  // With the backslash at index 0, last - 1 would wrap round and the search would find the same
  // one again.
  auto before = last == 0 ? std::string::npos : text.rfind('\\', last - 1);
  if (before == std::string::npos) {
    section = cNameId(text.substr(0, last));
    chapter = DefaultNameId();
    return;
  }
  section = cNameId(text.substr(before + 1, last - before - 1));
  chapter = cNameId(text.substr(0, before));
}
