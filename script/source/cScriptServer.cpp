#include "script/source/cScriptServer.h"

#include <lua.hpp>

#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cNameTable.h"
#include "script/source/cScriptResource.h"
#include "script/source/cScriptState.h"

static const char kLogSource[] = "..\\..\\script\\source\\cScriptServer.cpp";

namespace {
// The line that script log entries have always carried.
constexpr int kScriptLogLine = 64;
}  // namespace

cScriptServer::cScriptServer() {
  cScriptResource::RegisterType();
  RegisterFunction("log", MakeDelegate(this, &cScriptServer::Log));
}

cScriptServer::~cScriptServer() { mFunctions.Clear(); }

void cScriptServer::RegisterFunction(const std::string& name, const cScriptFunctionPtr& handler) {
  Register(cNameTable::Instance()->GetId(name), handler);
}

void cScriptServer::Register(cNameId id, const cScriptFunctionPtr& handler) { mFunctions.Get(id) = handler; }

void cScriptServer::ExportAll(cScriptState* state) {
  cNameTable* names = cNameTable::Instance();
  for (const auto& entry : mFunctions) {
    std::string name;
    {
      cLockGuard guard(&names->Lock());
      name = names->FindString(entry.first);
    }
    state->Bind(name, entry.first, &cScriptServer::Dispatch);
  }
}

int cScriptServer::Dispatch(lua_State* lua) {
  cScriptState* state = nullptr;
  int resultCount = 0;
  {
    auto* record = static_cast<cScriptState::BoundFunction*>(lua_touserdata(lua, lua_upvalueindex(1)));
    if (!record || !cScriptServer::IsCreated()) return 0;
    const cScriptFunctionPtr* found = cScriptServer::Instance()->mFunctions.Find(*record->id);
    if (!found || !*found) return 0;
    // A share of its own: the handler may re-register its name while it runs.
    cScriptFunctionPtr handler = *found;
    state = record->owner;
    resultCount = state->RunNative(lua, *handler);
  }
  // The handler's C++ objects are gone: a push that runs out of memory raises its Lua
  // error from here, where a longjmp skips no destructor.
  return state->PushResults(lua, resultCount);
}

void cScriptServer::Log(cScriptCall* call) {
  cScriptState* state = call->state;
  int count = state->GetArgCount();
  for (int i = 1; i <= count; ++i) {
    std::string text = state->GetString(i);
    SetLogLocation(kLogPlain, kLogSource, kScriptLogLine);
    LogMessage("%s", text.c_str());
  }
}
