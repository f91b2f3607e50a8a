// The font table of the program: small integer ids that the application declares at
// start, each naming a registered font. The fonts belong to the resource system; the
// table keeps their names and finds them when asked, so it never loads one and never
// keeps one that a closed container took with it.
#pragma once

#include <map>

#include "basic/source/win32/cNameId.h"

class cFontResource;

class cDefaultTextRender {
 public:
  virtual ~cDefaultTextRender() = default;

  // Maps the id to the font registered under the name (replacing an earlier entry of
  // that id); nothing when no font has that name.
  void AddFont(int fontId, cNameId fontName);
  // The font of the id; when there is none, logged, the font of the lowest id, or null
  // when the table is empty. Null too when that font is no longer registered.
  cFontResource* GetFont(int fontId) const;

 protected:
  std::map<int, cNameId> mFonts;
};
