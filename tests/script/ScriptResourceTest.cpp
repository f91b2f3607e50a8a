/*
 * Writes Lua files into a temporary folder, opens it as a resource container and checks how
 * scripts load, close and include one another. A test writes its files, calls Open and then names
 * a script through a cResourcePtr, and that first reference runs it. Values come back through the
 * collect() native and problems through the captured log. Inside a script, using() runs another
 * script of the container in the state of the caller.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resource_man/source/cResourceManager.h"
#include "resource_man/source/cResourcePtr.h"
#include "support/LogCapture.h"
#include "script/source/cScriptResource.h"
#include "script/source/cScriptServer.h"
#include "script/source/cScriptState.h"

namespace {

struct Collector {
  std::vector<std::string> values;
  void Take(cScriptCall* call) {
    // Lua counts arguments from 1. Each argument becomes an entry of its own, so passing on a call
    // with two results adds two values.
    for (int i = 1; i <= call->state->GetArgCount(); ++i) values.push_back(call->state->GetString(i));
  }
};

// A folder of scripts opened as a resource container for the test's life.
class ScriptResource : public ::testing::Test {
 protected:
  void SetUp() override {
    cScriptServer::Instance()->RegisterFunction("collect", MakeDelegate(&collector, &Collector::Take));
    // The sample script reports through this name, so its three arguments land in the same list.
    cScriptServer::Instance()->RegisterFunction("engine_note", MakeDelegate(&collector, &Collector::Take));
  }
  void TearDown() override {
    if (opened) cResourceManager::Instance()->CloseContainer(folder.Path());
  }
  void Write(const std::string& name, const std::string& text) { WriteFileText(folder.File(name), text); }
  void Open() { opened = cResourceManager::Instance()->OpenContainer(folder.Path()); }

  TempFolder folder;
  bool opened = false;
  Collector collector;
  LogCapture log;
};

TEST_F(ScriptResource, LuaFilesAreScriptsOfTheScriptService) {
  cScriptServer::Instance();
  EXPECT_EQ(cResourceManager::Instance()->FindExtensionType("lua"), GetScriptsTypeId());
  EXPECT_NE(cResourceManager::Instance()->FindCreator(GetScriptsTypeId()), nullptr);
}

TEST_F(ScriptResource, FirstReferenceRunsScriptAndLastReleaseClosesIt) {
  Write("counter.lua", "collect('ran')\nfunction again(x) collect('again ' .. x) end");
  Open();
  ASSERT_TRUE(opened);
  auto* resource = static_cast<cScriptResource*>(GetScriptRegistry().Find(cNameId("counter")));
  ASSERT_NE(resource, nullptr);
  // Opening the folder registers the script but does not run it; there is no state until something
  // refers to it.
  EXPECT_EQ(resource->GetState(), nullptr);
  {
    cResourcePtr<cScriptResource> holder;
    holder.SetByName("counter");
    ASSERT_TRUE(holder);
    ASSERT_NE(holder->GetState(), nullptr);
    EXPECT_EQ(holder->GetState()->GetName(), cNameId("counter"));
    holder->GetState()->QueueNumberArg(4);
    holder->GetState()->Call("again");
  }
  // The holder's scope has ended and with it the last reference. The resource object stays in the
  // registry and only its state is gone.
  EXPECT_EQ(resource->GetState(), nullptr);
  EXPECT_EQ(collector.values, (std::vector<std::string>{"ran", "again 4"}));
  // Loaded again it starts afresh.
  cResourcePtr<cScriptResource> holder;
  holder.SetByName("counter");
  EXPECT_EQ(collector.values.size(), 3u);
}

TEST_F(ScriptResource, SampleScriptLoadsFromDataFolder) {
  std::string data = std::string(VELMORA_SOURCE_DIR) + "/data/scripts";
  ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(data));
  {
    cResourcePtr<cScriptResource> holder;
    holder.SetByName("sample");
    ASSERT_TRUE(holder);
    ASSERT_NE(holder->GetState(), nullptr);
    // A Lua boolean has no text form.
    EXPECT_EQ(collector.values, (std::vector<std::string>{"sample", "3", ""}));
  }
  cResourceManager::Instance()->CloseContainer(data);
}

TEST_F(ScriptResource, EmptyScriptFailsToLoadAndHasNoState) {
  Write("empty.lua", "");
  Open();
  cResourcePtr<cScriptResource> holder;
  holder.SetByName("empty");
  // The pointer is set even though there is no script to run, so a valid holder does not promise a
  // state.
  ASSERT_TRUE(holder);
  EXPECT_EQ(holder->GetState(), nullptr);
}

TEST_F(ScriptResource, ScriptWithErrorsStillLoads) {
  Write("broken.lua", "function (");
  Open();
  cResourcePtr<cScriptResource> holder;
  holder.SetByName("broken");
  ASSERT_TRUE(holder);
  // Unlike an empty file, a file with a syntax error gets a state, and the error shows only in the
  // log.
  EXPECT_NE(holder->GetState(), nullptr);
  EXPECT_EQ(CountOf(log.Text(), "Script['broken'] error:"), 1);
}

TEST_F(ScriptResource, UsingRunsNamedScriptInCallersStateEachTime) {
  // The counter is a global, so it tells whose state the file runs in: it gives 1, then 2, and
  // main.lua itself then reads 2.
  Write("lib.lua", "uses = (uses or 0) + 1\nreturn 'lib', uses");
  Write("main.lua",
        "collect(using('lib'))\ncollect(using('lib'))\ncollect(tostring(uses))\n"
        "collect(tostring(select('#', using('nothing_here'))))\ncollect(tostring(select('#', using())))");
  Open();
  cResourcePtr<cScriptResource> holder;
  holder.SetByName("main");
  // Each using('lib') hands back two values. An unknown name and a missing name both give no
  // results, counted as 0 by select('#'), and neither is logged.
  EXPECT_EQ(collector.values, (std::vector<std::string>{"lib", "1", "lib", "2", "2", "0", "0"}));
  EXPECT_EQ(log.Text(), "");
}

TEST_F(ScriptResource, ScriptAlreadyBeingIncludedIsNotIncludedAgain) {
  // Each level used to include itself twice: the loads doubled per level.
  Write("self.lua", "runs = (runs or 0) + 1\nusing('self')\nusing('self')\nusing('other')\ncollect(tostring(runs))");
  Write("other.lua", "using('self')\nusing('other')\nothers = (others or 0) + 1");
  Open();
  cResourcePtr<cScriptResource> holder;
  holder.SetByName("self");
  EXPECT_EQ(collector.values, (std::vector<std::string>{"1"}));
  // self.lua is refused twice from its own text and once from other.lua, which makes 3. other.lua
  // is refused once, from itself. Both files run once, so runs ends at 1.
  EXPECT_EQ(CountOf(log.Text(), "Script 'self' is already being included"), 3);
  EXPECT_EQ(CountOf(log.Text(), "Script 'other' is already being included"), 1);
}

TEST_F(ScriptResource, PrecompiledScriptFilesAreRefused) {
  // The length is given because the bytes contain zeros, and a text built from the bare pointer
  // would end at the first one.
  Write("dumped.lua", std::string("\x1bLuaQ\x00\x01\x04\x08\x04\x08\x00", 12));
  Write("main.lua", "collect(tostring(select('#', using('dumped'))))");
  Open();
  cResourcePtr<cScriptResource> main;
  main.SetByName("main");
  EXPECT_EQ(collector.values, (std::vector<std::string>{"0"}));
  EXPECT_EQ(CountOf(log.Text(), "Compile error(dumped): precompiled chunks are not accepted"), 1);
  cResourcePtr<cScriptResource> dumped;
  dumped.SetByName("dumped");
  // The file is refused on both ways in, with different log lines: using() reports a compile
  // error, while loading it as a resource reports an error of the script by its name.
  EXPECT_EQ(CountOf(log.Text(), "Script['dumped'] error: precompiled chunks are not accepted"), 1);
}

TEST_F(ScriptResource, UsingLogsCompileErrorAndReturnsRuntimeErrorMessage) {
  Write("bad.lua", "this is not lua");
  Write("fails.lua", "error('lib failed')");
  Write("main.lua",
        "collect(tostring(select('#', using('bad'))))\n"
        "collect(using('fails'))");
  Open();
  cResourcePtr<cScriptResource> holder;
  holder.SetByName("main");
  ASSERT_EQ(collector.values.size(), 2u);
  EXPECT_EQ(collector.values[0], "0");
  // A runtime error comes back to the calling script as the result of using(), and the caller may
  // go on. Only the compile error, which gives no results, is written to the log.
  EXPECT_EQ(collector.values[1], "[string \"?\"]:1: lib failed");
  std::string text = log.Text();
  EXPECT_EQ(text.rfind("..\\..\\script\\source\\cScriptState.cpp(28):Compile error(bad): [string \"?\"]:1: ", 0), 0u)
      << text;
  EXPECT_EQ(CountOf(text, "Compile error"), 1);
  EXPECT_EQ(CountOf(text, "lib failed"), 0);
}

}  // namespace
