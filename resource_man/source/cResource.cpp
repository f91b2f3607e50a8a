#include "resource_man/source/cResource.h"

#include <algorithm>

#include "basic/source/cMemoryStream.h"
#include "resource_man/source/cDataSource.h"
#include "resource_man/source/cFileSource.h"
#include "resource_man/source/cResourceManager.h"

cResource::cResource(const cNameId* name, cDataSource* source)
    : mDataSource(source), mName(name ? *name : cNameId()) {}

cResource::~cResource() { delete mDataSource; }

std::string cResource::Describe() const {
  auto* file = dynamic_cast<cFileSource*>(mDataSource);
  // The container joins folder and file with a backslash; the log shows the path as the
  // system writes it.
  std::string where = file ? file->GetPath() : "in an archive";
  if (file) std::replace(where.begin(), where.end(), '\\', '/');
  return mName.GetString() + " (" + where + ")";
}

void cResource::Configure(const cXmlNode* /*element*/) {}

void cResource::WriteCompiled(cStream& output) {
  if (!mDataSource) return;
  cMemoryStream bytes;
  if (mDataSource->ReadAll(bytes)) output.CopyFrom(bytes, cStream::kAll);
}

int cResource::AddRef() {
  cLockGuard guard(&cResourceManager::Instance()->GetLock());
  // The count goes up whether or not the load worked: the type logs its own failures.
  if (mRefCount == 0) Load();
  return ++mRefCount;
}

void cResource::Release() { ReleaseCounted(); }

int cResource::ReleaseCounted() {
  cResourceManager* manager = cResourceManager::Instance();
  cLockGuard guard(&manager->GetLock());
  if (mRefCount <= 0) return 0;
  if (--mRefCount != 0) return mRefCount;
  Unload();
  // Its container is gone, so nothing else would ever delete it. While the manager is
  // being destroyed it deletes the orphans itself.
  if (mOrphaned && cResourceManager::Alive()) manager->DestroyOrphan(this);
  return 0;
}

int cResource::ReleaseRef() {
  // After the manager is gone at exit its resources are deleted too: a late holder's
  // resource must not be touched at all.
  if (!cResourceManager::Alive()) return 0;
  return ReleaseCounted();
}
