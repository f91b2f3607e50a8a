/*
 * Merges text tables into one nested map and answers lookups from it; both lookups end in GetText,
 * which returns a reference into the map or to the shared empty string.
 */
#include "resource_man/source/cTextManager.h"

#include "resource_man/source/cTextsResource.h"

void cTextManager::AddTexts(const cTextsResource& texts) {
  for (const cTextsEntry& entry : texts.GetEntries()) mTexts[entry.chapter][entry.section][entry.phrase] = entry.text;
}

const std::u16string& cTextManager::GetText(const cTextKey& key) const {
  // Unlike the indexing in AddTexts, find adds no empty level for a missing key.
  auto chapter = mTexts.find(key.chapter);
  if (chapter == mTexts.end()) return mEmpty;
  auto section = chapter->second.find(key.section);
  if (section == chapter->second.end()) return mEmpty;
  auto phrase = section->second.find(key.phrase);
  return phrase == section->second.end() ? mEmpty : phrase->second;
}

const std::u16string& cTextManager::GetTextByName(const std::string& key) const { return GetText(cTextKey(key)); }
