/*
 * Interns names: a text is stored once under the lock and comes back as a small id, which the
 * cNameId constructors keep and GetString turns into text again. The deque owns the strings and
 * the map finds them; both grow together in GetId, so an id is its entry's position plus one.
 */
#include "basic/source/win32/cNameTable.h"

#include "basic/source/xml/cXmlLoader.h"

namespace {
cNameTable* gTable = nullptr;
const std::string kEmpty;
}  // namespace

cNameTable* cNameTable::Instance() {
  if (gTable) return gTable;
  static cNameTable table;
  gTable = &table;
  return gTable;
}

cNameId cNameTable::GetId(std::string_view name) {
  bool xmlName;
  return GetId(name, &xmlName);
}

cNameId cNameTable::GetId(std::string_view name, bool* xmlName) {
  cLockGuard guard(&mLock);
  auto found = mIds.find(name);
  if (found != mIds.end()) {
    *xmlName = mEntries[static_cast<std::size_t>(found->second - 1)].xmlName;
    return cNameId(found->second);
  }
  // The first name gets id 1 and sits at index 0; lookups take the one off again.
  auto id = static_cast<std::int32_t>(mEntries.size() + 1);
  mEntries.push_back({std::string(name), cXmlLoader::IsXmlName(name)});
  const Entry& entry = mEntries.back();
  // The key views the stored copy, not the caller's text, which may be gone after the call.
  mIds.emplace(entry.name, id);
  *xmlName = entry.xmlName;
  return cNameId(id);
}

cNameId cNameTable::FindId(std::string_view name) {
  cLockGuard guard(&mLock);
  auto found = mIds.find(name);
  return found != mIds.end() ? cNameId(found->second) : cNameId();
}

const std::string& cNameTable::FindString(cNameId id) const {
  // The unset id -1 becomes index -2, which the range check turns into the empty string.
  std::int32_t index = id.Value() - 1;
  if (index < 0 || index >= static_cast<std::int32_t>(mEntries.size())) return kEmpty;
  return mEntries[static_cast<size_t>(index)].name;
}

bool cNameTable::IsXmlName(cNameId id) const {
  std::int32_t index = id.Value() - 1;
  return index >= 0 && index < static_cast<std::int32_t>(mEntries.size()) && mEntries[static_cast<size_t>(index)].xmlName;
}

const std::string& cNameTable::GetString(cNameId id) {
  cLockGuard guard(&mLock);
  return FindString(id);
}

int cNameTable::Count() {
  cLockGuard guard(&mLock);
  return static_cast<int>(mEntries.size());
}
// A null pointer is interned as the empty name, which has a valid id, unlike a default cNameId.
cNameId::cNameId(const char* name) : mId(cNameTable::Instance()->GetId(name ? name : "").Value()) {}
cNameId::cNameId(const std::string& name) : mId(cNameTable::Instance()->GetId(name).Value()) {}

const std::string& cNameId::GetString() const { return cNameTable::Instance()->GetString(*this); }

cNameId DefaultNameId() {
  static const cNameId id("default");
  return id;
}

// Built during static initialisation, before the service list, so it is destroyed after it.
[[maybe_unused]] static const cNameId gDefaultId = DefaultNameId();
