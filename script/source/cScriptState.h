// One Lua interpreter, owned by the script resource whose text it runs. Used by one
// thread at a time: a location script may load on a loader thread, all later use is
// on the main thread. Scripts come from content files, so each state is bounded: it
// loads text only (never precompiled chunks), has a memory limit, and every run from
// the engine (the top level, each Call) has a time budget after which it is ended
// with an error.
#pragma once

#include <cstddef>
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "basic/source/win32/cNameId.h"
#include "script/source/cScriptArg.h"

struct lua_State;

class cScriptState {
 public:
  using NativeFunction = int (*)(lua_State*);

  // One native function bound into this state; its address is the closure's first
  // upvalue, so records never move while the state lives.
  struct BoundFunction {
    cScriptState* owner;
    const cNameId* id;  // the key as stored in the script service's map
  };

  // The limits of every state made afterwards.
  static constexpr std::size_t kDefaultMemoryLimit = 64u << 20;
  static constexpr double kDefaultTimeBudget = 5.0;
  static void SetLimits(std::size_t memoryBytes, double seconds);

  // Opens the libraries, binds the script service's functions and runs the text.
  cScriptState(cNameId name, const char* text, std::size_t size);
  ~cScriptState();
  cScriptState(const cScriptState&) = delete;
  cScriptState& operator=(const cScriptState&) = delete;

  // Arguments: index 1 is the first; negative indexes count from the top.
  int GetArgCount();
  int GetInt(int index);
  float GetFloat(int index);
  // Lua truth: only nil, false and a missing argument are false.
  bool GetBool(int index);
  // The text up to its first zero byte; "" for anything but a string or a number.
  std::string GetString(int index);

  // A push without stack room is refused with a log line; the native call then
  // returns no results.
  void PushInt(int value);
  // Scripts see 1 and 0, never a Lua boolean.
  void PushBool(bool value);
  void PushString(const std::string& text);

  // Arguments of the next Call, first queued first.
  void QueueNumberArg(int value);
  void QueueStringArg(const std::string& text);
  // Calls a global function with the queued arguments; a missing one is silently skipped,
  // arguments without stack room fail the call with a log line.
  void Call(const char* functionName);

  void Bind(const std::string& name, const cNameId& id, NativeFunction function);

  cNameId GetName() const { return mName; }
  lua_State* GetLua() const { return mLua; }
  // Makes the given Lua thread the one the getters and pushes use; returns the old one.
  lua_State* SwapLua(lua_State* lua) {
    lua_State* old = mLua;
    mLua = lua;
    return old;
  }
  std::size_t GetQueuedArgCount() const { return mArguments.size(); }
  // Whether a push failed since the last call of this (cleared by it).
  bool TakePushFailed() {
    bool failed = mPushFailed;
    mPushFailed = false;
    return failed;
  }

  // The global "using": runs another script's text in the calling state.
  static int Using(lua_State* lua);

 private:
  void OpenLibraries();
  void ClearArguments();
  bool HasRoom(int slots);
  // Runs the function on top with its arguments under the time budget.
  int ProtectedCall(int arguments);
  static void* Allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize);
  static void CountHook(lua_State* lua, struct lua_Debug* debug);
  static cScriptState* Owner(lua_State* lua);

  cNameId mName;
  lua_State* mLua = nullptr;
  std::list<BoundFunction> mBound;
  std::deque<std::unique_ptr<cScriptArg>> mArguments;
  bool mPushFailed = false;
  // The scripts whose text is running in this state now, outermost first.
  std::vector<cNameId> mIncluding;
  std::size_t mMemoryUsed = 0;
  std::size_t mMemoryLimit = kDefaultMemoryLimit;
  double mTimeBudget = kDefaultTimeBudget;
  // Nesting of engine runs; the outermost sets the deadline (steady-clock seconds).
  int mRunDepth = 0;
  double mDeadline = 0;
  bool mOverrun = false;
};
