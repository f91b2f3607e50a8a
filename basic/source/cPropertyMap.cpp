/*
 * Both lookups search by name id, and an absent name adds no entry to the map.
 */
#include "basic/source/cPropertyMap.h"

cPropertyRef cPropertyMap::Get(const std::string& name) const { return Get(cNameId(name)); }

cPropertyRef cPropertyMap::Get(cNameId name) const {
  auto found = mProperties.find(name);
  return found != mProperties.end() ? found->second : cPropertyRef();
}
