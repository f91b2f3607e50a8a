/*
 * Connects Lua scripts with the resource manager. A resource enters the script registry when it is
 * constructed and leaves it when destroyed, while its interpreter exists only between Load and
 * Unload. ReadScriptText goes through the registry to the data source, so a script's text can be
 * had without loading the resource.
 */
#include "script/source/cScriptResource.h"

#include "basic/source/cMemoryStream.h"
#include "resource_man/source/cDataSource.h"
#include "resource_man/source/cResourceManager.h"
#include "resource_man/source/cResourceRegistry.h"
#include "script/source/cScriptState.h"

namespace {

bool ReadAllBytes(cDataSource* source, std::string* text) {
  if (!source) return false;
  cMemoryStream bytes;
  // An empty source counts as a failure, so an empty script file does not load.
  if (!source->ReadAll(bytes) || bytes.Size() == 0) return false;
  text->assign(reinterpret_cast<const char*>(bytes.GetBuffer()), bytes.Size());
  return true;
}

}  // namespace

cNameId GetScriptsTypeId() {
  static const cNameId id("scripts");
  return id;
}

cScriptResource::cScriptResource(const cNameId* name, cDataSource* source) : cResource(name, source) {
  GetScriptRegistry().Register(this);
}

cScriptResource::~cScriptResource() {
  GetScriptRegistry().Unregister(GetName());
  delete mState;
  mState = nullptr;
}

cResource* cScriptResource::Create(const cNameId* name, cDataSource* source) {
  return new cScriptResource(name, source);
}

bool cScriptResource::Load() {
  std::string text;
  if (!ReadAllBytes(mDataSource, &text)) return false;
  // Done only after the new text is read: a failed reload keeps the old interpreter.
  delete mState;
  // Compile and run-time errors are logged by the state; the resource still loads.
  mState = new cScriptState(GetName(), text.data(), text.size());
  return true;
}

bool cScriptResource::Unload() {
  delete mState;
  mState = nullptr;
  return true;
}

cNameId cScriptResource::GetTypeId() const { return GetScriptsTypeId(); }

void cScriptResource::RegisterType() {
  cResourceManager* manager = cResourceManager::Instance();
  manager->RegisterType(GetScriptsTypeId(), &cScriptResource::Create);
  manager->RegisterExtension("lua", GetScriptsTypeId());
}

bool ReadScriptText(cNameId name, std::string* text) {
  cResource* resource = GetScriptRegistry().Find(name);
  if (!resource) return false;
  // The bytes are read from the source anew on each call.
  return ReadAllBytes(resource->GetDataSource(), text);
}
