/*
 * Moves localized phrases between XML elements, a flat vector of entries and a compiled table of
 * string lists plus index records. Configure fills the vector from a descriptor, while Load fills
 * it from the data source through ReadCompiled. WriteCompiled is the inverse of ReadCompiled: it
 * writes the entries held at that moment and does not load them, so the two must keep the same
 * order of tables and the same Record layout.
 */
#include "resource_man/source/cTextsResource.h"

#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/xml/cXmlNode.h"
#include "resource_man/source/cDataSource.h"
#include "resource_man/source/cResourceManager.h"

static const char kLogSource[] = "..\\..\\resource_man\\source\\cTextsResource.cpp";

namespace {

// Written and read as raw memory, so the field order and the 16-byte size are part of the archive
// format; changing either makes existing archives unreadable.
struct Record {
  std::uint32_t chapter;
  std::uint32_t section;
  std::uint32_t phrase;
  std::uint32_t text;
};

// Adds the text when it is not there yet; returns its place.
std::uint32_t AddOnce(std::vector<std::string>& strings, const std::string& text) {
  // With {"default", "menu"} in the list, "menu" gives 1, while "quit" is appended and gives 2.
  int index = FindStringIndex(strings, text);
  if (index >= 0) return static_cast<std::uint32_t>(index);
  strings.push_back(text);
  return static_cast<std::uint32_t>(strings.size() - 1);
}

}  // namespace

cTextsResource::cTextsResource(const cNameId* name, cDataSource* source)
    : cRegisteredResource(name, source) {}

cNameId cTextsResource::TypeId() {
  static const cNameId id("texts");
  return id;
}

void cTextsResource::Configure(const cXmlNode* element) {
  static const cNameId kChapter("chapter");
  static const cNameId kSection("section");
  static const cNameId kName("name");
  static const cNameId kText("text");
  mEntries.clear();
  // The old entries are gone by now, so a null element leaves an empty table.
  if (!element) return;
  for (const cXmlNode* chapter = element->GetFirstChild(); chapter; chapter = chapter->GetNext()) {
    if (chapter->GetName() != kChapter) continue;
    const cNameId chapterId(GetAttributeString(chapter, kName, "default"));
    for (const cXmlNode* section = chapter->GetFirstChild(); section; section = section->GetNext()) {
      if (section->GetName() != kSection) continue;
      const cNameId sectionId(GetAttributeString(section, kName, "default"));
      // Every child counts as a phrase whatever its element name, unlike chapters and sections.
      // Duplicate keys are all kept here; cTextManager::AddTexts lets the last one win.
      for (const cXmlNode* phrase = section->GetFirstChild(); phrase; phrase = phrase->GetNext()) {
        cTextsEntry entry;
        entry.chapter = chapterId;
        entry.section = sectionId;
        entry.phrase = cNameId(GetAttributeString(phrase, kName, "default"));
        Utf8ToWide(GetAttributeString(phrase, kText, "def"), entry.text);
        mEntries.push_back(std::move(entry));
      }
    }
  }
}

void cTextsResource::WriteCompiled(cStream& output) {
  std::vector<std::string> names;
  std::vector<std::u16string> texts;
  std::vector<Record> records;
  records.reserve(mEntries.size());
  // Chapters, sections and phrases share one name list: a first entry default/default/ok gives the
  // names {default, ok} and the record 0, 0, 1, 0.
  for (const cTextsEntry& entry : mEntries) {
    Record record;
    record.chapter = AddOnce(names, entry.chapter.GetString());
    record.section = AddOnce(names, entry.section.GetString());
    record.phrase = AddOnce(names, entry.phrase.GetString());
    int text = FindWideString(texts, entry.text);
    if (text < 0) {
      texts.push_back(entry.text);
      text = static_cast<int>(texts.size() - 1);
    }
    record.text = static_cast<std::uint32_t>(text);
    records.push_back(record);
  }
  WriteStringVector(output, names);
  WriteWideStringVector(output, texts);
  WriteValue(output, static_cast<std::uint32_t>(records.size()));
  if (!records.empty()) output.Write(records.data(), static_cast<std::uint32_t>(records.size() * sizeof(Record)));
}

bool cTextsResource::Load() {
  if (!mDataSource) return true;
  cMemoryStream bytes;
  if (!mDataSource->ReadAll(bytes)) return true;
  ReadCompiled(bytes);
  return true;
}

// Counts and lengths are checked against what is left of the bytes (the string readers
// refuse what does not fit), and every record's indices against the tables.
bool cTextsResource::ReadCompiled(cStream& input) {
  std::vector<std::string> nameTexts;
  std::vector<std::u16string> texts;
  std::uint32_t count = 0;
  // The size is computed in 64 bits because a count of 0x10000000 times 16 would wrap to 0 in 32
  // bits and pass. The check must come before the vector is sized from that count.
  if (!ReadStringVector(input, nameTexts) || !ReadWideStringVector(input, texts) || !ReadValue(input, count) ||
      static_cast<std::uint64_t>(count) * sizeof(Record) > input.GetBytesLeft()) {
    LOG(kLogError, "Texts %s: the compiled table is damaged; nothing of it is used.\n", mName.GetString().c_str());
    return false;
  }
  std::vector<Record> records(count);
  if (count != 0) input.Read(records.data(), static_cast<std::uint32_t>(count * sizeof(Record)));

  std::vector<cNameId> names(nameTexts.size());
  for (std::size_t i = 0; i < nameTexts.size(); ++i) names[i] = cNameId(nameTexts[i]);

  // Cleared only once the tables have been read and the count checked, so a failure above keeps
  // the earlier entries.
  mEntries.clear();
  mEntries.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const Record& record = records[i];
    // Indices start at 0, so with three names 2 is the last valid one and 3 is already outside.
    if (record.chapter >= names.size() || record.section >= names.size() || record.phrase >= names.size() ||
        record.text >= texts.size()) {
      LOG(kLogError, "Texts %s: record %u points outside the string tables; skipped.\n", mName.GetString().c_str(),
          i);
      continue;
    }
    mEntries.push_back({names[record.chapter], names[record.section], names[record.phrase], texts[record.text]});
  }
  return true;
}

bool cTextsResource::Unload() {
  if (mDataSource) {
    mEntries.clear();
    // clear alone keeps the capacity; this asks for the memory back.
    mEntries.shrink_to_fit();
  }
  return true;
}
