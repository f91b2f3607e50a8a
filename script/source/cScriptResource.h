// A Lua script resource (type "scripts", files "*.lua"): loading it makes the one
// interpreter that runs the script, unloading closes it. Every script resource of the
// open folders and packs stands in the script registry, loaded or not.
#pragma once

#include <string>

#include "basic/source/win32/cNameId.h"
#include "resource_man/source/cResource.h"
#include "resource_man/source/cResourceRegistry.h"

class cScriptState;

class cScriptResource : public cResource {
 public:
  cScriptResource(const cNameId* name, cDataSource* source);
  ~cScriptResource() override;

  // Runs the script's top-level code; fails only without data.
  bool Load() override;
  bool Unload() override;
  cNameId GetTypeId() const override;

  // The resource manager's creator for "scripts".
  static cResource* Create(const cNameId* name, cDataSource* source);
  // Enters the type and the file extension "lua" in the resource manager.
  static void RegisterType();

  // For cResourcePtr<cScriptResource>.
  static cResourceRegistry& GetRegistry() { return GetScriptRegistry(); }

  // Null while the resource is not loaded.
  cScriptState* GetState() const { return mState; }

 private:
  cScriptState* mState = nullptr;
};

// The id of "scripts", interned once.
cNameId GetScriptsTypeId();

// The bytes of the named script resource; false when no script bears the name or its
// data cannot be read or is empty.
bool ReadScriptText(cNameId name, std::string* text);
