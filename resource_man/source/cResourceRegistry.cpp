#include "resource_man/source/cResourceRegistry.h"

#include <algorithm>

#include "resource_man/source/cResource.h"
#include "resource_man/source/cResourceManager.h"

void cResourceRegistry::Register(cResource* resource) {
  cResourceManager* manager = cResourceManager::Alive();
  if (!manager || !resource) return;
  cLockGuard guard(&manager->GetLock());
  if (mGeneration != manager->GetGeneration()) {
    // Left by an earlier manager, whose resources are all gone.
    mResources.clear();
    mGeneration = manager->GetGeneration();
  }
  mResources[resource->GetName()] = resource;
  std::vector<cResourceRegistry*>& entered = resource->mRegistries;
  if (std::find(entered.begin(), entered.end(), this) == entered.end()) entered.push_back(this);
}

void cResourceRegistry::Unregister(cNameId name) {
  cResourceManager* manager = cResourceManager::Alive();
  if (!manager) return;
  cLockGuard guard(&manager->GetLock());
  if (mGeneration != manager->GetGeneration()) return;
  auto found = mResources.find(name);
  if (found == mResources.end()) return;
  const cResource* dying = manager->GetDyingOrphan();
  if (dying && found->second != dying) return;
  mResources.erase(found);
}

bool cResourceRegistry::IsCurrent() const {
  const cResourceManager* manager = cResourceManager::Alive();
  return manager && manager->GetGeneration() == mGeneration;
}

std::size_t cResourceRegistry::Count() const { return IsCurrent() ? mResources.size() : 0; }

cResource* cResourceRegistry::Find(cNameId name) const {
  if (!IsCurrent()) return nullptr;
  auto found = mResources.find(name);
  return found != mResources.end() ? found->second : nullptr;
}

// Function-local statics: made on first use, destroyed at exit. The manager is destroyed
// later than they are (the service list outlives them), but by then its alive flag is
// clear and the resource destructors no longer touch the registries.
#define VELMORA_REGISTRY(Accessor)     \
  cResourceRegistry& Accessor() {      \
    static cResourceRegistry registry; \
    return registry;                   \
  }
VELMORA_REGISTRY(GetSoundRegistry)
VELMORA_REGISTRY(GetSceneRegistry)
VELMORA_REGISTRY(GetXmlRegistry)
VELMORA_REGISTRY(GetScriptRegistry)
VELMORA_REGISTRY(GetTextureRegistry)
VELMORA_REGISTRY(GetDataAccessorRegistry)
VELMORA_REGISTRY(GetTextsRegistry)
#undef VELMORA_REGISTRY
