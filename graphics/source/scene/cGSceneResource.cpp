/*
 * Ties the life of a loaded scene to a named resource. Construction enters the resource in one
 * shared registry and destruction takes it out, both under the resource manager's lock and skipped
 * when no manager is alive. Load reads the whole data source into memory and parses it; Unload
 * drops the scene but leaves the registry entry.
 */
#include "graphics/source/scene/cGSceneResource.h"

#include <string>

#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/cLog.h"
#include "resource_man/source/cDataSource.h"
#include "resource_man/source/cResourceManager.h"

static const char kLogSource[] = "..\\..\\graphics\\source\\scene\\cGSceneResource.cpp";

cResourceRegistry& GetGSceneRegistry() {
  static cResourceRegistry registry;
  return registry;
}

cGSceneResource::cGSceneResource(const cNameId* name, cDataSource* source) : cResource(name, source) {
  if (cResourceManager* manager = cResourceManager::Alive()) {
    cLockGuard lock(&manager->GetLock());
    GetGSceneRegistry().Register(this);
  }
}

cGSceneResource::~cGSceneResource() {
  if (cResourceManager* manager = cResourceManager::Alive()) {
    cLockGuard lock(&manager->GetLock());
    // Removal goes by name, so the entry is checked first: another resource registered under the
    // same name keeps its place.
    if (GetGSceneRegistry().Find(mName) == this) GetGSceneRegistry().Unregister(mName);
  }
}

cNameId cGSceneResource::TypeId() {
  static const cNameId id("gscene");
  return id;
}

cResourceRegistry& cGSceneResource::GetRegistry() { return GetGSceneRegistry(); }

bool cGSceneResource::Load() {
  cMemoryStream bytes;
  if (!mDataSource || !mDataSource->ReadAll(bytes)) return true;
  bytes.Seek(0, cStream::kBegin);
  // Parsed into a separate object, so that a half-read scene never becomes visible through
  // GetScene.
  auto scene = std::make_unique<cGScene>();
  std::string error;
  if (!scene->Read(bytes, &error)) {
    LOG(kLogLocated, "Scene '%s' refused: %s\n", mName.GetString().c_str(), error.c_str());
    mScene.reset();
    return true;
  }
  mScene = std::move(scene);
  return true;
}

bool cGSceneResource::Unload() {
  mScene.reset();
  return true;
}

void RegisterGSceneResource() {
  cResourceManager* manager = cResourceManager::Instance();
  manager->RegisterType(cGSceneResource::TypeId(), &CreateResource<cGSceneResource>);
  manager->RegisterExtension("gscene", cGSceneResource::TypeId());
}
