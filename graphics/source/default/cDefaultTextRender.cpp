/*
 * Resolves font ids in two steps, id to name and name to registry entry, so each lookup reflects
 * what the registry holds at that moment.
 */
#include "graphics/source/default/cDefaultTextRender.h"

#include "basic/source/win32/cLog.h"
#include "graphics/source/default/cFontResource.h"

namespace {

const char kLogSource[] = "..\\..\\graphics\\source\\default\\cDefaultTextRender.cpp";

cFontResource* RegisteredFont(cNameId name) { return static_cast<cFontResource*>(GetFontRegistry().Find(name)); }

}  // namespace

void cDefaultTextRender::AddFont(int fontId, cNameId fontName) {
  if (RegisteredFont(fontName)) mFonts[fontId] = fontName;
}

cFontResource* cDefaultTextRender::GetFont(int fontId) const {
  auto found = mFonts.find(fontId);
  if (found != mFonts.end()) return RegisteredFont(found->second);
  SetLogLocation(kLogLocated, kLogSource, 1);
  LogMessage("Font (%i) wasn't found\n", fontId);
  // The map is ordered by id: with 2 and 5 declared, asking for 7 gives the font of 2.
  return mFonts.empty() ? nullptr : RegisteredFont(mFonts.begin()->second);
}
