#include "script/source/cScriptState.h"

#include <lua.hpp>

#include <cmath>

#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cNameTable.h"
#include "script/source/cScriptIntArg.h"
#include "script/source/cScriptResource.h"
#include "script/source/cScriptServer.h"
#include "script/source/cStringValue.h"

static const char kLogSource[] = "..\\..\\script\\source\\cScriptState";

// Sections: libraries and the random functions, construction, arguments and results,
// calls by name, "using".

namespace {

// Line numbers of the error entries, as the log has always shown them.
constexpr int kUsingCompileErrorLine = 28;
constexpr int kCompileErrorLine = 55;
constexpr int kRunErrorLine = 61;
constexpr int kCallErrorLine = 161;

// What lets a script start programs, touch files or leave the process.
const char* const kRemovedOsFunctions[] = {"execute", "remove", "rename", "tmpname", "exit", "getenv"};
const char* const kRemovedGlobals[] = {"dofile", "loadfile"};

// math.random over the engine's generator, with Lua's own argument rules.
int MathRandom(lua_State* lua) {
  lua_Number r = static_cast<lua_Number>(Rand() % kRandMax) / static_cast<lua_Number>(kRandMax);
  switch (lua_gettop(lua)) {
    case 0:
      lua_pushnumber(lua, r);
      break;
    case 1: {
      int upper = luaL_checkint(lua, 1);
      luaL_argcheck(lua, 1 <= upper, 1, "interval is empty");
      lua_pushnumber(lua, std::floor(r * upper) + 1);
      break;
    }
    case 2: {
      int lower = luaL_checkint(lua, 1);
      int upper = luaL_checkint(lua, 2);
      luaL_argcheck(lua, lower <= upper, 2, "interval is empty");
      lua_pushnumber(lua, std::floor(r * (upper - lower + 1)) + lower);
      break;
    }
    default:
      return luaL_error(lua, "wrong number of arguments");
  }
  return 1;
}

int MathRandomSeed(lua_State* lua) {
  SRand(static_cast<std::uint32_t>(luaL_checkint(lua, 1)));
  return 0;
}

void OpenLibrary(lua_State* lua, lua_CFunction open, const char* name) {
  lua_pushcfunction(lua, open);
  lua_pushstring(lua, name);
  lua_call(lua, 1, 0);
}

void LogScriptError(int line, cNameId name, lua_State* lua) {
  const char* message = lua_tostring(lua, -1);
  SetLogLocation(kLogError, kLogSource, line);
  LogMessage("\nScript['%s'] error: %s\n", cNameTable::Instance()->GetString(name).c_str(),
             message ? message : "");
}

}  // namespace

void cScriptState::OpenLibraries() {
  OpenLibrary(mLua, luaopen_base, "");
  OpenLibrary(mLua, luaopen_math, LUA_MATHLIBNAME);
  OpenLibrary(mLua, luaopen_string, LUA_STRLIBNAME);
  OpenLibrary(mLua, luaopen_table, LUA_TABLIBNAME);
  OpenLibrary(mLua, luaopen_os, LUA_OSLIBNAME);

  // Scripts come from data files: no running programs, no file access.
  lua_getglobal(mLua, LUA_OSLIBNAME);
  for (const char* name : kRemovedOsFunctions) {
    lua_pushnil(mLua);
    lua_setfield(mLua, -2, name);
  }
  lua_pop(mLua, 1);
  for (const char* name : kRemovedGlobals) {
    lua_pushnil(mLua);
    lua_setglobal(mLua, name);
  }

  lua_getglobal(mLua, LUA_MATHLIBNAME);
  lua_pushcfunction(mLua, MathRandom);
  lua_setfield(mLua, -2, "random");
  lua_pushcfunction(mLua, MathRandomSeed);
  lua_setfield(mLua, -2, "randomseed");
  lua_pop(mLua, 1);
}

cScriptState::cScriptState(cNameId name, const char* text, std::size_t size) : mName(name) {
  mLua = luaL_newstate();
  if (!mLua) return;
  OpenLibraries();

  lua_pushcclosure(mLua, &cScriptState::Using, 0);
  lua_setfield(mLua, LUA_GLOBALSINDEX, "using");

  cScriptServer::Instance()->ExportAll(this);

  if (luaL_loadbuffer(mLua, text, size, nullptr) != 0) {
    LogScriptError(kCompileErrorLine, mName, mLua);
  } else if (lua_pcall(mLua, 0, 0, 0) != 0) {
    LogScriptError(kRunErrorLine, mName, mLua);
  }
  lua_settop(mLua, 0);
}

cScriptState::~cScriptState() {
  if (mLua) lua_close(mLua);
  mLua = nullptr;
  ClearArguments();
  mBound.clear();
}

int cScriptState::GetArgCount() { return lua_gettop(mLua); }

int cScriptState::GetInt(int index) { return static_cast<int>(lua_tointeger(mLua, index)); }

float cScriptState::GetFloat(int index) { return static_cast<float>(lua_tonumber(mLua, index)); }

bool cScriptState::GetBool(int index) { return lua_toboolean(mLua, index) != 0; }

std::string cScriptState::GetString(int index) {
  const char* text = lua_tolstring(mLua, index, nullptr);
  return text ? std::string(text) : std::string();
}

void cScriptState::PushInt(int value) { lua_pushinteger(mLua, value); }

void cScriptState::PushBool(bool value) { lua_pushinteger(mLua, value ? 1 : 0); }

void cScriptState::PushString(const std::string& text) { lua_pushstring(mLua, text.c_str()); }

void cScriptState::QueueNumberArg(int value) { mArguments.push_back(std::make_unique<cScriptIntArg>(value)); }

void cScriptState::QueueStringArg(const std::string& text) {
  mArguments.push_back(std::make_unique<cStringValue>(text));
}

void cScriptState::ClearArguments() { mArguments.clear(); }

void cScriptState::Call(const char* functionName) {
  if (!mLua) {
    ClearArguments();
    return;
  }
  // Back to where the call began, which is the empty stack unless a native function
  // calls into the script: its own arguments and results then stay.
  int base = lua_gettop(mLua);
  lua_getfield(mLua, LUA_GLOBALSINDEX, functionName);
  if (!lua_isfunction(mLua, -1)) {
    ClearArguments();
    lua_settop(mLua, base);
    return;
  }
  int count = static_cast<int>(mArguments.size());
  for (auto& argument : mArguments) argument->Push(this);
  ClearArguments();
  if (lua_pcall(mLua, count, LUA_MULTRET, 0) != 0) LogScriptError(kCallErrorLine, mName, mLua);
  // Neither results nor the error message stay: the stack must not grow per call.
  lua_settop(mLua, base);
}

void cScriptState::Bind(const std::string& name, const cNameId& id, NativeFunction function) {
  mBound.push_back({this, &id});
  BoundFunction* record = &mBound.back();
  lua_pushstring(mLua, name.c_str());
  lua_pushlightuserdata(mLua, record);
  // The state's pointer, sized for a pointer on this machine; the dispatcher reads
  // only the record.
  auto* self = static_cast<cScriptState**>(lua_newuserdata(mLua, sizeof(cScriptState*)));
  *self = this;
  lua_pushcclosure(mLua, function, 2);
  lua_settable(mLua, LUA_GLOBALSINDEX);
}

int cScriptState::Using(lua_State* lua) {
  // May raise a Lua error, so it comes before anything with a destructor.
  const char* nameText = luaL_optlstring(lua, 1, "", nullptr);
  int base = lua_gettop(lua);
  {
    std::string text;
    cNameId name = cNameTable::Instance()->GetId(nameText);
    if (!ReadScriptText(name, &text)) return 0;
    if (luaL_loadbuffer(lua, text.data(), text.size(), nullptr) != 0) {
      const char* message = lua_tostring(lua, -1);
      SetLogLocation(kLogLocated, kLogSource, kUsingCompileErrorLine);
      LogMessage("Compile error(%s): %s\n", nameText, message ? message : "");
      lua_settop(lua, base);
      return 0;
    }
  }
  // A run-time error is returned to the caller as the message, not logged.
  lua_pcall(lua, 0, LUA_MULTRET, 0);
  return lua_gettop(lua) - base;
}
