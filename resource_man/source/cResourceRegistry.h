// A process-wide map from name to the resource of one type that code looks up by name.
// Resources enter it in their constructors and leave it in their destructors, under the
// manager's lock and only while the manager exists. Entering assigns, so a container
// opened later overrides an earlier one; leaving goes by the name alone, except for an
// orphan (a resource whose container closed while it was held): it left its registries
// when its container closed, so its destructor must not take out a newer resource that
// registered the name since.
// Lookups take no lock: registries change only while containers open or close, on the
// main thread.
// Once the manager is being destroyed its resources no longer leave the registries, and
// it deletes them all; so a registry only answers for the manager that filled it, and a
// manager made afterwards starts from empty registries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "basic/source/win32/cNameId.h"

class cResource;

class cResourceRegistry {
 public:
  // Also notes the registry in the resource, for when its container closes.
  void Register(cResource* resource);
  // While an orphan is being destroyed, removes the entry only if it is that orphan.
  void Unregister(cNameId name);
  cResource* Find(cNameId name) const;
  std::size_t Count() const;

 private:
  // Whether the entries were made under the manager that is alive now.
  bool IsCurrent() const;

  std::map<cNameId, cResource*> mResources;
  std::uint32_t mGeneration = 0;  // of the manager that filled it
};

// One registry per type that is looked up by name; each is made on first use.
cResourceRegistry& GetSoundRegistry();
cResourceRegistry& GetSceneRegistry();
cResourceRegistry& GetXmlRegistry();
cResourceRegistry& GetScriptRegistry();
cResourceRegistry& GetTextureRegistry();
cResourceRegistry& GetDataAccessorRegistry();
cResourceRegistry& GetTextsRegistry();
