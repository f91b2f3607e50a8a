#include "basic/source/win32/cNameTable.h"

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

cNameId cNameTable::GetId(const std::string& name) {
  cLockGuard guard(&mLock);
  auto found = mIds.find(name);
  if (found != mIds.end()) return cNameId(found->second);
  auto id = static_cast<std::int32_t>(mIds.size() + 1);
  auto inserted = mIds.emplace(name, id).first;
  mNames.push_back(&inserted->first);
  return cNameId(id);
}

cNameId cNameTable::FindId(const std::string& name) {
  cLockGuard guard(&mLock);
  auto found = mIds.find(name);
  return found != mIds.end() ? cNameId(found->second) : cNameId();
}

const std::string& cNameTable::FindString(cNameId id) const {
  std::int32_t index = id.Value() - 1;
  if (index < 0 || index >= static_cast<std::int32_t>(mNames.size())) return kEmpty;
  return *mNames[static_cast<size_t>(index)];
}

const std::string& cNameTable::GetString(cNameId id) {
  cLockGuard guard(&mLock);
  return FindString(id);
}

int cNameTable::Count() {
  cLockGuard guard(&mLock);
  return static_cast<int>(mNames.size());
}

cNameId::cNameId(const char* name) : mId(cNameTable::Instance()->GetId(name ? name : "").Value()) {}
cNameId::cNameId(const std::string& name) : mId(cNameTable::Instance()->GetId(name).Value()) {}

const std::string& cNameId::GetString() const { return cNameTable::Instance()->GetString(*this); }

cNameId DefaultNameId() {
  static const cNameId id("default");
  return id;
}

// Built during static initialisation, before the service list, so it is destroyed after it.
[[maybe_unused]] static const cNameId gDefaultId = DefaultNameId();
