/*
 * Checks the life of a cScriptState: running its text, passing queued arguments to a script
 * function, reading arguments in natives and returning results. The fixture registers the natives
 * first, because a state binds the functions known to the script server when it is built. Calls
 * then go both ways: Call takes the queued arguments into Lua, and a native reads its own through
 * the cScriptCall and counts what it pushes in result_count. Errors are expected in the log and
 * not as C++ exceptions, with the Lua stack empty after each call.
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>
#include <tuple>
#include <vector>

#include "basic/source/win32/Strings.h"
#include "support/LogCapture.h"
#include "script/source/cScriptServer.h"
#include "script/source/cScriptState.h"

namespace {

// Native functions for the scripts under test; each test registers a fresh one.
struct Natives {
  std::vector<std::tuple<std::string, int, bool>> notes;
  std::vector<std::string> captured;
  bool flag = false;

  void Note(cScriptCall* call) {
    // Reads the three arguments by position. A missing one does not fail but reads as an empty
    // text, 0 or false.
    notes.emplace_back(call->state->GetString(1), call->state->GetInt(2), call->state->GetBool(3));
  }
  void Capture(cScriptCall* call) { captured.push_back(call->state->GetString(1)); }
  void IsFlagSet(cScriptCall* call) {
    call->state->PushBool(flag);
    // A pushed value counts as a result only through result_count, so each push has to be matched
    // here.
    ++call->result_count;
  }
  // Two results: the sum as an int and a text.
  void Add(cScriptCall* call) {
    call->state->PushInt(call->state->GetInt(1) + call->state->GetInt(2));
    call->state->PushString("sum");
    call->result_count += 2;
  }
};

class ScriptState : public ::testing::Test {
 protected:
  void SetUp() override {
    cScriptServer* server = cScriptServer::Instance();
    server->RegisterFunction("engine_note", MakeDelegate(&natives, &Natives::Note));
    server->RegisterFunction("capture", MakeDelegate(&natives, &Natives::Capture));
    server->RegisterFunction("is_flag_set", MakeDelegate(&natives, &Natives::IsFlagSet));
    server->RegisterFunction("add", MakeDelegate(&natives, &Natives::Add));
  }

  std::unique_ptr<cScriptState> Run(const std::string& text, const char* name = "test_script") {
    return std::make_unique<cScriptState>(cNameId(name), text.data(), text.size());
  }
  // The text form of one Lua expression, as a native function receives it.
  std::string Eval(const std::string& expression) {
    // The list is cleared so that "<no call>" can only mean that this expression failed before
    // capture() ran. The state lives until the return, but the text has been copied out by then.
    natives.captured.clear();
    auto state = Run("capture(" + expression + ")");
    return natives.captured.empty() ? "<no call>" : natives.captured.back();
  }

  Natives natives;
  LogCapture log;
};

TEST_F(ScriptState, SampleScriptCallsRegisteredFunctionAndAnswersCalls) {
  std::string text = ReadFileText(std::string(VELMORA_SOURCE_DIR) + "/data/scripts/sample.lua");
  ASSERT_FALSE(text.empty());
  auto state = Run(text, "sample");
  ASSERT_EQ(natives.notes.size(), 1u);
  // This note comes from the top level of the sample text, before any function is called.
  EXPECT_EQ(natives.notes[0], std::make_tuple(std::string("sample"), 3, true));

  state->QueueStringArg("door");
  state->QueueNumberArg(1);
  state->Call("on_click");
  state->QueueStringArg("door");
  state->QueueNumberArg(2);
  state->Call("on_click");
  ASSERT_EQ(natives.notes.size(), 3u);
  EXPECT_EQ(natives.notes[1], std::make_tuple(std::string("door"), 1, false));
  // The second click notes 3, not the 2 that was queued, which is the sum of both clicks: what the
  // script keeps lasts from one Call to the next.
  EXPECT_EQ(natives.notes[2], std::make_tuple(std::string("door"), 3, true));
  EXPECT_EQ(log.Text(), "");
}

TEST_F(ScriptState, BoolResultReachesScriptAsOneOrZero) {
  std::string text = ReadFileText(std::string(VELMORA_SOURCE_DIR) + "/data/scripts/sample.lua");
  auto state = Run(text, "sample");
  natives.flag = true;
  state->Call("check_flag");
  natives.flag = false;
  state->Call("check_flag");
  ASSERT_EQ(natives.notes.size(), 3u);
  EXPECT_EQ(natives.notes[1], std::make_tuple(std::string("flag"), 1, true));
  // GetBool reads the number 0 as true, so the false in third place has to be a real Lua boolean
  // that the script worked out from the 0.
  EXPECT_EQ(natives.notes[2], std::make_tuple(std::string("flag"), 0, false));
  // Both numbers are true in Lua.
  natives.flag = false;
  EXPECT_EQ(Eval("type(is_flag_set()) .. tostring(not not is_flag_set())"), "numbertrue");
}

TEST_F(ScriptState, QueuedNumberThenStringArriveAsFirstAndSecondParameters) {
  auto state = Run("function take(n, s) capture(type(n) .. ':' .. tostring(n) .. ':' .. type(s) .. ':' .. s) end");
  state->QueueNumberArg(-42);
  state->QueueStringArg("lamp");
  state->Call("take");
  ASSERT_EQ(natives.captured.size(), 1u);
  EXPECT_EQ(natives.captured[0], "number:-42:string:lamp");
  // Call uses up the queue, so the next one starts without arguments.
  EXPECT_EQ(state->GetQueuedArgCount(), 0u);
}

TEST_F(ScriptState, ResultsOfNativeFunctionReachScript) {
  // An operand of .. is cut to one value, so select(1, ...) gives only 42 although both results
  // follow it. select(2, ...) gives the text, and together they make "42sum".
  EXPECT_EQ(Eval("select(1, add(2, 40)) .. select(2, add(2, 40))"), "42sum");
}

TEST_F(ScriptState, ArgumentGettersFollowLuaConversions) {
  struct Case {
    const char* arguments;
    bool asBool;
    const char* asString;
    int asInt;
    int count;
  };
  // Only nil, false and a missing argument are false; 0 is true. Texts come from strings and
  // numbers alone and end at a zero byte, so 'a\0b' reads as "a". '12' converts to 12, and what
  // does not convert gives 0. An explicit nil counts as an argument, an empty list does not.
  const Case cases[] = {
      {"0", true, "0", 0, 1},           {"nil", false, "", 0, 1},      {"false", false, "", 0, 1},
      {"", false, "", 0, 0},            {"{}", true, "", 0, 1},        {"print", true, "", 0, 1},
      {"5", true, "5", 5, 1},           {"'12'", true, "12", 12, 1},   {"'a\\0b'", true, "a", 0, 1},
      {"'abc'", true, "abc", 0, 1},     {"true", true, "", 0, 1},
  };
  struct Probe {
    bool asBool = false;
    std::string asString;
    // The numbers start at -1, which no case expects, so a probe that was never called cannot
    // pass.
    int asInt = -1;
    int count = -1;
    void Read(cScriptCall* call) {
      count = call->state->GetArgCount();
      asBool = call->state->GetBool(1);
      asInt = call->state->GetInt(1);
      asString = call->state->GetString(1);
    }
  };
  for (const Case& c : cases) {
    Probe probe;
    // Registering the name again points it at the probe of this round; the previous one has
    // already been destroyed.
    cScriptServer::Instance()->RegisterFunction("probe", MakeDelegate(&probe, &Probe::Read));
    auto state = Run(std::string("probe(") + c.arguments + ")");
    EXPECT_EQ(probe.count, c.count) << c.arguments;
    EXPECT_EQ(probe.asBool, c.asBool) << c.arguments;
    EXPECT_EQ(probe.asString, c.asString) << c.arguments;
    EXPECT_EQ(probe.asInt, c.asInt) << c.arguments;
  }
  // The empty handler takes the place of a delegate that points at a local probe.
  cScriptServer::Instance()->RegisterFunction("probe", cScriptFunctionPtr());
}

TEST_F(ScriptState, FloatGetterNarrowsNumbers) {
  struct Probe {
    float value = -1;
    void Read(cScriptCall* call) { value = call->state->GetFloat(1); }
  } probe;
  cScriptServer::Instance()->RegisterFunction("probe_float", MakeDelegate(&probe, &Probe::Read));
  // A numeric string converts like a number. The table further down does not and gives 0 instead
  // of an error.
  Run("probe_float('2.5')");
  EXPECT_FLOAT_EQ(probe.value, 2.5f);
  Run("probe_float({})");
  EXPECT_FLOAT_EQ(probe.value, 0.0f);
  cScriptServer::Instance()->RegisterFunction("probe_float", cScriptFunctionPtr());
}

TEST_F(ScriptState, SyntaxErrorIsLoggedOnceAndScriptDoesNotRun) {
  auto state = Run("engine_note('ran', 1, true)\nfunction broken(", "broken");
  EXPECT_TRUE(natives.notes.empty());
  std::string text = log.Text();
  EXPECT_EQ(CountOf(text, "error:"), 1) << text;
  EXPECT_EQ(text.rfind("Error: \n..\\..\\script\\source\\cScriptState.cpp(55):Error!\nScript['broken'] error: ", 0), 0u)
      << text;
  // The state still has its libraries and bound functions.
  state->Call("broken");
  // The count is still one: the text never ran, so there is no function named broken, and calling
  // a missing function logs nothing.
  EXPECT_EQ(CountOf(log.Text(), "error:"), 1);
}

TEST_F(ScriptState, TopLevelRuntimeErrorIsLoggedAndEarlierGlobalsStay) {
  auto state = Run("function early() engine_note('early', 1, true) end\nerror('top level failed')\nfunction late() end",
                   "failing");
  std::string text = log.Text();
  EXPECT_EQ(CountOf(text, "error:"), 1) << text;
  // The chunk name is "?" and the line is that of the script text, here 2. The C++ position in
  // front is part of the expected text too, so moving that code in cScriptState.cpp means changing
  // it here.
  EXPECT_NE(text.find("cScriptState.cpp(61):Error!\nScript['failing'] error: [string \"?\"]:2: top level failed\n"),
            std::string::npos)
      << text;
  state->Call("early");
  EXPECT_EQ(natives.notes.size(), 1u);
  lua_getglobal(state->GetLua(), "late");
  EXPECT_TRUE(lua_isnil(state->GetLua(), -1));
  // The look-up left a value on the state's own stack, and the test takes it off again.
  lua_settop(state->GetLua(), 0);
}

TEST_F(ScriptState, RuntimeErrorInCalledFunctionIsLoggedOnceAndGameGoesOn) {
  auto state = Run("function bad(x) error('bad ' .. x) end\nfunction good() engine_note('good', 2, true) end", "calls");
  state->QueueStringArg("input");
  state->Call("bad");
  std::string text = log.Text();
  EXPECT_EQ(CountOf(text, "error:"), 1) << text;
  // The queued "input" was joined into the message, which shows that the argument had arrived
  // before the error was raised.
  EXPECT_NE(text.find("cScriptState.cpp(161):Error!\nScript['calls'] error: [string \"?\"]:1: bad input\n"),
            std::string::npos)
      << text;
  state->Call("good");
  EXPECT_EQ(natives.notes.size(), 1u);
  EXPECT_EQ(lua_gettop(state->GetLua()), 0);
}

TEST_F(ScriptState, CallOfMissingFunctionDoesNothingAndDropsQueue) {
  // Two ways for a call to find nothing to run: a name that was never set and a name that holds a
  // number.
  auto state = Run("not_a_function = 3\nfunction count(...) capture(tostring(select('#', ...))) end");
  state->QueueNumberArg(1);
  state->QueueStringArg("x");
  state->Call("absent");
  state->QueueNumberArg(2);
  state->Call("not_a_function");
  EXPECT_EQ(state->GetQueuedArgCount(), 0u);
  state->QueueNumberArg(3);
  state->Call("count");
  ASSERT_EQ(natives.captured.size(), 1u);
  // count() sees only the 3 queued just before it. Had the failed calls kept their queues, it
  // would have seen four arguments.
  EXPECT_EQ(natives.captured[0], "1");
  EXPECT_EQ(log.Text(), "");
}

TEST_F(ScriptState, StackStaysEmptyAcrossCalls) {
  // A value left behind by any of the three kinds of call, be it a result, an error message or the
  // nil of a failed look-up, would pile up over the rounds and show in the final stack height.
  auto state = Run("function many() return 1, 2, 3 end\nfunction fails() error('x') end");
  for (int i = 0; i < 5; ++i) {
    state->Call("many");
    state->Call("fails");
    state->Call("missing");
  }
  EXPECT_EQ(lua_gettop(state->GetLua()), 0);
}

TEST_F(ScriptState, NativeFunctionMayCallBackIntoScriptAndKeepItsArguments) {
  struct Reentrant {
    std::string seen;
    void Run(cScriptCall* call) {
      cScriptState* state = call->state;
      // The result is pushed before the nested call on purpose: Call has to leave both this value
      // and the native's arguments where they are.
      state->PushString("early");
      ++call->result_count;
      state->QueueNumberArg(7);
      state->Call("inner");
      seen = state->GetString(1);
    }
  } reentrant;
  cScriptServer::Instance()->RegisterFunction("reenter", MakeDelegate(&reentrant, &Reentrant::Run));
  auto state = Run("function inner(x) capture('inner ' .. x) return 1, 2 end\n"
                   "function outer() capture(reenter('arg')) end");
  state->Call("outer");
  EXPECT_EQ(reentrant.seen, "arg");
  // The outer call still returns "early". The 1 and 2 that inner returned were dropped and did not
  // take its place.
  EXPECT_EQ(natives.captured, (std::vector<std::string>{"inner 7", "early"}));
  EXPECT_EQ(lua_gettop(state->GetLua()), 0);
  cScriptServer::Instance()->RegisterFunction("reenter", cScriptFunctionPtr());
}

TEST_F(ScriptState, DangerousLibraryFunctionsAreAbsent) {
  // For names such as os.execute the table os must exist, or the expression would fail and give
  // "<no call>" instead of "nil".
  const char* absent[] = {"os.execute", "os.remove", "os.rename", "os.tmpname", "os.exit",
                          "os.getenv",  "dofile",    "loadfile",  "io",         "package",
                          "debug",      "require",   "module"};
  for (const char* name : absent) EXPECT_EQ(Eval(std::string("type(") + name + ")"), "nil") << name;
  const char* kept[] = {"os.time",  "os.clock",   "os.date",        "os.difftime",  "math.floor", "string.format",
                        "table.insert", "coroutine.create", "loadstring", "pcall", "using", "log"};
  for (const char* name : kept) EXPECT_EQ(Eval(std::string("type(") + name + ")"), "function") << name;
}

TEST_F(ScriptState, MathRandomUsesEngineGenerator) {
  SRand(77);
  double r = static_cast<double>(Rand() % kRandMax) / kRandMax;
  // The expected values follow the engine's own draw: r lies in 0..1 without the 1, so r * 10 cut
  // down and raised by one gives 1..10, and r * 11 + 20 gives 20..30. With r = 0.55 that would be
  // 6 and 26.
  int expectedRange = static_cast<int>(r * 10) + 1;
  r = static_cast<double>(Rand() % kRandMax) / kRandMax;
  int expectedPair = static_cast<int>(r * 11) + 20;
  // The seed is set again so that the script draws the same two numbers, in the same order, as the
  // lines above.
  SRand(77);
  EXPECT_EQ(Eval("math.random(10) .. ',' .. math.random(20, 30)"),
            std::to_string(expectedRange) + "," + std::to_string(expectedPair));

  SRand(9);
  int first = Rand();
  Run("math.randomseed(9)");
  // The script's randomseed(9) must restart the generator that Rand uses, so the next draw in C++
  // equals the first draw after SRand(9).
  EXPECT_EQ(Rand(), first);
  EXPECT_EQ(Eval("(function() local v = math.random() return tostring(v >= 0 and v < 1) end)()"), "true");
}

TEST_F(ScriptState, FunctionRegisteredLaterIsVisibleOnlyInNewStates) {
  auto before = Run("function probe_late() capture(type(late_function)) end");
  cScriptServer::Instance()->RegisterFunction("late_function", MakeDelegate(&natives, &Natives::Capture));
  before->Call("probe_late");
  // The name was registered after this state was built and is not looked up again when a function
  // runs.
  EXPECT_EQ(natives.captured.back(), "nil");
  EXPECT_EQ(Eval("type(late_function)"), "function");
  cScriptServer::Instance()->RegisterFunction("late_function", cScriptFunctionPtr());
}

TEST_F(ScriptState, SecondRegistrationReplacesFirstHandler) {
  Natives other;
  cScriptServer::Instance()->RegisterFunction("engine_note", MakeDelegate(&other, &Natives::Note));
  Run("engine_note('twice', 2, true)");
  EXPECT_TRUE(natives.notes.empty());
  // One call gives one note, at the newer object only: handlers for a name are replaced and not
  // chained.
  EXPECT_EQ(other.notes.size(), 1u);
}

TEST_F(ScriptState, BoundNameWithoutHandlerReturnsNothing) {
  cScriptServer::Instance()->RegisterFunction("unbound_function", cScriptFunctionPtr());
  // A name without a handler is still bound in the state, so calling it is no Lua error and gives
  // no results.
  EXPECT_EQ(Eval("select('#', unbound_function(1, 2))"), "0");
}

TEST_F(ScriptState, LogWritesEachArgumentAsPlainEntry) {
  Run("log()");
  EXPECT_EQ(log.Text(), "");
  Run("log('a', 'b')\nlog(7)");
  // No separator, line end or prefix is added, neither between the arguments of one call nor
  // between calls.
  EXPECT_EQ(log.Text(), "ab7");
}

TEST_F(ScriptState, NativeFunctionCalledFromCoroutineReadsCoroutineArguments) {
  // resume returns true and then the coroutine's results, so select(2, ...) starts at 7 + 1 = 8.
  // The natives must read the stack of the coroutine that called them, not that of the main
  // thread.
  EXPECT_EQ(Eval("select(2, coroutine.resume(coroutine.create(function(x) engine_note('co', x, true) "
                 "return add(x, 1) end), 7))"),
            "8");
  ASSERT_EQ(natives.notes.size(), 1u);
  EXPECT_EQ(natives.notes[0], std::make_tuple(std::string("co"), 7, true));
}

TEST_F(ScriptState, StatePointerUpvalueIsSizedForPointer) {
  auto state = Run("");
  lua_State* lua = state->GetLua();
  lua_getglobal(lua, "capture");
  // The bound closure carries its state in its second upvalue, as a userdata block that holds the
  // pointer. The block has to be the size of a pointer on the platform in use, or the address read
  // from it would be cut short.
  ASSERT_NE(lua_getupvalue(lua, -1, 2), nullptr);
  ASSERT_TRUE(lua_isuserdata(lua, -1));
  EXPECT_EQ(lua_objlen(lua, -1), sizeof(void*));
  EXPECT_EQ(*static_cast<cScriptState**>(lua_touserdata(lua, -1)), state.get());
  lua_settop(lua, 0);
}

}  // namespace
