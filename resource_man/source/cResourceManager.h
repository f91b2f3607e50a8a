// The resource service: the resource types (type name -> creator), the file extensions
// (extension -> type), the open containers, and the one lock under which references are
// counted and resources load and unload. The lock is re-entrant: a load that takes
// references to other resources loads them inside it. It also keeps the orphans: the
// resources whose container closed while something still held them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "basic/source/win32/cLockGuard.h"
#include "basic/source/win32/cNameId.h"
#include "basic/source/win32/cService.h"
#include "resource_man/source/cResource.h"

class cResourcesContainer;
class cStream;

class cResourceManager : public cSingleton<cResourceManager> {
 public:
  cResourceManager();
  ~cResourceManager() override;
  const char* GetTypeName() const override { return "cResourceManager"; }

  // The manager while it exists and is not being destroyed, else null; never creates it.
  static cResourceManager* Alive();

  cCriticalSection& GetLock() { return mLock; }
  // Different for every manager made in the process; registries keep entries only for
  // the manager that made them.
  std::uint32_t GetGeneration() const { return mGeneration; }

  // A second registration replaces the creator (type) or the type (extension).
  void RegisterType(cNameId type, cResourceCreator creator);
  void RegisterExtension(const std::string& extension, cNameId type);
  cResourceCreator FindCreator(cNameId type) const;
  // The type registered for the extension (compared in lower case), or an invalid id.
  cNameId FindExtensionType(const std::string& extension) const;

  // A resource of the extension's type, or null when the extension or its type has no
  // creator. The source is the new resource's; on null the caller still owns it.
  cResource* CreateResourceForFile(const std::string& extension, const cNameId* name, cDataSource* source);

  // The container key is the path's file name with its extension: false when a container
  // with that key is open already; true otherwise, also when the path held nothing.
  bool OpenContainer(const std::string& path);
  // Writes the open container of the path's key as a packed archive; false when none is
  // open, or when a resource could not be read and was left out (logged).
  bool PackContainer(const std::string& path, cStream& output);
  // Destroys the container; false when none. Its unreferenced resources are unloaded
  // and deleted; the referenced ones leave their registries and live on as orphans until
  // their last release. While the manager is being destroyed, all are deleted.
  bool CloseContainer(const std::string& path);
  void CloseAllContainers();
  cResourcesContainer* FindContainer(const std::string& path) const;

  // Under the lock, from a closing container: takes the referenced resource out of the
  // registries it entered and keeps it until its last release.
  void AdoptOrphan(cResource* resource);
  // Under the lock, from the orphan's last release: deletes it.
  void DestroyOrphan(cResource* resource);
  // The orphan whose destructor is running (registries leave newer entries alone), or null.
  const cResource* GetDyingOrphan() const { return mDyingOrphan; }
  std::size_t GetOrphanCount() const { return mOrphans.size(); }

  // The registries of the types this module owns.
  void RegisterXmlResource(cResource* resource);
  void UnregisterXmlResource(cNameId name);
  void RegisterTextsResource(cResource* resource);
  void UnregisterTextsResource(cNameId name);
  void RegisterDataAccessor(cResource* resource);
  void UnregisterDataAccessor(cNameId name);

 private:
  static std::string ContainerKey(const std::string& path);

  cCriticalSection mLock;
  std::map<cNameId, cResourceCreator> mCreators;
  std::map<std::string, cResourcesContainer*> mContainers;
  std::map<std::string, cNameId> mExtensions;
  std::vector<cResource*> mOrphans;  // owned, in the order they were orphaned
  const cResource* mDyingOrphan = nullptr;
  bool mDestroying = false;
  std::uint32_t mGeneration;
};

// The bytes behind the data accessor (or texture) registered under the id, read through
// its data source into the stream (emptied first). False when there is no such resource
// or it has no bytes. Takes no reference and no lock.
bool WriteDataBlob(cNameId name, cStream& output);
bool WriteTextureBlob(cNameId name, cStream& output);
