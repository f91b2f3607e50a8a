/*
 * Cuts compound names at the first separator and interns the parts.
 */
#include "basic/source/win32/cNameIdPair.h"

void cNameIdPair::Parse(const std::string& text) {
  auto dot = text.find('.');
  if (dot == std::string::npos) {
    first = cNameId(text);
    second = DefaultNameId();
    return;
  }
  // "a.b.c" gives "a" and "b.c"; "a." gives "a" and the empty name, not "default".
  first = cNameId(text.substr(0, dot));
  second = cNameId(text.substr(dot + 1));
}

void cNamePath::PopFront(const std::string& text) {
  auto slash = text.find('\\');
  if (slash == std::string::npos) {
    mCurrent = cNameId(text);
    mRest.clear();
    return;
  }
  mCurrent = cNameId(text.substr(0, slash));
  mRest = text.substr(slash + 1);
}

// A trailing backslash adds no component: the rest after it is empty.
cNamePath cNamePath::Next() const { return mRest.empty() ? cNamePath() : cNamePath(mRest); }
