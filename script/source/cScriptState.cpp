#include "script/source/cScriptState.h"

#include <lua.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cNameTable.h"
#include "script/source/cScriptIntArg.h"
#include "script/source/cScriptResource.h"
#include "script/source/cScriptServer.h"
#include "script/source/cStringValue.h"

static const char kLogSource[] = "..\\..\\script\\source\\cScriptState.cpp";

// Sections: limits (memory, time, patterns, precompiled chunks, long texts), libraries
// and the random functions, construction, arguments and results, calls by name, "using".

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

// What lets a script start programs, touch files or leave the process; and newproxy,
// the one way to make an object with a finaliser, which would run script code, and
// native calls, from inside any allocation.
const char* const kRemovedOsFunctions[] = {"execute", "remove", "rename", "tmpname", "exit", "getenv"};
const char* const kRemovedGlobals[] = {"dofile", "loadfile", "newproxy"};

#if LUA_VERSION_NUM >= 502
// Where tables honour __gc: setmetatable refuses a metatable that has one.
int SetMetatableWithoutFinaliser(lua_State* lua) {
  if (lua_istable(lua, 2)) {
    lua_getfield(lua, 2, "__gc");
    bool finaliser = !lua_isnil(lua, -1);
    lua_pop(lua, 1);
    if (finaliser) return luaL_error(lua, "finalisers are not allowed");
  }
  lua_pushvalue(lua, lua_upvalueindex(1));
  lua_insert(lua, 1);
  lua_call(lua, lua_gettop(lua) - 1, 1);
  return 1;
}
#endif

// The text of a string or a number without converting on Lua's stack: a conversion
// allocates, and an allocation may raise out of memory.
std::string TextAt(lua_State* lua, int index) {
  if (lua_type(lua, index) == LUA_TNUMBER) {
    char digits[LUAI_MAXNUMBER2STR];
    std::snprintf(digits, sizeof digits, LUA_NUMBER_FMT, static_cast<LUAI_UACNUMBER>(lua_tonumber(lua, index)));
    return digits;
  }
  const char* text = lua_type(lua, index) == LUA_TSTRING ? lua_tostring(lua, index) : nullptr;
  return text ? std::string(text) : std::string();
}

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
  std::string message = TextAt(lua, -1);
  SetLogLocation(kLogError, kLogSource, line);
  LogMessage("\nScript['%s'] error: %s\n", cNameTable::Instance()->GetString(name).c_str(), message.c_str());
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
#if LUA_VERSION_NUM >= 502
  lua_getglobal(mLua, "setmetatable");
  lua_pushcclosure(mLua, SetMetatableWithoutFinaliser, 1);
  lua_setglobal(mLua, "setmetatable");
#endif

  lua_getglobal(mLua, LUA_STRLIBNAME);
  WrapPatternFunction(mLua, "find", true);
  WrapPatternFunction(mLua, "match", false);
  WrapPatternFunction(mLua, "gmatch", false);
  WrapPatternFunction(mLua, "gsub", false);
  lua_pushcfunction(mLua, &cScriptState::RepeatText);
  lua_setfield(mLua, -2, "rep");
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

// string.rep: Lua's own builds the text in small pieces, each far under any limit,
// so a request for gigabytes took seconds to reach the limit (and a repeated empty
// text looped as long as asked). Here the result is one block, refused at once when
// the memory left cannot hold it, and filled by doubling copies.
int cScriptState::RepeatText(lua_State* lua) {
  std::size_t size = 0;
  const char* unit = luaL_checklstring(lua, 1, &size);
  lua_Number times = luaL_checknumber(lua, 2);
  if (size == 0 || !(times >= 1)) {
    lua_pushliteral(lua, "");
    return 1;
  }
  cScriptState* state = Owner(lua);
  lua_Number wanted = static_cast<lua_Number>(size) * std::floor(times);
  if (wanted > static_cast<lua_Number>(state->mMemoryLimit - state->mMemoryUsed)) {
    lua_pushliteral(lua, "not enough memory");
    return lua_error(lua);
  }
  std::size_t total = static_cast<std::size_t>(wanted);
  char* block = static_cast<char*>(lua_newuserdata(lua, total));
  std::memcpy(block, unit, size);
  for (std::size_t filled = size; filled < total;) {
    std::size_t step = filled < total - filled ? filled : total - filled;
    std::memcpy(block + filled, block, step);
    filled += step;
  }
  lua_pushlstring(lua, block, total);
  return 1;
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

int cScriptState::ProtectedRun(NativeFunction function, void* data) {
  if (mRunDepth++ == 0) {
    mDeadline = SteadySeconds() + mTimeBudget;
    mOverrun = false;
  }
  int status = lua_cpcall(mLua, function, data);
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
  if (mLua) lua_close(mLua);
  mLua = nullptr;
  ClearArguments();
  mBound.clear();
}

int cScriptState::GetArgCount() { return lua_gettop(mLua); }

int cScriptState::GetInt(int index) { return static_cast<int>(lua_tointeger(mLua, index)); }

float cScriptState::GetFloat(int index) { return static_cast<float>(lua_tonumber(mLua, index)); }

bool cScriptState::GetBool(int index) { return lua_toboolean(mLua, index) != 0; }

std::string cScriptState::GetString(int index) { return TextAt(mLua, index); }

void cScriptState::LogNoRoom(int slots) {
  LOG(kLogError, "\nScript['%s'] error: no stack room for %i more values\n",
      cNameTable::Instance()->GetString(mName).c_str(), slots);
}

void cScriptState::PushInt(int value) { mPending.push_back({false, value, std::string()}); }

void cScriptState::PushBool(bool value) { PushInt(value ? 1 : 0); }

// Up to the first zero byte, as Lua's pushstring would take it.
void cScriptState::PushString(const std::string& text) { mPending.push_back({true, 0, std::string(text.c_str())}); }

void cScriptState::PushValue(lua_State* lua, const PendingValue& value) {
  if (value.isText)
    lua_pushlstring(lua, value.text.data(), value.text.size());
  else
    lua_pushinteger(lua, value.number);
}

int cScriptState::RunNative(lua_State* lua, cScriptFunction& handler) {
  // Inside a coroutine the arguments sit on the coroutine's stack, not the state's
  // main one. Nothing between the two swaps can raise a Lua error, so the state never
  // keeps the coroutine's thread as its own.
  lua_State* own = mLua;
  mLua = lua;
  // What a failed push of an earlier call left.
  mPending.clear();
  cScriptCall call;
  call.state = this;
  call.result_count = 0;
  handler.Invoke(&call);
  mLua = own;
  return call.result_count;
}

int cScriptState::PushResults(lua_State* lua, int resultCount) {
  // Every push below may raise out of memory: only references live on this frame,
  // and what stays in mPending is cleared by the next native call.
  int count = static_cast<int>(mPending.size());
  if (count > 0 && !lua_checkstack(lua, count)) {
    mPending.clear();
    LogNoRoom(count);
    return 0;
  }
  for (const PendingValue& value : mPending) PushValue(lua, value);
  mPending.clear();
  int top = lua_gettop(lua);
  return resultCount < 0 ? 0 : (resultCount > top ? top : resultCount);
}

void cScriptState::QueueNumberArg(int value) { mArguments.push_back(std::make_unique<cScriptIntArg>(value)); }

void cScriptState::QueueStringArg(const std::string& text) {
  mArguments.push_back(std::make_unique<cStringValue>(text));
}

void cScriptState::ClearArguments() { mArguments.clear(); }

// One Call, as RunCall sees it under lua_cpcall.
struct cScriptState::CallRun {
  const char* functionName;
  const std::vector<PendingValue>* arguments;
  bool noRoom;
};

// Everything of a Call that can raise: the stack room, the look-up (a metamethod of the
// globals may run), the pushes and the call. Only references live on this frame.
int cScriptState::RunCall(lua_State* lua) {
  auto* run = static_cast<CallRun*>(lua_touserdata(lua, 1));
  int count = static_cast<int>(run->arguments->size());
  if (!lua_checkstack(lua, count + 1)) {
    run->noRoom = true;
    return 0;
  }
  lua_getfield(lua, LUA_GLOBALSINDEX, run->functionName);
  if (!lua_isfunction(lua, -1)) return 0;
  for (const PendingValue& value : *run->arguments) PushValue(lua, value);
  lua_call(lua, count, 0);
  return 0;
}

void cScriptState::Call(const char* functionName) {
  if (!mLua) {
    ClearArguments();
    return;
  }
  // Back to where the call began, which is the empty stack unless a native function
  // calls into the script: its own arguments stay, and so do the results it has
  // pushed so far (set aside here while the arguments take their place).
  int base = lua_gettop(mLua);
  std::vector<PendingValue> results;
  results.swap(mPending);
  for (auto& argument : mArguments) argument->Push(this);
  ClearArguments();
  std::vector<PendingValue> arguments;
  arguments.swap(mPending);
  CallRun run{functionName, &arguments, false};
  int status = ProtectedRun(&cScriptState::RunCall, &run);
  mPending.swap(results);
  if (run.noRoom) LogNoRoom(static_cast<int>(arguments.size()) + 1);
  else if (status != 0) LogScriptError(kCallErrorLine, mName, mLua);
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

bool cScriptState::ReadIncluded(cNameId name, const char* nameText) {
  for (cNameId running : mIncluding) {
    if (running == name) {
      // Including it again would never end: each level loads it once more.
      LOG(kLogLocated, "Script '%s' is already being included\n", nameText);
      return false;
    }
  }
  return ReadScriptText(name, &mIncludeText);
}

int cScriptState::Using(lua_State* lua) {
  // Every call below that may raise a Lua error runs while no C++ object lives here.
  const char* nameText = luaL_optlstring(lua, 1, "", nullptr);
  int base = lua_gettop(lua);
  cScriptState* state = Owner(lua);
  cNameId name = cNameTable::Instance()->GetId(nameText);
  if (!state->ReadIncluded(name, nameText)) return 0;
  int loaded = LoadText(lua, state->mIncludeText.data(), state->mIncludeText.size(), nullptr);
  state->mIncludeText.clear();
  if (loaded != 0) {
    SetLogLocation(kLogLocated, kLogSource, kUsingCompileErrorLine);
    LogMessage("Compile error(%s): %s\n", nameText, TextAt(lua, -1).c_str());
    lua_settop(lua, base);
    return 0;
  }
  // A run-time error is returned to the caller as the message, not logged.
  state->mIncluding.push_back(name);
  lua_pcall(lua, 0, LUA_MULTRET, 0);
  state->mIncluding.pop_back();
  return lua_gettop(lua) - base;
}
