#include "graphics/source/default/cDefaultTextRender.h"

#include "basic/source/win32/cLog.h"
#include "graphics/source/default/cFontResource.h"

namespace {
const char kLogSource[] = "..\\..\\graphics\\source\\default\\cDefaultTextRender";
}

void cDefaultTextRender::AddFont(int fontId, cNameId fontName) {
  cResource* font = GetFontRegistry().Find(fontName);
  if (font) mFonts[fontId] = static_cast<cFontResource*>(font);
}

cFontResource* cDefaultTextRender::GetFont(int fontId) const {
  auto found = mFonts.find(fontId);
  if (found != mFonts.end()) return found->second;
  SetLogLocation(kLogLocated, kLogSource, 1);
  LogMessage("Font (%i) wasn't found\n", fontId);
  return mFonts.empty() ? nullptr : mFonts.begin()->second;
}
