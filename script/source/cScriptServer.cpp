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
  auto* record = static_cast<cScriptState::BoundFunction*>(lua_touserdata(lua, lua_upvalueindex(1)));
  // A __gc metamethod may call in while its state closes after the service is gone.
  if (!record || !cScriptServer::IsCreated()) return 0;
  cScriptCall call;
  call.state = record->owner;
  call.result_count = 0;
  const cScriptFunctionPtr* found = cScriptServer::Instance()->mFunctions.Find(*record->id);
  if (!found || !*found) return 0;
  // A share of its own: the handler may re-register its name while it runs.
  cScriptFunctionPtr handler = *found;
  // Inside a coroutine the arguments sit on the coroutine's stack, not the state's
  // main one: the handler reads and pushes through the stack that made the call.
  lua_State* own = call.state->SwapLua(lua);
  call.state->TakePushFailed();
  handler->Invoke(&call);
  call.state->SwapLua(own);
  // Without room for every result the call returns none.
  if (call.state->TakePushFailed()) return 0;
  int top = lua_gettop(lua);
  return call.result_count < 0 ? 0 : (call.result_count > top ? top : call.result_count);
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
