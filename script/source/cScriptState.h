// One Lua interpreter, owned by the script resource whose text it runs. Used by one
// thread at a time: a location script may load on a loader thread, all later use is
// on the main thread. Scripts come from content files, so each state is bounded: it
// loads text only (never precompiled chunks), has a memory limit, and every run from
// the engine (the top level, each Call) has a time budget after which it is ended
// with an error. Lua raises its errors with longjmp, which skips C++ destructors: no
// Lua call that can raise runs while a C++ object of a native call is alive.
#pragma once

#include <cstddef>
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "basic/source/win32/cNameId.h"
#include "script/source/cScriptArg.h"
#include "script/source/cScriptCall.h"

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

  // Results of the native call now running, handed to Lua once its handler has
  // returned; without stack room for all of them the call returns none, with a log line.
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

  // The two halves of a native call made through the given Lua thread (a coroutine's
  // or the state's own): RunNative invokes the handler, reading arguments from that
  // thread, and returns the result count it set; PushResults, called once every C++
  // object of the call is gone, pushes the results and returns how many the call gives.
  int RunNative(lua_State* lua, cScriptFunction& handler);
  int PushResults(lua_State* lua, int resultCount);

  cNameId GetName() const { return mName; }
  lua_State* GetLua() const { return mLua; }
  std::size_t GetQueuedArgCount() const { return mArguments.size(); }

  // The global "using": runs another script's text in the calling state.
  static int Using(lua_State* lua);

 private:
  // A value on its way to Lua: a native's result or a queued argument.
  struct PendingValue {
    bool isText;
    int number;
    std::string text;
  };
  struct CallRun;

  void OpenLibraries();
  void ClearArguments();
  void LogNoRoom(int slots);
  // Runs the function on top with its arguments under the time budget.
  int ProtectedCall(int arguments);
  // Runs a C function under lua_cpcall and the time budget.
  int ProtectedRun(NativeFunction function, void* data);
  static int RunCall(lua_State* lua);
  // May raise out of memory: called only where no C++ object of a native call lives.
  static void PushValue(lua_State* lua, const PendingValue& value);
  // The checks of "using" and its script's text, read into mIncludeText.
  bool ReadIncluded(cNameId name, const char* nameText);
  static int RepeatText(lua_State* lua);
  static void* Allocate(void* self, void* block, std::size_t oldSize, std::size_t newSize);
  static void CountHook(lua_State* lua, struct lua_Debug* debug);
  static cScriptState* Owner(lua_State* lua);

  cNameId mName;
  lua_State* mLua = nullptr;
  std::list<BoundFunction> mBound;
  std::deque<std::unique_ptr<cScriptArg>> mArguments;
  // The running native's results, or the arguments of a Call being made.
  std::vector<PendingValue> mPending;
  // The text "using" loads, kept here so that no C++ object lives while Lua loads it.
  std::string mIncludeText;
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
