// The process-wide table behind cNameId. Not a service: it exists from static
// initialisation on and outlives every service.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "basic/source/win32/cLockGuard.h"
#include "basic/source/win32/cNameId.h"

class cNameTable {
 public:
  static cNameTable* Instance();

  // Interns the name under the table's lock; a new name gets the entry count as its id.
  cNameId GetId(const std::string& name);
  // The id of a name already interned; the invalid id (-1) otherwise. Never adds.
  cNameId FindId(const std::string& name);
  // The name of an id, under the lock. The reference stays valid: entries never move.
  const std::string& GetString(cNameId id);
  // The same without the lock, for callers that hold it (Lock()).
  const std::string& FindString(cNameId id) const;
  cCriticalSection& Lock() { return mLock; }
  int Count();

 private:
  cNameTable() = default;

  cCriticalSection mLock;
  std::unordered_map<std::string, std::int32_t> mIds;
  // Reverse lookup: the key stored in the map for each id (map nodes never move).
  std::vector<const std::string*> mNames;
};
