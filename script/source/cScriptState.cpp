#include "script/source/cScriptState.h"

#include <lua.hpp>

#include <chrono>
#include <cmath>
#include <cstdlib>

#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cNameTable.h"
#include "script/source/cScriptIntArg.h"
#include "script/source/cScriptResource.h"
#include "script/source/cScriptServer.h"
#include "script/source/cStringValue.h"

static const char kLogSource[] = "..\\..\\script\\source\\cScriptState.cpp";

// Sections: limits (memory, time, patterns, precompiled chunks), libraries and the
// random functions, construction, arguments and results, calls by name, "using".

namespace {

// --- Limits ---------------------------------------------------------------------------

std::size_t gMemoryLimit = cScriptState::kDefaultMemoryLimit;
double gTimeBudget = cScriptState::kDefaultTimeBudget;
// Instructions between two looks at the clock.
constexpr int kHookInstructions = 10000;
// Lua's matcher recurses once per quantified item and per capture: more than this
// many in one pattern could exhaust the C stack.
constexpr int kMaxPatternItems = 200;

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Lua takes a chunk as precompiled by its first byte alone, and its loader of
// precompiled chunks is not safe against crafted input: text only.
int LoadText(lua_State* lua, const char* data, std::size_t size, const char* chunkName) {
  if (size > 0 && data[0] == LUA_SIGNATURE[0]) {
    lua_pushstring(lua, "precompiled chunks are not accepted");
    return LUA_ERRSYNTAX;
  }
  return luaL_loadbuffer(lua, data, size, chunkName);
}

// loadstring, text only.
int LoadStringText(lua_State* lua) {
  std::size_t size = 0;
  const char* text = luaL_checklstring(lua, 1, &size);
  const char* chunkName = luaL_optstring(lua, 2, text);
  if (LoadText(lua, text, size, chunkName) == 0) return 1;
  lua_pushnil(lua);
  lua_insert(lua, -2);
  return 2;
}

// load, text only: the reader's pieces are joined first, then loaded as one text.
int LoadPiecesText(lua_State* lua) {
  luaL_checktype(lua, 1, LUA_TFUNCTION);
  const char* chunkName = luaL_optstring(lua, 2, "=(load)");
  lua_settop(lua, 2);
  luaL_Buffer buffer;
  luaL_buffinit(lua, &buffer);
  for (;;) {
    lua_pushvalue(lua, 1);
    lua_call(lua, 0, 1);
    if (lua_isnil(lua, -1)) {
      lua_pop(lua, 1);
      break;
    }
    if (!lua_isstring(lua, -1)) return luaL_error(lua, "reader function must return a string");
    if (lua_objlen(lua, -1) == 0) {
      lua_pop(lua, 1);
      break;
    }
    luaL_addvalue(&buffer);
  }
  luaL_pushresult(&buffer);
  std::size_t size = 0;
  const char* text = lua_tolstring(lua, -1, &size);
  if (LoadText(lua, text, size, chunkName) == 0) return 1;
  lua_pushnil(lua);
  lua_insert(lua, -2);
  return 2;
}

int PatternItems(const char* pattern, std::size_t size) {
  int items = 0;
  for (std::size_t i = 0; i < size; ++i) {
    char c = pattern[i];
    if (c == '%') {
      ++i;  // an escaped character is never a quantifier or a capture
    } else if (c == '?' || c == '*' || c == '+' || c == '-' || c == '(' || c == ')') {
      ++items;
    }
  }
  return items;
}

// string.find, match, gmatch and gsub: the original (upvalue 1) after the pattern check.
int CheckedPatternFunction(lua_State* lua) {
  std::size_t size = 0;
  const char* pattern = lua_tolstring(lua, 2, &size);
  // A plain find takes the pattern literally.
  bool plain = lua_gettop(lua) >= 4 && lua_toboolean(lua, 4) && lua_tocfunction(lua, lua_upvalueindex(2));
  if (pattern && !plain && PatternItems(pattern, size) > kMaxPatternItems)
    return luaL_error(lua, "pattern too complex (more than %d repeated items and captures)", kMaxPatternItems);
  int arguments = lua_gettop(lua);
  lua_pushvalue(lua, lua_upvalueindex(1));
  lua_insert(lua, 1);
  lua_call(lua, arguments, LUA_MULTRET);
  return lua_gettop(lua);
}

void WrapPatternFunction(lua_State* lua, const char* name, bool hasPlainFlag) {
  lua_getfield(lua, -1, name);
  if (hasPlainFlag)
    lua_pushcfunction(lua, CheckedPatternFunction);  // any C function marks "has the flag"
  else
    lua_pushnil(lua);
  lua_pushcclosure(lua, CheckedPatternFunction, 2);
  lua_setfield(lua, -2, name);
}

// --- Libraries ------------------------------------------------------------------------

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
  lua_pushcfunction(mLua, LoadStringText);
  lua_setglobal(mLua, "loadstring");
  lua_pushcfunction(mLua, LoadPiecesText);
  lua_setglobal(mLua, "load");

  lua_getglobal(mLua, LUA_STRLIBNAME);
  WrapPatternFunction(mLua, "find", true);
  WrapPatternFunction(mLua, "match", false);
  WrapPatternFunction(mLua, "gmatch", false);
  WrapPatternFunction(mLua, "gsub", false);
  lua_pop(mLua, 1);

  lua_getglobal(mLua, LUA_MATHLIBNAME);
  lua_pushcfunction(mLua, MathRandom);
  lua_setfield(mLua, -2, "random");
  lua_pushcfunction(mLua, MathRandomSeed);
  lua_setfield(mLua, -2, "randomseed");
  lua_pop(mLua, 1);
}

void cScriptState::SetLimits(std::size_t memoryBytes, double seconds) {
  gMemoryLimit = memoryBytes;
  gTimeBudget = seconds;
}

void* cScriptState::Allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize) {
  auto* state = static_cast<cScriptState*>(self);
  if (!block) oldSize = 0;
  if (newSize == 0) {
    std::free(block);
    state->mMemoryUsed -= oldSize;
    return nullptr;
  }
  // Only growth can be refused: Lua relies on shrinking to succeed.
  if (newSize > oldSize && state->mMemoryUsed - oldSize + newSize > state->mMemoryLimit) return nullptr;
  void* moved = std::realloc(block, newSize);
  if (!moved) return nullptr;
  state->mMemoryUsed = state->mMemoryUsed - oldSize + newSize;
  return moved;
}

cScriptState* cScriptState::Owner(lua_State* lua) {
  void* self = nullptr;
  lua_getallocf(lua, &self);
  return static_cast<cScriptState*>(self);
}

void cScriptState::CountHook(lua_State* lua, lua_Debug*) {
  cScriptState* state = Owner(lua);
  if (state->mRunDepth == 0 || SteadySeconds() <= state->mDeadline) return;
  // Logged here once per run: the error may be caught inside the script (pcall, a
  // coroutine), but every later look at the clock raises it again.
  if (!state->mOverrun) {
    state->mOverrun = true;
    LOG(kLogError, "\nScript['%s'] error: ran past its time budget of %g seconds\n",
        cNameTable::Instance()->GetString(state->mName).c_str(), state->mTimeBudget);
  }
  luaL_error(lua, "time budget exceeded");
}

int cScriptState::ProtectedCall(int arguments) {
  if (mRunDepth++ == 0) {
    mDeadline = SteadySeconds() + mTimeBudget;
    mOverrun = false;
  }
  int status = lua_pcall(mLua, arguments, LUA_MULTRET, 0);
  --mRunDepth;
  return status;
}

cScriptState::cScriptState(cNameId name, const char* text, std::size_t size) : mName(name) {
  mMemoryLimit = gMemoryLimit;
  mTimeBudget = gTimeBudget;
  mLua = lua_newstate(&cScriptState::Allocate, this);
  if (!mLua) return;
  lua_atpanic(mLua, [](lua_State*) -> int { std::abort(); });
  // Coroutines made later inherit the hook.
  lua_sethook(mLua, &cScriptState::CountHook, LUA_MASKCOUNT, kHookInstructions);
  OpenLibraries();

  lua_pushcclosure(mLua, &cScriptState::Using, 0);
  lua_setfield(mLua, LUA_GLOBALSINDEX, "using");

  cScriptServer::Instance()->ExportAll(this);

  mIncluding.push_back(mName);
  if (LoadText(mLua, text, size, nullptr) != 0) {
    LogScriptError(kCompileErrorLine, mName, mLua);
  } else if (ProtectedCall(0) != 0) {
    LogScriptError(kRunErrorLine, mName, mLua);
  }
  mIncluding.clear();
  lua_settop(mLua, 0);
}

cScriptState::~cScriptState() {
  // Closing runs the scripts' __gc metamethods: they get a budget of their own.
  mRunDepth = 1;
  mDeadline = SteadySeconds() + mTimeBudget;
  mOverrun = false;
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

bool cScriptState::HasRoom(int slots) {
  if (lua_checkstack(mLua, slots)) return true;
  // One line per native call, however many of its pushes fail.
  if (mPushFailed) return false;
  mPushFailed = true;
  LOG(kLogError, "\nScript['%s'] error: no stack room for %i more values\n",
      cNameTable::Instance()->GetString(mName).c_str(), slots);
  return false;
}

void cScriptState::PushInt(int value) {
  if (HasRoom(1)) lua_pushinteger(mLua, value);
}

void cScriptState::PushBool(bool value) {
  if (HasRoom(1)) lua_pushinteger(mLua, value ? 1 : 0);
}

void cScriptState::PushString(const std::string& text) {
  if (HasRoom(1)) lua_pushstring(mLua, text.c_str());
}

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
  int count = static_cast<int>(mArguments.size());
  if (!HasRoom(count + 1)) {
    mPushFailed = false;  // this call alone failed
    ClearArguments();
    return;
  }
  lua_getfield(mLua, LUA_GLOBALSINDEX, functionName);
  if (!lua_isfunction(mLua, -1)) {
    ClearArguments();
    lua_settop(mLua, base);
    return;
  }
  for (auto& argument : mArguments) argument->Push(this);
  ClearArguments();
  if (ProtectedCall(count) != 0) LogScriptError(kCallErrorLine, mName, mLua);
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
  cScriptState* state = Owner(lua);
  cNameId name = cNameTable::Instance()->GetId(nameText);
  for (cNameId running : state->mIncluding) {
    if (running == name) {
      // Including it again would never end: each level loads it once more.
      LOG(kLogLocated, "Script '%s' is already being included\n", nameText);
      return 0;
    }
  }
  {
    std::string text;
    if (!ReadScriptText(name, &text)) return 0;
    if (LoadText(lua, text.data(), text.size(), nullptr) != 0) {
      const char* message = lua_tostring(lua, -1);
      SetLogLocation(kLogLocated, kLogSource, kUsingCompileErrorLine);
      LogMessage("Compile error(%s): %s\n", nameText, message ? message : "");
      lua_settop(lua, base);
      return 0;
    }
  }
  // A run-time error is returned to the caller as the message, not logged.
  state->mIncluding.push_back(name);
  lua_pcall(lua, 0, LUA_MULTRET, 0);
  state->mIncluding.pop_back();
  return lua_gettop(lua) - base;
}
