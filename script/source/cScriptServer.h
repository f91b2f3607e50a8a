// The script service: every native function that scripts may call, one handler per
// name id, and the "scripts" resource type. Filled at start-up on the main thread,
// only read afterwards.
#pragma once

#include <string>

#include "basic/source/win32/cEventMap.h"
#include "basic/source/win32/cService.h"
#include "script/source/cScriptCall.h"

struct lua_State;

class cScriptServer : public cSingleton<cScriptServer> {
 public:
  cScriptServer();
  ~cScriptServer() override;
  const char* GetTypeName() const override { return "cScriptServer"; }

  // A later registration of the same name replaces the earlier handler.
  void RegisterFunction(const std::string& name, const cScriptFunctionPtr& handler);
  void Register(cNameId id, const cScriptFunctionPtr& handler);
  // Binds every registered function into the state as a global, in id order.
  void ExportAll(cScriptState* state);

  // The one native function behind every bound global.
  static int Dispatch(lua_State* lua);
  // "log": each argument as one plain entry, with no separator.
  void Log(cScriptCall* call);

  const cEventMap<void(cScriptCall*)>& GetFunctions() const { return mFunctions; }

 private:
  cEventMap<void(cScriptCall*)> mFunctions;
};
