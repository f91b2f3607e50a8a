// The text service: every text a window shows is looked up here by chapter, section and
// phrase. Tables are added in order and a later table wins key by key; texts are never
// removed. Main thread only; it takes no lock.
#pragma once

#include <map>
#include <string>

#include "basic/source/win32/cNameId.h"
#include "basic/source/win32/cService.h"
#include "basic/source/win32/cTextKey.h"

class cTextsResource;

class cTextManager : public cSingleton<cTextManager> {
 public:
  const char* GetTypeName() const override { return "cTextManager"; }

  void AddTexts(const cTextsResource& texts);
  // The stored text itself (a later addition under the key changes what it shows), or
  // an empty text when the chapter, the section or the phrase is missing.
  const std::u16string& GetText(const cTextKey& key) const;
  // "chapter\section\phrase"; missing leading parts are "default".
  const std::u16string& GetTextByName(const std::string& key) const;

 private:
  using Phrases = std::map<cNameId, std::u16string>;
  using Sections = std::map<cNameId, Phrases>;

  std::u16string mEmpty;
  std::map<cNameId, Sections> mTexts;
};
