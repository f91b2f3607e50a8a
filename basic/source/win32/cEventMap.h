// Named events with at most one handler each: an ordered map from a name id to a
// shared delegate handle. Scene objects keep their events in one, the script service
// its native functions. Map nodes never move, so a key's address stays valid for the
// life of the map.
#pragma once

#include <map>

#include "basic/source/win32/cDelegate.h"
#include "basic/source/win32/cNameId.h"

template <typename Signature>
class cEventMap {
 public:
  using Handler = cDelegatePtr<Signature>;
  using Map = std::map<cNameId, Handler>;

  // The entry of the id, made empty when missing.
  Handler& Get(cNameId id) { return mMap[id]; }
  // The entry of the id, or null when there is none.
  const Handler* Find(cNameId id) const {
    auto found = mMap.find(id);
    return found == mMap.end() ? nullptr : &found->second;
  }
  // The stored key of the id (stable address), or null.
  const cNameId* FindKey(cNameId id) const {
    auto found = mMap.find(id);
    return found == mMap.end() ? nullptr : &found->first;
  }
  bool Empty() const { return mMap.empty(); }
  void Clear() { mMap.clear(); }

  typename Map::const_iterator begin() const { return mMap.begin(); }
  typename Map::const_iterator end() const { return mMap.end(); }

 private:
  Map mMap;
};
