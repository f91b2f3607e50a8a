// The process-wide table behind cNameId. Not a service: it exists from static
// initialisation on and outlives every service.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "basic/source/win32/cLockGuard.h"
#include "basic/source/win32/cNameId.h"

class cNameTable {
 public:
  static cNameTable* Instance();

  // Interns the name under the table's lock; a new name gets the entry count as its id.
  cNameId GetId(std::string_view name);
  // The same, with whether the name is an XML name: decided once, when the table takes the
  // name, so a reader meeting it again and again does not check it again.
  cNameId GetId(std::string_view name, bool* xmlName);
  // The id of a name already interned; the invalid id (-1) otherwise. Never adds.
  cNameId FindId(std::string_view name);
  // The name of an id, under the lock. The reference stays valid: entries never move.
  const std::string& GetString(cNameId id);
  // The same without the lock, for callers that hold it (Lock()).
  const std::string& FindString(cNameId id) const;
  // Whether the id's name is an XML name, for callers that hold the lock; false for an id
  // never handed out.
  bool IsXmlName(cNameId id) const;
  cCriticalSection& Lock() { return mLock; }
  int Count();

 private:
  cNameTable() = default;

  cCriticalSection mLock;
  struct Entry {
    std::string name;
    bool xmlName;
  };
  // The names in id order; a deque, so an entry never moves and the map's keys stay valid.
  std::deque<Entry> mEntries;
  std::unordered_map<std::string_view, std::int32_t> mIds;
};
