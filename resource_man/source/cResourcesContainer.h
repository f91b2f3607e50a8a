// One opened resource folder or packed archive: the resources it made, in creation
// order, and for an archive the file and the lock that every entry reads under, shared
// with the entries' sources so that they stay valid for a resource that outlives the
// container. Made and owned by the resource manager.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "basic/source/win32/cLockGuard.h"
#include "basic/source/win32/cNameId.h"
#include "platform/sys/files.h"

class cFileStream;

// One 16-byte entry of a packed archive's entry table.
struct cResourcesContainerEntry {
  std::uint32_t offset;     // of the data, from the start of the file
  std::uint32_t size;       // of the data in bytes
  std::uint32_t typeIndex;  // into the string table
  std::uint32_t nameIndex;  // into the string table
};
class cResource;
class cStream;
class cPath;

class cResourcesContainer {
 public:
  cResourcesContainer();
  explicit cResourcesContainer(const std::string& path);
  // Hands the referenced resources to the manager as orphans (while it is alive), then
  // unloads and deletes the others, then lets go of the archive file and lock.
  ~cResourcesContainer();
  cResourcesContainer(const cResourcesContainer&) = delete;
  cResourcesContainer& operator=(const cResourcesContainer&) = delete;

  // A folder is scanned; anything else is read as a packed archive.
  void Open(const std::string& path);
  void ScanFolder(const std::string& folder);
  void AddFile(const cPath& file);

  // Writes the container as a packed archive. A resource whose bytes cannot be read is
  // logged and left out; the result is then false.
  bool WriteArchive(cStream& output);

  const std::vector<cResource*>& GetResources() const { return mResources; }
  void DestroyResources();

 private:
  void OpenArchive(const std::string& path);

  // The folders the running scan has entered: a link back to one is a loop.
  std::set<platform::FolderIdentity> mScanned;
  std::shared_ptr<cCriticalSection> mLock;
  std::shared_ptr<cFileStream> mArchive;
  std::vector<cResource*> mResources;
};
