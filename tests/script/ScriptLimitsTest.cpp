/*
 * Runs Lua text that asks for too much stack, memory, time or pattern depth, or that tries to load
 * bytecode or make finalisers, and checks the error or log line that answers it. The fixture
 * registers the Sink natives with the script server before a test builds its cScriptState, whose
 * constructor runs the text. Results come back through capture() into the sink, and errors through
 * the captured log. The limits are static and so shared by all states: a test sets them before
 * Run, and TearDown puts the defaults back.
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include <memory>
#include <string>
#include <vector>

#include "basic/source/win32/cService.h"
#include "script/source/cScriptServer.h"
#include "script/source/cScriptState.h"
#include "support/LogCapture.h"

namespace {

// What hostile script text can do to the process: every case must end in a Lua error
// or a log line, never in a crash or a hang.
struct Sink {
  std::vector<std::string> seen;
  void Capture(cScriptCall* call) { seen.push_back(call->state->GetString(1)); }
  // Pushes as many results as its argument asks for.
  void Many(cScriptCall* call) {
    int count = call->state->GetInt(1);
    // The loop trusts the script's number and makes no room itself, so running out of stack has to
    // be caught by the state's own push.
    for (int i = 0; i < count; ++i) call->state->PushInt(i);
    call->result_count = count;
  }
  // A text of the length its argument asks for.
  void Big(cScriptCall* call) {
    call->state->PushString(std::string(static_cast<std::size_t>(call->state->GetInt(1)), 'b'));
    ++call->result_count;
  }
  // Calls back into the script the function its argument names.
  void CallBack(cScriptCall* call) { call->state->Call(call->state->GetString(1).c_str()); }
};

class ScriptLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    cScriptServer::Instance()->RegisterFunction("capture", MakeDelegate(&sink, &Sink::Capture));
    cScriptServer::Instance()->RegisterFunction("many", MakeDelegate(&sink, &Sink::Many));
    cScriptServer::Instance()->RegisterFunction("big", MakeDelegate(&sink, &Sink::Big));
    cScriptServer::Instance()->RegisterFunction("call_back", MakeDelegate(&sink, &Sink::CallBack));
  }
  void TearDown() override {
    cScriptState::SetLimits(cScriptState::kDefaultMemoryLimit, cScriptState::kDefaultTimeBudget);
    DestroyServices();
  }
  std::unique_ptr<cScriptState> Run(const std::string& text) {
    // Compiling and running happen in the constructor, so errors of the top-level text are in the
    // log by the time this returns. The name "hostile" is what the expected log lines look for.
    return std::make_unique<cScriptState>(cNameId("hostile"), text.data(), text.size());
  }
  // What the script handed to capture() last.
  std::string Captured(const std::string& text) {
    sink.seen.clear();
    // The returned state is dropped at once, so globals of one text never reach the next.
    Run(text);
    return sink.seen.empty() ? "<none>" : sink.seen.back();
  }

  Sink sink;
  LogCapture log;
};

TEST_F(ScriptLimits, QueuedArgumentsAndNativeResultsGetStackRoomOrFailWithALogLine) {
  auto state = Run("function count(...) capture(tostring(select('#', ...))) end");
  // Lua promises a called native only 20 free stack slots, so 100 queued arguments arrive only if
  // room is asked for.
  for (int i = 0; i < 100; ++i) state->QueueNumberArg(i);
  state->Call("count");
  EXPECT_EQ(sink.seen, (std::vector<std::string>{"100"}));
  EXPECT_EQ(log.Text(), "");

  // More than Lua's stack can ever hold.
  for (int i = 0; i < 9000; ++i) state->QueueNumberArg(i);
  state->Call("count");
  // Still the one entry from before: count() did not run this time. The queue is emptied and the
  // stack is back at zero all the same, so a later Call does not inherit the failed one's
  // arguments.
  EXPECT_EQ(sink.seen.size(), 1u);
  EXPECT_EQ(state->GetQueuedArgCount(), 0u);
  EXPECT_EQ(lua_gettop(state->GetLua()), 0);
  EXPECT_EQ(CountOf(log.Text(), "Script['hostile'] error: no stack room"), 1);

  log.Clear();
  EXPECT_EQ(Captured("capture(tostring(select('#', many(60))))"), "60");
  // When the results do not fit, the script gets none of them rather than a part, so select('#')
  // gives 0. The 60 results above fit and log nothing, which leaves one log line for the two
  // texts.
  EXPECT_EQ(Captured("capture(tostring(select('#', many(9000))))"), "0");
  EXPECT_EQ(CountOf(log.Text(), "no stack room"), 1);
}

TEST_F(ScriptLimits, PrecompiledChunksAreRefusedOnEveryLoadPath) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"loadstring", "local f, e = loadstring(string.dump(function() return 1 end)) capture(tostring(f) .. ' ' .. e)"},
      {"load", "local d = string.dump(function() return 1 end) local done = false "
               "local f, e = load(function() if done then return nil end done = true return d end) "
               "capture(tostring(f) .. ' ' .. e)"},
      {"loadstring of the bare signature", "local f, e = loadstring('\\27Lua') capture(tostring(f) .. ' ' .. e)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Captured(c.text), "nil precompiled chunks are not accepted") << c.what;
  // Text still loads through both.
  EXPECT_EQ(Captured("capture(loadstring('return 5')() + load(function() end) == nil and 'x' or 'y')"), "<none>");
  EXPECT_EQ(Captured("capture(tostring(loadstring('return 5')()))"), "5");
  // load() calls its reader until it gets nil: 'return ', then '6', then p[3], which is nil. The
  // joined chunk is "return 6".
  EXPECT_EQ(Captured("local p = {'return ', '6'} local i = 0 "
                     "capture(tostring(load(function() i = i + 1 return p[i] end)()))"),
            "6");

  // The state's own text.
  log.Clear();
  std::string dumped = "\x1bLuaQ\x00\x01\x04\x08\x04\x08\x00";
  Run(dumped);
  EXPECT_EQ(CountOf(log.Text(), "Script['hostile'] error: precompiled chunks are not accepted"), 1);
}

TEST_F(ScriptLimits, PatternsTooDeepForTheMatcherAreRefusedWithALuaError) {
  const char* calls[] = {"string.find(s, p)", "string.match(s, p)", "string.gsub(s, p, '')",
                         "string.gmatch(s, p)()", "s:find(p)"};
  for (const char* call : calls) {
    std::string text = std::string("local s = string.rep('a', 200000) local p = string.rep('a?', 200000) "
                                   "local ok, e = pcall(function() return ") +
                       call + " end) capture(tostring(ok) .. ' ' .. tostring(e))";
    std::string got = Captured(text);
    // A search from the back that may only start at 0 is a starts-with test: pcall must have
    // returned false, so the refusal is an error a script can catch.
    EXPECT_EQ(got.rfind("false ", 0), 0u) << call << ": " << got;
    EXPECT_NE(got.find("pattern too complex"), std::string::npos) << call << ": " << got;
  }
  // Ordinary patterns, and a plain find of any text, still work.
  EXPECT_EQ(Captured("capture(string.match('key = value', '(%w+)%s*=%s*(%w+)'))"), "key");
  // The fourth argument turns pattern matching off, so the depth of the pattern does not matter
  // and 'a?a?' is found as plain text at position 1.
  EXPECT_EQ(Captured("capture(tostring(string.find(string.rep('a?', 1000), 'a?a?', 1, true)))"), "1");
  // In a Lua pattern %% stands for one percent sign. The four signs hold two matches of two signs
  // each, and each match becomes one sign, so two are left.
  EXPECT_EQ(Captured("capture(string.gsub('%%%%', '%%%%', '%%'))"), "%%");
}

TEST_F(ScriptLimits, RunPastTheTimeBudgetIsEndedWithALoggedError) {
  // The budget has to be in place before Run, since the last line of the text already loops for
  // ever. The functions above that line are defined by then, so the calls below still find them.
  cScriptState::SetLimits(cScriptState::kDefaultMemoryLimit, 0.05);
  auto state = Run("function spin() while true do end end\n"
                   "function spin_in_coroutine() coroutine.resume(coroutine.create(function() while true do end end)) end\n"
                   "function fine() capture('fine') end\n"
                   "while true do end");
  EXPECT_EQ(CountOf(log.Text(), "Script['hostile'] error: ran past its time budget of 0.05 seconds"), 1);
  // Caught inside a coroutine, the overrun is still logged and ends the call.
  for (const char* name : {"spin", "spin_in_coroutine"}) state->Call(name);
  // One overrun from the text itself and one from each of the two calls.
  EXPECT_EQ(CountOf(log.Text(), "ran past its time budget"), 3);
  // Each call has a budget of its own.
  state->Call("fine");
  EXPECT_EQ(sink.seen, (std::vector<std::string>{"fine"}));
}

TEST_F(ScriptLimits, StateHasAMemoryLimit) {
  cScriptState::SetLimits(8u << 20, cScriptState::kDefaultTimeBudget);
  // The first request is for 2^30 bytes, 1 GiB against a limit of 8 MiB. The table is then grown
  // until memory runs out, and it is let go and collected before ok2 is reported, so that the
  // capture and the later call have memory to work with.
  auto state = Run("local ok, e = pcall(string.rep, 'x', 2^30) capture(tostring(ok) .. ' ' .. tostring(e))\n"
                   "local t = {} local ok2 = pcall(function() while true do t[#t + 1] = {} end end) t = nil\n"
                   "collectgarbage() capture(tostring(ok2))\n"
                   "function later() capture(string.rep('y', 3)) end");
  EXPECT_EQ(sink.seen, (std::vector<std::string>{"false not enough memory", "false"}));
  state->Call("later");
  EXPECT_EQ(sink.seen.back(), "yyy");
}

TEST_F(ScriptLimits, LongTextRequestsEndAtTheMemoryLimitWithoutGrowingTowardsIt) {
  cScriptState::SetLimits(8u << 20, cScriptState::kDefaultTimeBudget);
  const char* refused[] = {"string.rep('x', 2^30)", "string.rep(string.rep('x', 1000), 2^20)", "('ab'):rep(2^40)"};
  for (const char* request : refused) {
    // collectgarbage('count') answers in kilobytes, so a growth below 1024 is less than 1 MiB.
    // With a limit of 8 MiB this shows that the request was turned down before its text was built
    // up.
    std::string text = std::string("collectgarbage() local before = collectgarbage('count') "
                                   "local ok, e = pcall(function() return ") +
                       request +
                       " end) local grown = collectgarbage('count') - before "
                       "capture(tostring(ok) .. ' ' .. tostring(e) .. ' grew ' .. (grown < 1024 and 'little' or 'much'))";
    EXPECT_EQ(Captured(text), "false not enough memory grew little") << request;
  }
  // Counts are cut to whole numbers, so 2.7 gives two copies, and zero or negative counts give an
  // empty text. Zero bytes are kept: 'a\0b' twice has 6 bytes, 2 of them zero. The last row makes
  // 3 * 1000001 bytes, which still fits the limit.
  const struct {
    const char* expression;
    const char* result;
  } built[] = {
      {"string.rep('ab', 3)", "ababab"},
      {"string.rep('abc', 2.7)", "abcabc"},
      {"string.rep('x', 0) .. string.rep('x', -1) .. string.rep('x', -0.5)", ""},
      {"string.rep('', 2^30)", ""},
      {"#string.rep('a\\0b', 2) .. ' ' .. select(2, string.rep('a\\0b', 2):gsub('%z', ''))", "6 2"},
      {"#string.rep('xyz', 1000001)", "3000003"},
  };
  for (const auto& c : built) EXPECT_EQ(Captured(std::string("capture(") + c.expression + ")"), c.result) << c.expression;
}

TEST_F(ScriptLimits, FailuresInsideANativeCallFromACoroutineLeaveTheScriptWhole) {
  cScriptState::SetLimits(8u << 20, cScriptState::kDefaultTimeBudget);
  // The first case wants 16 MiB under a limit of 8, and the error ends the coroutine, so resume
  // returns false. In the second, Call logs the error of the look-up and keeps it to itself, so
  // the coroutine goes on and returns 'back'.
  const struct {
    const char* what;
    const char* body;
    const char* result;
    const char* logged;
  } cases[] = {
      {"its result does not fit the memory left", "return big(16 * 2^20)", "false not enough memory", ""},
      {"the look-up of the function it calls back raises",
       "setmetatable(_G, {__index = function(_, k) error('no global ' .. k, 0) end}) "
       "call_back('missing') setmetatable(_G, nil) return 'back'",
       "true back", "Script['hostile'] error: no global missing"},
  };
  for (const auto& c : cases) {
    log.Clear();
    sink.seen.clear();
    auto state = Run(std::string("function run() local ok, e = coroutine.resume(coroutine.create(function() ") + c.body +
                     " end)) collectgarbage() capture(tostring(ok) .. ' ' .. tostring(e)) end\n"
                     "function later() capture('later') end");
    // Natives called from a coroutine read that coroutine's arguments, so the Lua pointer is
    // remembered here to check that the state is back on the same one after the coroutine has
    // ended, with or without an error.
    lua_State* own = state->GetLua();
    state->Call("run");
    EXPECT_EQ(state->GetLua(), own) << c.what;
    state->Call("later");
    EXPECT_EQ(sink.seen, (std::vector<std::string>{c.result, "later"})) << c.what;
    EXPECT_EQ(lua_gettop(own), 0) << c.what;
    EXPECT_NE(log.Text().find(c.logged), std::string::npos) << c.what << ": " << log.Text();
  }
}

TEST_F(ScriptLimits, CallWhoseLookUpRaisesOrSpinsIsLoggedAndEnded) {
  cScriptState::SetLimits(cScriptState::kDefaultMemoryLimit, 0.05);
  // Finding a global can itself run script code through __index, so the look-up needs the same
  // error handling and time budget as the function it finds.
  auto state = Run("setmetatable(_G, {__index = function(_, k) error('no global ' .. k, 0) end})\n"
                   "function spin_on_look_up() setmetatable(_G, {__index = function() while true do end end}) end");
  state->QueueStringArg("dropped");
  state->Call("missing");
  EXPECT_NE(log.Text().find("cScriptState.cpp(161):Error!\nScript['hostile'] error: no global missing\n"), std::string::npos)
      << log.Text();
  EXPECT_EQ(state->GetQueuedArgCount(), 0u);
  // This function is a plain field of _G and is found without __index. It only installs the
  // looping handler, which the next Call then runs into.
  state->Call("spin_on_look_up");
  state->Call("missing");
  EXPECT_EQ(CountOf(log.Text(), "ran past its time budget"), 1);
  EXPECT_EQ(lua_gettop(state->GetLua()), 0);
}

TEST_F(ScriptLimits, ScriptsCannotMakeFinalisers) {
  // In Lua 5.1 newproxy is the one way for plain script text to get a userdata, the only kind of
  // value whose __gc is run there.
  EXPECT_EQ(Captured("capture(type(newproxy))"), "nil");
  sink.seen.clear();
  // Tables never run a __gc of theirs, not even while the state closes after the
  // script service is gone.
  auto state = Run("keep = setmetatable({}, {__gc = function() capture('late') end})\n"
                   "setmetatable({}, {__gc = function() capture('collected') end}) collectgarbage()");
  // The services go before the state, and TearDown destroys them once more, so both the second
  // destroy and the late close have to work. The close must not create the script server again,
  // which IsCreated checks.
  DestroyServices();
  state.reset();
  EXPECT_FALSE(cScriptServer::IsCreated());
  EXPECT_TRUE(sink.seen.empty());
}

}  // namespace
