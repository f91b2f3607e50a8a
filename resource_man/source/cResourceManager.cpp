/*
 * Ties type names and file extensions to creators, and governs how long containers and orphaned
 * resources live. Creation goes from extension to type to creator. A resource still referenced
 * when its container closes passes through AdoptOrphan, and its last release ends in
 * DestroyOrphan; both change the orphan list under mLock. Destruction first makes Alive return
 * null, then closes the containers, then deletes the remaining orphans. The blob functions at the
 * end skip reference counting and copy straight from a resource's data source.
 */
#include "resource_man/source/cResourceManager.h"

#include <algorithm>
#include <utility>

#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cPath.h"
#include "resource_man/source/cDataAccessorResource.h"
#include "resource_man/source/cDataSource.h"
#include "resource_man/source/cResourceRegistry.h"
#include "resource_man/source/cResourcesContainer.h"
#include "resource_man/source/cTextsResource.h"
#include "resource_man/source/cXmlResource.h"

cResourceManager::cResourceManager() {
  static std::uint32_t made = 0;
  // The counter is static and outlives each manager, so the first one gets 1 and a later one 2.
  mGeneration = ++made;
  RegisterType(cXmlResource::TypeId(), &CreateResource<cXmlResource>);
  RegisterType(cTextsResource::TypeId(), &CreateResource<cTextsResource>);
  RegisterType(cDataAccessorResource::TypeId(), &CreateResource<cDataAccessorResource>);
  RegisterExtension("xml", cXmlResource::TypeId());
  RegisterExtension("dat", cDataAccessorResource::TypeId());
}

cResourceManager::~cResourceManager() {
  // From here on resources leave the registries alone and holders stop releasing.
  mDestroying = true;
  CloseAllContainers();
  // Orphans still held at exit go the way every other resource does.
  while (!mOrphans.empty()) {
    cResource* orphan = mOrphans.front();
    mOrphans.erase(mOrphans.begin());
    // Called directly, whatever the count: ReleaseRef does nothing once Alive returns null, so
    // holders can no longer bring the count to zero.
    orphan->Unload();
    delete orphan;
  }
}

cResourceManager* cResourceManager::Alive() {
  cResourceManager* manager = Peek();
  // The flag matters while the destructor's body runs, when the object still exists but must
  // already count as gone.
  return IsCreated() && manager && !manager->mDestroying ? manager : nullptr;
}

void cResourceManager::RegisterType(cNameId type, cResourceCreator creator) { mCreators[type] = creator; }

void cResourceManager::RegisterExtension(const std::string& extension, cNameId type) {
  // Lowered here and in both lookups, so "XML" and "xml" share one entry.
  mExtensions[ToLower(extension)] = type;
}

cResourceCreator cResourceManager::FindCreator(cNameId type) const {
  auto found = mCreators.find(type);
  return found != mCreators.end() ? found->second : nullptr;
}

cNameId cResourceManager::FindExtensionType(const std::string& extension) const {
  auto found = mExtensions.find(ToLower(extension));
  return found != mExtensions.end() ? found->second : cNameId();
}

cResource* cResourceManager::CreateResourceForFile(const std::string& extension, const cNameId* name,
                                                   cDataSource* source) {
  auto type = mExtensions.find(ToLower(extension));
  if (type == mExtensions.end()) return nullptr;
  cResourceCreator creator = FindCreator(type->second);
  return creator ? creator(name, source) : nullptr;
}

// The folder plays no part, so two paths that differ only in their folder name the same container
// and cannot be open together.
std::string cResourceManager::ContainerKey(const std::string& path) { return cPath(path).GetFileName(); }

bool cResourceManager::OpenContainer(const std::string& path) {
  std::string key = ContainerKey(path);
  if (mContainers.count(key)) return false;
  mContainers[key] = new cResourcesContainer(path);
  return true;
}

bool cResourceManager::PackContainer(const std::string& path, cStream& output) {
  cResourcesContainer* container = FindContainer(path);
  if (!container) return false;
  return container->WriteArchive(output);
}

bool cResourceManager::CloseContainer(const std::string& path) {
  auto found = mContainers.find(ContainerKey(path));
  if (found == mContainers.end()) return false;
  cResourcesContainer* container = found->second;
  // Taken out of the map before the delete, so a lookup made during the container's destruction
  // cannot return it.
  mContainers.erase(found);
  delete container;
  return true;
}

void cResourceManager::CloseAllContainers() {
  // The first entry is fetched anew on each pass, so no iterator has to stay valid across a
  // container's destructor.
  while (!mContainers.empty()) {
    cResourcesContainer* container = mContainers.begin()->second;
    mContainers.erase(mContainers.begin());
    delete container;
  }
}

void cResourceManager::AdoptOrphan(cResource* resource) {
  cLockGuard guard(&mLock);
  // By name, as its destructor would have done had the container deleted it.
  for (cResourceRegistry* registry : resource->mRegistries) registry->Unregister(resource->GetName());
  resource->mOrphaned = true;
  mOrphans.push_back(resource);
}

void cResourceManager::DestroyOrphan(cResource* resource) {
  cLockGuard guard(&mLock);
  auto found = std::find(mOrphans.begin(), mOrphans.end(), resource);
  // A resource that is not in the list is left alone, which keeps a repeated call from deleting
  // twice.
  if (found == mOrphans.end()) return;
  // Erased before the delete, because a nested call changes the same vector and would invalidate
  // the iterator.
  mOrphans.erase(found);
  // An orphan's destructor may release another orphan, which dies inside it.
  const cResource* outer = std::exchange(mDyingOrphan, resource);
  delete resource;
  // Restores the enclosing orphan: if A's destructor releases B, the field goes from A to B, back
  // to A, and then to null.
  mDyingOrphan = outer;
}

cResourcesContainer* cResourceManager::FindContainer(const std::string& path) const {
  auto found = mContainers.find(ContainerKey(path));
  return found != mContainers.end() ? found->second : nullptr;
}

void cResourceManager::RegisterXmlResource(cResource* resource) { GetXmlRegistry().Register(resource); }
void cResourceManager::UnregisterXmlResource(cNameId name) { GetXmlRegistry().Unregister(name); }
void cResourceManager::RegisterTextsResource(cResource* resource) { GetTextsRegistry().Register(resource); }
void cResourceManager::UnregisterTextsResource(cNameId name) { GetTextsRegistry().Unregister(name); }
void cResourceManager::RegisterDataAccessor(cResource* resource) { GetDataAccessorRegistry().Register(resource); }
void cResourceManager::UnregisterDataAccessor(cNameId name) { GetDataAccessorRegistry().Unregister(name); }

namespace {

// Works on unloaded resources too, since the bytes come from the data source. As no reference is
// held, the resource must stay alive for the whole call.
bool WriteBlob(cResourceRegistry& registry, cNameId name, cStream& output) {
  if (!cResourceManager::Alive()) return false;
  cResource* resource = registry.Find(name);
  if (!resource || !resource->GetDataSource()) return false;
  // Emptied only once a source is found: a failed lookup leaves the output untouched, but a failed
  // read leaves it empty.
  output.SetSize(0);
  // A memory stream is filled directly; other streams need the temporary buffer below, because
  // ReadAll accepts only a cMemoryStream.
  if (auto* memory = dynamic_cast<cMemoryStream*>(&output)) return resource->GetDataSource()->ReadAll(*memory);
  cMemoryStream bytes;
  if (!resource->GetDataSource()->ReadAll(bytes)) return false;
  output.CopyFrom(bytes, cStream::kAll);
  return output.GetSize() != 0;
}

}  // namespace

bool WriteDataBlob(cNameId name, cStream& output) { return WriteBlob(GetDataAccessorRegistry(), name, output); }

bool WriteTextureBlob(cNameId name, cStream& output) { return WriteBlob(GetTextureRegistry(), name, output); }
