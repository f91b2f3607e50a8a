// The dialogue manager over the demo dialogues and the keeper's window: lines advance on
// clicks only, the queue entry goes with the closing click, the window leaves before
// "on_dialog_end" fires. A gull window of the fixture carries the lock marker.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/GameTestSupport.h"
#include "game_scene/source/object/cText.h"
#include "game_scene/source/object/cTextVisual.h"
#include "support/GSceneWriter.h"
#include "sources/cDialogManager.h"

namespace {

class DialogManager : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    CreateDirectoryRecursive(mWork.File("game_pack/models/"));
    WriteFileText(mWork.File("game_pack/models/demo.gscene"),
                  ReadFileText(VELMORA_SOURCE_DIR "/data/game_pack/models/demo.gscene"));
    WriteFileText(mWork.File("game_pack/dialog_window_keeper.resource"),
                  ReadFileText(VELMORA_SOURCE_DIR "/data/game_pack/scenes/dialog_window_keeper.resource"));
    // A still window that locks the game and hides the panel, and one with no parts at all.
    AddScene("dialog_window_gull",
             "<object name=\"gull\" marker=\"lock\"/><object name=\"hide\" marker=\"hide_game_panel\"/>"
             "<object name=\"cloud\"><object name=\"text\" text=\"\"/></object>");
    std::string dialogues = ReadFileText(VELMORA_SOURCE_DIR "/data/game_pack/dialogues.xml");
    dialogues.insert(dialogues.rfind("</dialogues>"),
                     "<group name=\"test\"><dialog name=\"gull\"><line name=\"Gull\" text=\"Caw.\" sound=\"none\"/>"
                     "</dialog></group><group name=\"test\"><dialog name=\"gull\"><line name=\"gull.wing\" text=\"Caw!\"/>"
                     "</dialog></group><group name=\"test\"><dialog name=\"crab\"><line name=\"crab\" text=\"Snip.\"/>"
                     "</dialog></group>\n");
    WriteFileText(mWork.File("game_pack/dialogues.xml"), dialogues);
    // A speaker that can stop talking but has no way out.
    GSceneWriter w;
    GSceneMotion motion{};
    motion.name = w.Name("talker");
    motion.keyTimes = w.AddKeyTimes({0.0f, 1.0f});
    motion.scaleKeys = w.AddVec3s({{0, 0, 0}, {0, 0, 0}});
    motion.rotationKeys = {0, 0};
    motion.translationKeys = w.AddVec3s({{0, 0, 0}, {0, 8, 0}});
    motion.colorKeys = w.AddVec4s({{1, 1, 1, 1}, {1, 1, 1, 1}});
    motion.clips.first = w.Count(kGSceneClips);
    w.Add(kGSceneClips, GSceneClip{w.Name("dialog_start"), 0, 1, 0.2f, 0});
    w.Add(kGSceneClips, GSceneClip{w.Name("dialog_stop"), 1, 0, 0.3f, 0});
    motion.clips.end = w.Count(kGSceneClips);
    w.Add(kGSceneMotions, motion);
    WriteFileText(mWork.File("game_pack/models/talk.gscene"), w.Bytes());
    AddScene("dialog_window_crab", "<object name=\"crab\" motion=\"talk.talker\"/>");
    // Dialogues run in a place, with no main menu to take the clicks.
    AddScene("form", "<object name=\"part\"/>");
    CreateProfile(u"Ann");
    StartGame({"-form", "form"});
    ASSERT_TRUE(started);
    ASSERT_NE(Record(), nullptr);
    dialogs = std::make_unique<cDialogManager>();
  }
  void TearDown() override {
    dialogs.reset();
    GameFixture::TearDown();
  }

  // One frame as the game runs it; a click goes down at its start and up at its end.
  void Step(bool click = false, float dt = 0.1f) {
    if (click) platform::InjectMouseButton(0, true);
    cWin32Input::Instance()->Update(dt);
    cGameScene::Instance()->Update(dt);
    dialogs->CheckClick();
    dialogs->Update(dt);
    if (click) {
      platform::InjectMouseButton(0, false);
      cWin32Input::Instance()->Update(0.0f);
    }
  }
  cGameObject* Window(const char* name) { return RootChild(name); }
  std::string CloudText(const char* window) {
    cGameObject* object = Window(window);
    cGameObject* text = object ? object->FindByPath("cloud\\text") : nullptr;
    if (!text) return "<none>";
    // A text object's "text" is write-only: its visual shows what was set.
    if (auto* shown = dynamic_cast<cText*>(text)) return WideToUtf8String(shown->GetTextVisual()->GetText());
    return text->GetProperties().Get("text").ToString();
  }
  void Queue(const std::string& group, const std::string& name) { Record()->mDialogQueue.emplace_back(group, name); }
  // Whether a frame drawn now shows any part of the window.
  static bool Drawn(const cGameObject* window) {
    cGameScene::Instance()->Render();
    for (const cRenderItem& item : cGameScene::Instance()->GetRenderList())
      for (const cGameObject* part = item.object; part; part = part->GetParent())
        if (part == window) return true;
    return false;
  }
  // Bound to a function the game cannot find: firing only spends it.
  void BindDialogEnd() { Record()->mEvents["on_dialog_end"] = "nowhere.after"; }
  bool DialogEndFired() { return Record()->mEvents["on_dialog_end"].empty(); }

  std::unique_ptr<cDialogManager> dialogs;
};

TEST_F(DialogManager, TheTableSplitsSpeakersIntoWindowAndPoseAndCollectsRepeatedGroups) {
  const cDialogManager::cDialogTable& table = dialogs->GetTable();
  const std::vector<cDialogLine>& oil = table.at("demo_shore").at("found_oil");
  ASSERT_EQ(oil.size(), 2u);
  EXPECT_EQ(oil[0].window, cNameIdPair(cNameId("dialog_window_keeper"), cNameId("default")));
  EXPECT_EQ(oil[1].window, cNameIdPair(cNameId("dialog_window_keeper"), cNameId("smile")));
  EXPECT_EQ(oil[0].text, "The oil! The lamp can burn again.");
  EXPECT_EQ(oil[1].sound, "keeper_2");
  const std::vector<cDialogLine>& gull = table.at("test").at("gull");
  ASSERT_EQ(gull.size(), 2u);  // both occurrences of the group, in order
  EXPECT_EQ(gull[0].window.first, cNameId("dialog_window_gull"));  // lower case
  EXPECT_EQ(gull[1].window.second, cNameId("wing"));
  EXPECT_TRUE(dialogs->HasDialog("wrong_click", "key_door"));
  EXPECT_TRUE(dialogs->HasDialog("global", "no_hints"));
  EXPECT_FALSE(dialogs->HasDialog("wrong_click", "wrong_2"));
  EXPECT_FALSE(dialogs->HasDialog("nowhere", "found_oil"));
}

// Lines move on clicks only; a click while the window arrives skips nothing; the click
// after the last line removes the entry, and the window leaves before the event fires.
TEST_F(DialogManager, ADialogueRunsLineByLineOnClicksAndEndsWithItsEvent) {
  BindDialogEnd();
  Queue("demo_shore", "found_oil");
  Step();
  ASSERT_NE(Window("dialog_window_keeper"), nullptr);
  EXPECT_TRUE(Window("dialog_window_keeper")->GetAnimationController().IsPlaying(cNameId("move_in")));
  EXPECT_TRUE(dialogs->IsBlocking());  // two lines to show
  Step(true);  // still arriving: the click is not a line
  EXPECT_EQ(CloudText("dialog_window_keeper"), "");
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(CloudText("dialog_window_keeper"), "The oil! The lamp can burn again.");
  EXPECT_FALSE(dialogs->IsBlocking());  // the last line is next: the game may be clicked
  for (int i = 0; i < 10; ++i) Step();  // no timers: the line stays
  EXPECT_EQ(CloudText("dialog_window_keeper"), "The oil! The lamp can burn again.");
  Step(true);
  EXPECT_EQ(CloudText("dialog_window_keeper"), "Go up to the lamp.");
  EXPECT_EQ(Record()->mDialogQueue.size(), 1u);
  Step(true);
  EXPECT_TRUE(Record()->mDialogQueue.empty());
  EXPECT_TRUE(dialogs->HasWindows());
  EXPECT_FALSE(DialogEndFired());
  Step();
  EXPECT_TRUE(Window("dialog_window_keeper")->GetAnimationController().IsPlaying(cNameId("move_out")));
  EXPECT_FALSE(DialogEndFired());
  for (int i = 0; i < 10 && dialogs->HasWindows(); ++i) Step();
  EXPECT_FALSE(dialogs->HasWindows());
  EXPECT_TRUE(DialogEndFired());
  for (int i = 0; i < 5 && Window("dialog_window_keeper"); ++i) Step();
  EXPECT_EQ(Window("dialog_window_keeper"), nullptr);  // deleted once hidden
}

TEST_F(DialogManager, UnknownEntriesAreDroppedAndTheNextKnownOnePlays) {
  Queue("demo_shore", "no_such");
  Queue("global", "no_hints");
  Step();
  ASSERT_EQ(Record()->mDialogQueue.size(), 1u);
  EXPECT_EQ(Record()->mDialogQueue.front().second, "no_hints");
  EXPECT_TRUE(dialogs->HasWindows());
  // The lookup entered the unknown pair.
  EXPECT_TRUE(dialogs->HasDialog("demo_shore", "no_such"));
}

TEST_F(DialogManager, AQueueOfUnknownEntriesEndsAtOnceWithOneEvent) {
  BindDialogEnd();
  Queue("nowhere", "a");
  Queue("demo_shore", "b");
  Step();
  EXPECT_TRUE(Record()->mDialogQueue.empty());
  EXPECT_FALSE(dialogs->HasWindows());
  EXPECT_TRUE(DialogEndFired());
}

// The gull window holds "lock": blocking to the end, even on its last line; it has no
// animations, so the closing click hides it in the next frame.
TEST_F(DialogManager, ALockedWindowBlocksUntilItHasGone) {
  BindDialogEnd();
  Queue("test", "gull");
  Step();  // the window opens
  Step();  // nothing to wait for: the first line shows
  EXPECT_EQ(CloudText("dialog_window_gull"), "Caw.");
  EXPECT_TRUE(dialogs->IsBlocking());
  Step(true);
  EXPECT_EQ(CloudText("dialog_window_gull"), "Caw!");
  EXPECT_TRUE(dialogs->IsBlocking());
  Step(true);
  EXPECT_TRUE(dialogs->IsBlocking());
  Step();
  EXPECT_FALSE(dialogs->HasWindows());
  EXPECT_FALSE(dialogs->IsBlocking());
  EXPECT_TRUE(DialogEndFired());
}

// Without "move_out" the window would keep "dialog_stop" as its animation for ever; it
// goes once the stop has played.
TEST_F(DialogManager, AWindowWithoutMoveOutGoesOnceItsStopHasPlayed) {
  BindDialogEnd();
  Queue("test", "crab");
  Step();
  Step();
  Step(true);  // after the only line: "dialog_stop"
  EXPECT_TRUE(Window("dialog_window_crab")->GetAnimationController().IsPlaying(cNameId("dialog_stop")));
  Step();
  EXPECT_TRUE(dialogs->HasWindows());  // still stopping
  for (int i = 0; i < 5 && dialogs->HasWindows(); ++i) Step();
  EXPECT_FALSE(dialogs->HasWindows());
  EXPECT_TRUE(DialogEndFired());
}

TEST_F(DialogManager, TwoQueuedDialoguesFollowInTheFrameTheFirstWindowGoes) {
  Queue("test", "gull");
  Queue("global", "no_hints");
  Step();
  Step();
  Step(true);
  Step(true);
  Step();  // the gull window goes, the keeper's comes
  EXPECT_EQ(Record()->mDialogQueue.size(), 1u);
  EXPECT_TRUE(dialogs->HasWindows());
  EXPECT_TRUE(Window("dialog_window_keeper")->GetAnimationController().IsPlaying(cNameId("move_in")));
}

TEST_F(DialogManager, ClearRemovesTheWindowsAndKeepsTheQueue) {
  Queue("demo_shore", "found_oil");
  Step();
  ASSERT_TRUE(dialogs->HasWindows());
  dialogs->Clear();
  EXPECT_FALSE(dialogs->HasWindows());
  EXPECT_FALSE(dialogs->IsBlocking());
  EXPECT_EQ(Record()->mDialogQueue.size(), 1u);
  Step();  // the scene deletes the window; the entry starts again from its first line
  EXPECT_TRUE(dialogs->HasWindows());
}

// Cleared, the windows show nothing, also in a frame drawn before the scene has deleted
// them: the way to the main menu may come in the scene's own update, after its deletes.
TEST_F(DialogManager, ClearedWindowsAreNotDrawnBeforeTheSceneDeletesThem) {
  Queue("demo_shore", "found_oil");
  Step();
  Step();
  cGameObject* window = Window("dialog_window_keeper");
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(Drawn(window));
  dialogs->Clear();
  ASSERT_EQ(Window("dialog_window_keeper"), window) << "the scene deletes it at its next update";
  EXPECT_FALSE(Drawn(window)) << "the keeper drawn after his dialogue was cleared";
}

// Cut on its way out (the player went to the main menu), a dialogue whose entry has gone
// still ends, at the next update in a place.
TEST_F(DialogManager, AClearWhileTheWindowLeavesStillEndsTheDialogue) {
  BindDialogEnd();
  Queue("test", "crab");
  Step();
  Step();
  Step(true);  // after the only line: the entry goes, "dialog_stop"
  ASSERT_TRUE(Record()->mDialogQueue.empty());
  dialogs->Clear();
  EXPECT_FALSE(DialogEndFired());
  Step();
  EXPECT_TRUE(DialogEndFired());
}

// The end a cut dialogue owes is its player's game's, whatever happens in the menu
// before it fires: a rename keeps it, another player's game (a new one with her old name
// included) never gets it, nor does a new game of the same player.
enum class Act { kCut, kRename, kCreate, kSelect, kDelete, kNewGame, kPlay, kPlayFires };
struct Action {
  Act act;
  std::u16string name, newName;
};
struct OwedCase {
  const char* name;
  std::vector<Action> actions;
};
void PrintTo(const OwedCase& c, std::ostream* out) { *out << c.name; }

class OwedDialogueEnd : public DialogManager, public ::testing::WithParamInterface<OwedCase> {};

TEST_P(OwedDialogueEnd, ACutDialoguesEndFiresInItsPlayersGameAlone) {
  cProfileManager* manager = cProfileManager::Instance();
  for (const Action& a : GetParam().actions) {
    SCOPED_TRACE(WideToUtf8String(u"with " + (Record() ? Record()->GetName() : u"no player") + u" current, " +
                                  a.name + u" " + a.newName));
    switch (a.act) {
      case Act::kCut:
        BindDialogEnd();
        Queue("test", "crab");
        Step();
        Step();
        Step(true);  // after the only line: the entry goes, the window leaves
        ASSERT_TRUE(Record()->mDialogQueue.empty());
        dialogs->Clear();
        break;
      case Act::kRename:
        ASSERT_TRUE(manager->Rename(a.name, a.newName));
        break;
      case Act::kCreate:
        ASSERT_TRUE(manager->Create(a.name));
        break;
      case Act::kSelect:
        manager->Select(a.name);
        break;
      case Act::kDelete:
        ASSERT_TRUE(manager->Delete(a.name));
        break;
      case Act::kNewGame:
        Record()->ResetKeepingCompletion();
        break;
      case Act::kPlay:
      case Act::kPlayFires:
        ASSERT_NE(Record(), nullptr);
        ASSERT_EQ(Record()->GetName(), a.name);
        BindDialogEnd();
        Step();
        Step();
        EXPECT_EQ(DialogEndFired(), a.act == Act::kPlayFires)
            << (a.act == Act::kPlayFires ? "her dialogue's end never came" : "another game got the end");
        break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Owed, OwedDialogueEnd,
    ::testing::Values(
        OwedCase{"RenamedAfterTheCut", {{Act::kCut}, {Act::kRename, u"Ann", u"Anna"}, {Act::kPlayFires, u"Anna"}}},
        OwedCase{"RenamedBeforeTheCut",
                 {{Act::kRename, u"Ann", u"Anna"},
                  {Act::kCut},
                  {Act::kCreate, u"Ann"},
                  {Act::kPlay, u"Ann"},
                  {Act::kSelect, u"Anna"},
                  {Act::kPlayFires, u"Anna"}}},
        OwedCase{"ANewPlayerTakesTheOldName",
                 {{Act::kCut},
                  {Act::kRename, u"Ann", u"Anna"},
                  {Act::kCreate, u"Ann"},
                  {Act::kPlay, u"Ann"},
                  {Act::kSelect, u"Anna"},
                  {Act::kPlayFires, u"Anna"}}},
        OwedCase{"AnotherPlayerPlaysMeanwhile",
                 {{Act::kCut}, {Act::kCreate, u"Bo"}, {Act::kPlay, u"Bo"}, {Act::kSelect, u"Ann"},
                  {Act::kPlayFires, u"Ann"}}},
        OwedCase{"RenamedWhileAnotherPlays",
                 {{Act::kCut},
                  {Act::kCreate, u"Bo"},
                  {Act::kPlay, u"Bo"},
                  {Act::kRename, u"Ann", u"Anna"},
                  {Act::kCreate, u"Ann"},
                  {Act::kPlay, u"Ann"},
                  {Act::kSelect, u"Anna"},
                  {Act::kPlayFires, u"Anna"}}},
        // Her slot file's name goes free with her: the new player is given it.
        OwedCase{"DeletedAndMadeAnew", {{Act::kCut}, {Act::kDelete, u"Ann"}, {Act::kCreate, u"Ann"}, {Act::kPlay, u"Ann"}}},
        OwedCase{"ANewGameOfTheSamePlayer", {{Act::kCut}, {Act::kNewGame}, {Act::kPlay, u"Ann"}}}),
    [](const ::testing::TestParamInfo<OwedCase>& info) { return std::string(info.param.name); });

}  // namespace
