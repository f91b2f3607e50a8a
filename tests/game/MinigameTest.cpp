// The minigame base on a small test minigame of our own ("mgame_test": a board with the
// "win" animation and a help button): the fades, won, skipped and left through the
// panel's exit button, the game's bookkeeping; and the registry's names and aliases.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "game_scene/source/WindowSupport.h"
#include "game_scene/source/cCursor.h"
#include "game_scene/source/object/ControlInput.h"
#include "sources/cDialogManager.h"
#include "sources/cGamePanel.h"
#include "game_scene/source/object/cTextVisual.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/MinigameSupport.h"
#include "minigames/cLevelPanel.h"
#include "minigames/cMinigame.h"
#include "support/DemoContent.h"

namespace {

constexpr std::uint8_t kF3 = 0x3D;

// Two classes, so that a test sees which factory built a minigame.
class cPlainTestMinigame : public cMinigame {
 public:
  using cMinigame::cMinigame;
};
class cLevelledTestMinigame : public cMinigame {
 public:
  using cMinigame::cMinigame;
};

// Needs a "board" and two or three "piece_" children.
class cNeedyTestMinigame : public cMinigame {
 public:
  // The count is inclusive: two or three pieces pass, one or four are refused under the prefix
  // "piece_". The board is asked for first, so a layout with neither is reported as lacking
  // "board".
  cNeedyTestMinigame(cNameId name, cGameObject* parent) : cMinigame(name, parent) {
    Need(FindChild("board"), "board");
    std::vector<cGameObject*> pieces;
    FindNumberedChildren(pieces, "piece_", 1);
    NeedCount(pieces, 2, 3, "piece_");
  }
};

// The levelled scheme on the test board, with the game panel's guide switched off.
class cLevelTestMinigame : public cMinigame {
 public:
  // The member pointer tells the level panel which field of the profile holds the best level; the
  // tests set and read that same mLockBonusLevel.
  cLevelTestMinigame(cNameId name, cGameObject* parent) : cMinigame(name, parent) {
    mLevels.Attach(this, &cGameProfile::mLockBonusLevel, true);
  }
  // Only counts its calls, so that a test can tell the "no" of the game over box from the "yes".
  void Restart(cGameObject*) { ++restarts; }
  cLevelPanel mLevels;
  int restarts = 0;
};

// Another name's layout, where only the class matters.
const char kPlainLayout[] = "<object name=\"board\"/>";

class Minigame : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    WriteFileText(mWork.File("game_pack/models/demo.gscene"), DemoGSceneBytes());
    AddScene("form", "<object name=\"part\"/>");
    // The sample data's test minigame: a board with "win" and the help button "b_info".
    WriteFileText(mWork.File("game_pack/mgame_test.resource"),
                  ReadFileText(VELMORA_SOURCE_DIR "/data/game_pack/scenes/mgame_test.resource"));
    // The exit button stands at (960, 40), scaled to 100 by 40, and AimAtExit sends its ray
    // through that very point: move one and the other must follow. The other three parts are those
    // whose enabled or visible state a minigame changes.
    AddScene("games_panel",
             "<geometry name=\"exit\" marker=\"*\" model=\"demo.ui_button\" collision=\"demo.square\" "
             "local=\"100 0 0 0 40 0 0 0 1 960 40 0\"/><object name=\"note\" marker=\"*\"/>"
             "<object name=\"hint\" marker=\"*\"/><object name=\"guide_root\" marker=\"*\"/>");
    AddScene("room", "<object name=\"thing\"/><button name=\"back\" marker=\"*\"/>");
    // Each function writes one line to the log, so the tests learn how often an event arrived by
    // counting lines.
    AddScript("main", "function complete() log(\"main: complete\\n\") end\n"
                      "function won() log(\"main: won\\n\") end\n");
    minigames.push_back({"mgame_test", &MakeMinigame<cPlainTestMinigame>});
    minigames.push_back({"mgame_needy", &MakeMinigame<cNeedyTestMinigame>});
    minigames.push_back({"mgame_levels", &MakeMinigame<cLevelTestMinigame>});
    // A name with no factory: known to the registry, yet impossible to start. MissingMinigame
    // expects its own message for it.
    minigames.push_back({"mgame_unbuilt", nullptr});
  }
  // The profile must exist before the game starts, and a layout a test needs must be written
  // before the minigame that uses it is started. The two events are bound in the record by script
  // function name; a test that wants a second "won" binds that one again.
  void Start() {
    CreateProfile(u"Tester");
    StartGame({"-form", "form"});
    Record()->mEvents["on_minigame_complete"] = "main.complete";
    Record()->mEvents["on_minigame_won"] = "main.won";
  }
  // The bonus road: no location, the scene root as parent.
  cMinigame* StartBonus() {
    game->StartMinigame(nullptr, "mgame_test");
    return cMinigame::GetRunning();
  }
  void Frames(float seconds, float dt = 0.1f) {
    // The small tolerance keeps the rounding of repeated additions from adding a frame: for 0.6
    // seconds at 0.1 the sum after six frames is about 0.6, which is past 0.5999, so exactly six
    // are run.
    for (float t = 0; t < seconds - 1e-4f; t += dt) Frame(dt);
  }
  // Shown, then frames until it works.
  cMinigame* Working() {
    cMinigame* minigame = StartBonus();
    EXPECT_NE(minigame, nullptr);
    // Longer than the half second of the fade in, so the minigame is at work afterwards.
    Frames(0.6f);
    EXPECT_EQ(minigame->GetState(), cPopupWindow::kWorking);
    return minigame;
  }
  // A working location "room", current, as a loaded one would be.
  cGameLocation* Room() {
    // Put together by hand in the order a test needs: the panel first, then the layout's children,
    // then the working state set directly, without a fade.
    game->GetPanelHolder().ShowGamePanel();
    auto* room = new cGameLocation(cNameId("room"), cGameScene::Instance()->GetRoot());
    ApplySceneResource(room, room->GetName());
    room->SetState(cPopupWindow::kWorking);
    game->SetCurrentLocation(room);
    return room;
  }
  cPopupWindow* Panel() { return game->GetPanelHolder().GetWindow(); }
  cGameObject* PanelPart(const char* marker) { return Panel()->FindDescendantByMarker(marker); }
  // The scene's pick ray straight through the exit button.
  void AimAtExit() {
    // GetPickRay gives a reference, so the aim stays until a test changes it. The ray runs from z
    // -1000 to 1000 at a fixed x and y and so meets whatever stands there at a depth between.
    cSegment& ray = cGameScene::Instance()->GetPickRay();
    ray.origin = cVector3(960, 40, -1000);
    ray.vector = cVector3(0, 0, 2000);
  }
  void AimAway() {
    cSegment& ray = cGameScene::Instance()->GetPickRay();
    ray.origin = cVector3(100, 700, -1000);
    ray.vector = cVector3(0, 0, 2000);
  }
  // Two frames, as the press and the release must each be seen by a frame of their own.
  void LeftClick() {
    platform::InjectMouseButton(0, true);
    Frame();
    platform::InjectMouseButton(0, false);
    Frame();
  }
};

TEST_F(Minigame, TheFirstAppearingFrameIsTransparentAndTheFadeTakesHalfASecond) {
  Start();
  cMinigame* minigame = StartBonus();
  ASSERT_NE(minigame, nullptr);
  EXPECT_EQ(minigame->GetParent(), cGameScene::Instance()->GetRoot());
  EXPECT_EQ(minigame->GetState(), cPopupWindow::kAppearing);
  // The opacity is taken from the time before this frame is added. After the first 0.1 it is still
  // 0; after the second it is 0.1 / 0.5 = 0.2, though 0.2 seconds have passed.
  Frame(0.1f);
  EXPECT_EQ(minigame->GetFadeColor().a, 0.0f);
  Frame(0.1f);
  EXPECT_FLOAT_EQ(minigame->GetFadeColor().a, 0.2f) << "one frame behind the timer";
  Frames(0.4f);
  EXPECT_EQ(minigame->GetState(), cPopupWindow::kWorking);
  EXPECT_EQ(minigame->GetSortKey(), 1) << "the layout's sort does not reach the minigame";
}

TEST_F(Minigame, AFrameOfHalfASecondEndsEachFadeInOneStep) {
  Start();
  cMinigame* minigame = StartBonus();
  Frame(0.5f);
  // The state changes in this frame while the opacity still shows the time before it, hence 0 at
  // work and, after Hide, 1 when hidden.
  EXPECT_EQ(minigame->GetFadeColor().a, 0.0f);
  EXPECT_EQ(minigame->GetState(), cPopupWindow::kWorking);
  minigame->Hide();
  Frame(0.5f);
  EXPECT_EQ(minigame->GetFadeColor().a, 1.0f);
  EXPECT_EQ(minigame->GetState(), cPopupWindow::kHidden);
  // The deletion comes one frame after the hidden state, so the pointer may still be read above
  // but not from here on.
  Frame();
  EXPECT_EQ(cMinigame::GetRunning(), nullptr) << "deleted after its fade out";
  EXPECT_EQ(RootChild("mgame_test"), nullptr);
}

TEST_F(Minigame, AWinWaitsForItsAnimationAndASecondThenCloses) {
  Start();
  // A charge other than zero, so that the reset at the minigame's start can be seen.
  Record()->mHintCharge = 0.7f;
  cMinigame* minigame = StartBonus();
  EXPECT_EQ(Record()->mCurrentMinigame, "mgame_test");
  EXPECT_EQ(game->GetCurrentMinigame(), minigame);
  EXPECT_EQ(Record()->mHintCharge, 0.0f);
  EXPECT_FALSE(PanelPart("note")->IsEnabled());
  Frames(0.6f);
  // Win sends "complete" at once and "won" only after its delay. At 0.9 seconds nothing has come;
  // at 1.2 the event is there and the fade out has begun.
  minigame->Win();
  EXPECT_TRUE(minigame->IsWon());
  EXPECT_EQ(CountOf(LogText(), "main: complete"), 1) << "at once";
  EXPECT_FALSE(minigame->IsWinDone());
  Frames(0.9f);
  EXPECT_EQ(CountOf(LogText(), "main: won"), 0) << "a second has not passed";
  Frames(0.3f);
  EXPECT_EQ(CountOf(LogText(), "main: won"), 1);
  EXPECT_EQ(minigame->GetState(), cPopupWindow::kDisappearing);
  EXPECT_EQ(Record()->mCurrentMinigame, "");
  EXPECT_EQ(game->GetCurrentMinigame(), nullptr);
  EXPECT_TRUE(PanelPart("note")->IsEnabled());
  EXPECT_TRUE(game->IsAmbientRefreshRequested());
  // A bonus minigame's parent is the root: its location record is the one named so.
  EXPECT_EQ(Record()->mLocationRecords.count(cNameId("root")), 1u);
  // Half a second of fading and the frame that deletes it. The count is taken once more because
  // the deletion must not send the win a second time.
  Frames(0.7f);
  EXPECT_EQ(cMinigame::GetRunning(), nullptr);
  EXPECT_EQ(CountOf(LogText(), "main: won"), 1);
}

TEST_F(Minigame, AWinWaitsForTheDialogueToEnd) {
  WriteFileText(mWork.File("game_pack/dialogues.xml"),
                "<dialogues><group name=\"test\"><dialog name=\"crab\"><line name=\"crab\" text=\"Snip.\"/>"
                "</dialog></group></dialogues>\n");
  AddScene("dialog_window_crab", "<object name=\"crab\"/>");
  Start();
  // Started in a location here rather than under the root, so the win delay runs with a room and
  // its panel around it.
  game->StartMinigame(Room(), "mgame_test");
  cMinigame* minigame = cMinigame::GetRunning();
  Frames(0.6f);
  minigame->Win();
  // Queued after the win but before any frame, so the dialogue is open while the delay runs. The
  // 1.5 seconds that follow are more than the delay, which leaves the dialogue as the only thing
  // holding the win back.
  Record()->mDialogQueue.push_back({"test", "crab"});
  Frames(1.5f);
  ASSERT_TRUE(game->GetDialogManager()->HasWindows());
  EXPECT_EQ(CountOf(LogText(), "main: complete"), 1);
  EXPECT_EQ(CountOf(LogText(), "main: won"), 0) << "the dialogue holds it";
  // The clicks are meant for the dialogue: over the exit button they could leave the minigame
  // instead.
  AimAway();
  // At most 20 clicks, so a dialogue that never ends fails the assertion below rather than hanging
  // the run.
  for (int i = 0; i < 20 && game->GetDialogManager()->HasWindows(); ++i) LeftClick();
  ASSERT_FALSE(game->GetDialogManager()->HasWindows());
  Frames(0.2f);
  EXPECT_EQ(CountOf(LogText(), "main: won"), 1);
}

TEST_F(Minigame, SkipSpendsTheChargeAndWins) {
  Start();
  cMinigame* minigame = Working();
  // Set only now, because starting a minigame empties the charge.
  Record()->mHintCharge = 1.0f;
  Panel()->FireEvent(cNameId("on_skip_mg"));
  EXPECT_EQ(Record()->mHintCharge, 0.0f);
  EXPECT_TRUE(minigame->IsWon());
  EXPECT_EQ(CountOf(LogText(), "main: complete"), 1);
  Frames(1.2f);
  EXPECT_EQ(CountOf(LogText(), "main: won"), 1);
  Frames(0.7f);
  EXPECT_EQ(cMinigame::GetRunning(), nullptr);
  // The handler belongs to the minigame that bound it; left behind, it would lead to a deleted
  // object.
  EXPECT_FALSE(Panel()->HasHandler(cNameId("on_skip_mg"))) << "unbound as it went";
}

TEST_F(Minigame, TheExitButtonDuringTheWinCountdownLeavesItUnsolved) {
  Start();
  cMinigame* minigame = Working();
  minigame->Win();
  // One frame lets the countdown begin, so the exit is pressed in the middle of it.
  Frame();
  // The test does not look at the button's visibility.
  PanelPart("exit")->SetVisible(false);
  AimAtExit();
  LeftClick();
  EXPECT_EQ(minigame->GetState(), cPopupWindow::kDisappearing);
  // Leaving empties the event's entry, so no later step can still send "won". The "complete" sent
  // by Win stays counted, as the last lines check.
  EXPECT_EQ(Record()->mEvents["on_minigame_won"], "");
  Frames(1.5f);
  EXPECT_EQ(cMinigame::GetRunning(), nullptr);
  EXPECT_EQ(CountOf(LogText(), "main: complete"), 1);
  EXPECT_EQ(CountOf(LogText(), "main: won"), 0);
}

TEST_F(Minigame, AClickAwayFromTheExitButtonKeepsItOpen) {
  Start();
  cMinigame* minigame = Working();
  AimAway();
  LeftClick();
  EXPECT_EQ(minigame->GetState(), cPopupWindow::kWorking);
  EXPECT_FALSE(minigame->IsCursorOverExit());
  // Only the aim changes here, without a click: the flag is brought up to date by a frame, which
  // is why Frame() comes before the check.
  AimAtExit();
  Frame();
  EXPECT_TRUE(minigame->IsCursorOverExit());
}

TEST_F(Minigame, ItsLocationsBackButtonIsOffWhileShownAndTheRunningNameGoesWithTheWin) {
  Start();
  cGameLocation* room = Room();
  game->StartMinigame(room, "mgame_test");
  cMinigame* minigame = cMinigame::GetRunning();
  ASSERT_NE(minigame, nullptr);
  EXPECT_EQ(minigame->GetParent(), room);
  // The room's record remembers the minigame by name so that the room can open it again. The win
  // clears the name, while MainMenuFromAMinigame shows it kept for one left unsolved.
  EXPECT_EQ(Record()->mLocationRecords[cNameId("room")].runningMinigame, "mgame_test");
  cGameObject* back = room->FindDescendantByMarker("back");
  // Switched off at the start of the minigame, before a single frame has run.
  EXPECT_FALSE(back->IsEnabled());
  Frames(0.6f);
  minigame->Win();
  Frames(1.2f);
  EXPECT_EQ(Record()->mLocationRecords[cNameId("room")].runningMinigame, "");
  EXPECT_TRUE(back->IsEnabled());
}

TEST_F(Minigame, HelpOpensOnItsButtonAndClosesOnTheNextClick) {
  Start();
  cMinigame* minigame = Working();
  // The event is fired on the button itself, so no pointer is needed to open the help. The closing
  // click is a real one, aimed at nothing, since any place will do.
  minigame->FindDescendantByMarker("b_info")->FireEvent(cNameId("on_click"));
  EXPECT_TRUE(minigame->IsHelpShown());
  AimAway();
  LeftClick();
  EXPECT_FALSE(minigame->IsHelpShown());
}

TEST_F(Minigame, TheCheatKeyWinsWhileAppearingAndTheCloseWaitsForWork) {
  Start();
  // Without cheat mode the key is not expected to do anything, so it is turned on before the
  // minigame starts.
  cProfileManager::Instance()->SetCheatMode(true);
  cMinigame* minigame = StartBonus();
  Frame(0.01f);  // the panel, shown with it, takes the input while it appears
  platform::InjectKey(kF3, true);
  Frame(0.01f);
  platform::InjectKey(kF3, false);
  EXPECT_TRUE(minigame->IsWon());
  // Only 0.02 seconds have passed, so the win falls within the fade in. The 1.8 seconds below
  // leave room for the rest of the fade, the second of delay and the close.
  EXPECT_EQ(minigame->GetState(), cPopupWindow::kAppearing);
  Frames(1.8f);
  EXPECT_EQ(CountOf(LogText(), "main: won"), 1);
}

TEST_F(Minigame, DeletedWhileAWinWaitsItStillCountsButHiddenItDoesNot) {
  Start();
  cMinigame* minigame = Working();
  minigame->Win();
  // Deleting it in the working state with a win pending delivers "won" from the deletion itself,
  // and the game and the record let go of it in the same step.
  delete minigame;
  EXPECT_EQ(CountOf(LogText(), "main: won"), 1);
  EXPECT_EQ(cMinigame::GetRunning(), nullptr);
  EXPECT_EQ(game->GetCurrentMinigame(), nullptr);
  EXPECT_EQ(Record()->mCurrentMinigame, "");

  // The first win has used up the entry; without binding it again the unchanged count below would
  // prove nothing.
  Record()->mEvents["on_minigame_won"] = "main.won";
  minigame = Working();
  minigame->Win();
  // Hide takes it out of the working state before the deletion, and that alone makes the pending
  // win lapse: the count stays at 1.
  minigame->Hide();
  delete minigame;
  EXPECT_EQ(CountOf(LogText(), "main: won"), 1) << "the win needs the working state";

  // Gone with its parent while shown, unwon: the game keeps no pointer to it.
  minigame = Working();
  ASSERT_EQ(game->GetCurrentMinigame(), minigame);
  delete minigame;
  EXPECT_EQ(game->GetCurrentMinigame(), nullptr);
}

TEST_F(Minigame, TheHandlersHideTheirWindowAndWinTheirMinigameWhoeverSends) {
  Start();
  cMinigame* minigame = Working();
  cGameObject* info = minigame->FindDescendantByMarker("b_info");
  // The handler acts on the minigame given to Make, not on the sender: here the help button wins a
  // minigame it knows nothing about.
  info->Connect(cNameId("on_click"), WinMinigameHandler::Make(minigame));
  info->FireEvent(cNameId("on_click"));
  EXPECT_TRUE(minigame->IsWon());
  EXPECT_EQ(CountOf(LogText(), "main: complete"), 1);
  info->Connect(cNameId("on_click"), HideWindowHandler::Make(minigame));
  info->FireEvent(cNameId("on_click"));
  EXPECT_EQ(minigame->GetState(), cPopupWindow::kDisappearing);
  // Delegates compare by what they call and on whom, so two made separately for the same target
  // are equal, while hiding and winning the same minigame are not.
  EXPECT_TRUE(SameDelegate(HideWindowHandler::Make(minigame), HideWindowHandler::Make(minigame)));
  EXPECT_FALSE(SameDelegate(HideWindowHandler::Make(minigame), WinMinigameHandler::Make(minigame)));
}

// A second minigame started while the first one fades out: the first one's end takes
// nothing of the second's.
TEST_F(Minigame, OneFadingOutLeavesTheNextOneItsNameSkipAndPanel) {
  Start();
  cMinigame* first = Working();
  // The first is still fading out when the second starts, so for a while both exist and the
  // running one is already the second.
  first->Hide();
  cMinigame* second = StartBonus();
  ASSERT_NE(second, first);
  // Long enough for the first to fade and be deleted while the second fades in. Everything checked
  // after this must have survived the first one's clean-up.
  Frames(0.7f);
  EXPECT_EQ(cMinigame::GetRunning(), second);
  EXPECT_EQ(Record()->mCurrentMinigame, "mgame_test") << "the panel's minigame mode stays on";
  ASSERT_TRUE(Panel()->HasHandler(cNameId("on_skip_mg")));
  Record()->mHintCharge = 1.0f;
  Panel()->FireEvent(cNameId("on_skip_mg"));
  EXPECT_TRUE(second->IsWon());
}

TEST_F(Minigame, ALockedBackStaysLockedAfterTheMinigame) {
  Start();
  cGameLocation* room = Room();
  cGameObject* back = room->FindDescendantByMarker("back");
  // Off before the minigame starts. It has to remember that it did not switch the button off
  // itself, or its end would unlock a way back that the story keeps shut.
  back->SetEnabled(false);
  game->StartMinigame(room, "mgame_test");
  Frames(0.6f);
  cMinigame::GetRunning()->Hide();
  EXPECT_FALSE(back->IsEnabled()) << "not the minigame's to give back";
}

// A puzzle shown solved is won however the player leaves it: on the way to the main menu
// its win arrives at once and its room keeps nothing to open again. One left unsolved is
// put away, and its room opens it again when the game goes on.
struct LeftForTheMenuCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* label;
  // What happens to the working minigame just before the game goes to the main menu.
  void (*play)(cMinigame* minigame);
  // Whether "complete" and "won" must each arrive once and the room's record be empty; if not,
  // neither arrives and the record keeps the name.
  bool won;
};

void PrintTo(const LeftForTheMenuCase& c, std::ostream* out) { *out << c.label; }

// The parameter interface is added to the existing fixture, so each case gets the same game, panel
// and room as the plain tests.
class MainMenuFromAMinigame : public Minigame, public ::testing::WithParamInterface<LeftForTheMenuCase> {};

TEST_P(MainMenuFromAMinigame, WinsItIfShownSolvedAndElseKeepsItForTheReturn) {
  const LeftForTheMenuCase& c = GetParam();
  AddScene("main_menu", "<object name=\"start\" marker=\"*\"/>");
  Start();
  game->StartMinigame(Room(), "mgame_test");
  cMinigame* minigame = cMinigame::GetRunning();
  Frames(0.6f);
  ASSERT_EQ(minigame->GetState(), cPopupWindow::kWorking);
  c.play(minigame);
  // The checks right below run before any frame, so the win of a solved puzzle must be settled
  // inside this call and not by its countdown.
  game->ToMainMenu();
  EXPECT_EQ(minigame->GetState(), cPopupWindow::kDisappearing);
  EXPECT_EQ(game->GetCurrentMinigame(), nullptr);
  EXPECT_EQ(Record()->mLocationRecords[cNameId("room")].runningMinigame, c.won ? "" : "mgame_test");
  // The menu's loading is finished first; then two seconds of frames outlast both the delay and
  // the fade, so a second "won" would show in the count.
  FinishLoads();
  Frames(2.0f);
  EXPECT_EQ(cMinigame::GetRunning(), nullptr);
  EXPECT_EQ(CountOf(LogText(), "main: complete"), c.won ? 1 : 0);
  EXPECT_EQ(CountOf(LogText(), "main: won"), c.won ? 1 : 0);
}

// The lambdas capture nothing, which lets them turn into the plain function pointer of the case.
// The second case only marks the puzzle solved and never calls Win, yet both events must still
// arrive.
INSTANTIATE_TEST_SUITE_P(
    Minigame, MainMenuFromAMinigame,
    ::testing::Values(LeftForTheMenuCase{"InItsWinDelay", [](cMinigame* minigame) { minigame->Win(); }, true},
                      LeftForTheMenuCase{"SolvedWithItsPiecesStillMoving", [](cMinigame* minigame) { minigame->MarkSolved(); }, true},
                      LeftForTheMenuCase{"Unsolved", [](cMinigame*) {}, false}),
    [](const ::testing::TestParamInfo<LeftForTheMenuCase>& info) { return std::string(info.param.label); });

TEST_F(Minigame, ItsSubtreeLiesAboveWhatOfItsLocationIsOpen) {
  Start();
  cGameLocation* room = Room();
  room->SetSortKey(4, true);  // as deep as a close-up lies
  game->StartMinigame(room, "mgame_test");
  cMinigame* minigame = cMinigame::GetRunning();
  // One above the room's 4. The children are lifted along with it: the help button lies level with
  // the minigame at 5 and the board seven higher at 12, so the order among them is kept.
  EXPECT_EQ(minigame->GetSortKey(), 5);
  EXPECT_EQ(minigame->FindChild("board")->GetSortKey(), 12) << "the layout's own order, lifted";
  EXPECT_EQ(minigame->FindChild("b_info")->GetSortKey(), 5);
}

TEST_F(Minigame, TheExitButtonOfAHiddenPanelEndsNothing) {
  Start();
  cMinigame* minigame = Working();
  // Here the whole panel is hidden and the click does nothing. Hiding only the button, as in
  // TheExitButtonDuringTheWinCountdownLeavesItUnsolved, does not stop it.
  Panel()->SetVisible(false);
  Frame();
  AimAtExit();
  LeftClick();
  EXPECT_EQ(minigame->GetState(), cPopupWindow::kWorking);
  EXPECT_FALSE(minigame->IsCursorOverExit());
}

TEST_F(Minigame, AnExitClickDuringTheFadeOutDoesNotStartItAgain) {
  Start();
  cMinigame* minigame = Working();
  AimAtExit();
  std::vector<float> alphas;
  // The opacity is noted after each frame of three clicks on the exit. A fade started again would
  // jump back up, so no value may exceed the one before it.
  for (int click = 0; click < 3 && cMinigame::GetRunning(); ++click) {
    platform::InjectMouseButton(0, true);
    Frame();
    platform::InjectMouseButton(0, false);
    // A frame may have deleted the minigame, so the running one is asked for before the old
    // pointer is used.
    if (cMinigame::GetRunning()) alphas.push_back(minigame->GetFadeColor().a);
    Frame();
    if (cMinigame::GetRunning()) alphas.push_back(minigame->GetFadeColor().a);
  }
  for (std::size_t i = 1; i < alphas.size(); ++i) EXPECT_LE(alphas[i], alphas[i - 1]) << "frame " << i;
  Frames(0.2f);
  EXPECT_EQ(cMinigame::GetRunning(), nullptr) << "gone half a second after the first click";
}

// How a minigame goes while the pointer rests on the panel's exit button.
enum class Gone { kByTheExit, kHidden, kDeleted };

class MinigameGone : public Minigame, public ::testing::WithParamInterface<Gone> {};

TEST_P(MinigameGone, LeavesTheCursorThePanelBelievesShown) {
  Start();
  cCursor* cursor = cCursor::Instance();
  // Only the two names the panel switches between are defined; the comparisons below are between
  // entries, so no picture is needed.
  for (const char* name : {"cursor", "cur_down"}) cursor->Define(cNameId(name), cNameId(), cNameId(), 1.0f);
  cMinigame* minigame = Working();
  AimAtExit();
  Frame();
  // Proves that the cursor did change over the exit button; otherwise its return to "cursor" below
  // would mean nothing.
  ASSERT_EQ(cursor->GetCurrent(), &cursor->GetEntries().at(cNameId("cur_down")));
  // Three ways out that pass through different code: the click, the fade without a click, and the
  // deletion without a fade. Each must put the cursor back.
  switch (GetParam()) {
    case Gone::kByTheExit: LeftClick(); break;
    case Gone::kHidden: minigame->Hide(); break;
    case Gone::kDeleted: delete minigame; break;
  }
  Frames(1.0f);
  ASSERT_EQ(cMinigame::GetRunning(), nullptr);
  // The panel keeps its own note of the cursor's name beside the real cursor. Both are checked,
  // since a change made to only one would leave the panel out of step with the screen.
  const std::string& believed = dynamic_cast<cGamePanel*>(Panel())->GetCursorName();
  EXPECT_EQ(believed, "cursor");
  EXPECT_EQ(cursor->GetCurrent(), &cursor->GetEntries().at(cNameId(believed)));
}

INSTANTIATE_TEST_SUITE_P(Ways, MinigameGone, ::testing::Values(Gone::kByTheExit, Gone::kHidden, Gone::kDeleted),
                         [](const ::testing::TestParamInfo<Gone>& info) {
                           switch (info.param) {
                             case Gone::kByTheExit: return std::string("ByTheExit");
                             case Gone::kHidden: return std::string("Hidden");
                             case Gone::kDeleted: return std::string("Deleted");
                           }
                           return std::string();
                         });

// --- Incomplete layouts ---

struct IncompleteCase {
  // Serves as the test's name, so it may hold only letters, digits and underscores.
  const char* label;
  const char* layout;
  // The part named in the one log line expected for "mgame_needy".
  const char* lacks;
};

void PrintTo(const IncompleteCase& c, std::ostream* out) { *out << c.label; }

// Each case gives one layout to two minigames: the one that needs a board and pieces, and the
// levelled one, which needs a text marked "cur_lvl" that none of these layouts has.
class IncompleteMinigame : public Minigame, public ::testing::WithParamInterface<IncompleteCase> {};

TEST_P(IncompleteMinigame, IsRefusedOnceAndLeavesNothingBehind) {
  AddScene("mgame_needy", GetParam().layout);
  AddScene("mgame_levels", GetParam().layout);
  Start();
  cGameLocation* room = Room();
  // Both are started one after the other, and all the checks come after the second. So a trace
  // left by either is caught: a running pointer, a name in the record, a skip handler or a modal
  // entry.
  game->StartMinigame(room, "mgame_needy");
  game->StartMinigame(room, "mgame_levels");
  EXPECT_EQ(cMinigame::GetRunning(), nullptr);
  EXPECT_EQ(game->GetCurrentMinigame(), nullptr);
  EXPECT_EQ(Record()->mCurrentMinigame, "");
  EXPECT_EQ(Record()->mLocationRecords[cNameId("room")].runningMinigame, "") << "the room would retry it";
  // The half-built object must be gone from its parent as well, not merely be left unused.
  EXPECT_EQ(room->FindChild("mgame_needy"), nullptr);
  EXPECT_FALSE(Panel()->HasHandler(cNameId("on_skip_mg")));
  EXPECT_TRUE(Panel()->IsVisible()) << "the levelled one stopped before it hid the panel";
  EXPECT_TRUE(cGameScene::Instance()->GetModalStack().empty());
  const std::string line = std::string("Minigame 'mgame_needy' lacks '") + GetParam().lacks + "'";
  // Exactly one line, so a layout lacking several things names only the first: "NothingAtAll" is
  // reported for its board.
  EXPECT_EQ(CountOf(LogText(), line), 1) << LogText();
  EXPECT_EQ(CountOf(LogText(), "Minigame 'mgame_levels' lacks 'cur_lvl'"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, IncompleteMinigame,
    ::testing::Values(IncompleteCase{"NoBoard", "<object name=\"piece_1\"/><object name=\"piece_2\"/>", "board"},
                      IncompleteCase{"TooFewPieces", "<object name=\"board\"/><object name=\"piece_1\"/>", "piece_"},
                      IncompleteCase{"TooManyPieces",
                                     "<object name=\"board\"/><object name=\"piece_1\"/><object name=\"piece_2\"/>"
                                     "<object name=\"piece_3\"/><object name=\"piece_4\"/>",
                                     "piece_"},
                      IncompleteCase{"NothingAtAll", "<object name=\"other\"/>", "board"}),
    [](const ::testing::TestParamInfo<IncompleteCase>& info) { return std::string(info.param.label); });

TEST_F(Minigame, ARefusedOneLeavesTheRunningOneAsItWas) {
  // A board and no pieces, so the constructor gets past its first check and fails at the count,
  // with part of its work already done.
  AddScene("mgame_needy", "<object name=\"board\"/>");
  Start();
  cMinigame* running = Working();
  game->StartMinigame(nullptr, "mgame_needy");
  EXPECT_EQ(cMinigame::GetRunning(), running);
  EXPECT_EQ(Record()->mCurrentMinigame, "mgame_test");
  // Firing the skip shows whose handler is bound. If the refused minigame had bound or removed one
  // on its way, the running one would not be won.
  Record()->mHintCharge = 1.0f;
  Panel()->FireEvent(cNameId("on_skip_mg"));
  EXPECT_TRUE(running->IsWon()) << "the skip still reaches it";
}

// --- The levelled scheme ---

class LevelledMinigame : public Minigame {
 protected:
  // The layout is added before Start. Both texts begin empty, so the numbers read later can only
  // come from the level panel.
  void SetUp() override {
    Minigame::SetUp();
    AddScene("mgame_levels",
             "<object name=\"board\"/><text name=\"cur\" marker=\"cur_lvl\" font_id=\"1\" text=\"\"/>"
             "<text name=\"max\" marker=\"max_lvl\" font_id=\"1\" text=\"\"/>"
             "<button name=\"menu\" marker=\"menu\" model=\"demo.ui_button\" collision=\"demo.square\"/>");
  }
  // Null when the minigame was refused or built as another class, so a test that cannot go on
  // without it asserts on the result.
  cLevelTestMinigame* StartLevels() {
    game->StartMinigame(nullptr, "mgame_levels");
    return dynamic_cast<cLevelTestMinigame*>(cMinigame::GetRunning());
  }
  // The marker has to exist in the layout; "(no text)" stands only for an object whose visual is
  // not a text.
  static std::u16string Shown(cMinigame* minigame, const char* marker) {
    auto* text = dynamic_cast<cTextVisual*>(minigame->FindDescendantByMarker(marker)->GetVisual());
    return text ? text->GetText() : u"(no text)";
  }
};

TEST_F(LevelledMinigame, ShowsTheLevelAndTheBestAsNumbersAndRaisesOnlyTheBest) {
  Start();
  // Set between Start and StartLevels: the record exists only after the first, and the best level
  // is read when the minigame is built.
  Record()->mLockBonusLevel = 3;
  cLevelTestMinigame* minigame = StartLevels();
  ASSERT_NE(minigame, nullptr);
  EXPECT_EQ(Shown(minigame, "cur_lvl"), u"0");
  EXPECT_EQ(Shown(minigame, "max_lvl"), u"3");
  // ShowLevel touches only the current level. Raise(2) is below the best of 3 and changes nothing,
  // while Raise(4) moves both the shown best and the record to 4.
  minigame->mLevels.ShowLevel(2);
  minigame->mLevels.Raise(2);
  EXPECT_EQ(Shown(minigame, "cur_lvl"), u"2");
  EXPECT_EQ(Shown(minigame, "max_lvl"), u"3");
  EXPECT_EQ(Record()->mLockBonusLevel, 3);
  minigame->mLevels.Raise(4);
  EXPECT_EQ(Shown(minigame, "max_lvl"), u"4");
  EXPECT_EQ(Record()->mLockBonusLevel, 4);
  // Modal and with the game panel hidden, unlike the plain test minigame, whose tests leave
  // through the panel's exit button.
  EXPECT_TRUE(minigame->HasFlags(cGameObject::kModal));
  EXPECT_FALSE(Panel()->IsVisible());
}

TEST_F(LevelledMinigame, TheGameOverBoxWinsOnYesAndRestartsOnNo) {
  Start();
  cLevelTestMinigame* minigame = StartLevels();
  Frames(0.6f);
  // The delegate given here is what "no" calls; "yes" wins the minigame without calling it, so the
  // count stays at 1 to the end.
  minigame->mLevels.AskGameOver(MakeDelegate(minigame, &cLevelTestMinigame::Restart));
  ASSERT_EQ(GetCurrentMessageBox(), GetMessageBoxYesNo());
  GetMessageBoxYesNo()->FireEvent(cNameId("on_no"));
  EXPECT_EQ(minigame->restarts, 1);
  EXPECT_FALSE(minigame->IsWon());
  // The first box is closed and given time to fade before the second question, so that the next
  // answer goes to a newly asked one.
  CloseMessageBox();
  Frames(0.6f);
  minigame->mLevels.AskGameOver(MakeDelegate(minigame, &cLevelTestMinigame::Restart));
  GetMessageBoxYesNo()->FireEvent(cNameId("on_yes"));
  EXPECT_TRUE(minigame->IsWon());
  EXPECT_EQ(minigame->restarts, 1);
}

TEST_F(LevelledMinigame, TheGuideButtonsComeBackAsTheyWereAndMenuLeaves) {
  Start();
  // The panel is shown beforehand so that both guide parts start switched on; the assertions make
  // sure of it, as their return could not be told otherwise.
  game->GetPanelHolder().ShowGamePanel();
  cGameObject* hint = PanelPart("hint");
  cGameObject* guide = PanelPart("guide_root");
  ASSERT_TRUE(hint->IsEnabled());
  ASSERT_TRUE(guide->IsVisible());
  cLevelTestMinigame* minigame = StartLevels();
  EXPECT_FALSE(hint->IsEnabled());
  EXPECT_FALSE(guide->IsVisible());
  Frames(0.6f);
  // The layout's own menu button takes the place of the hidden panel's exit and starts the usual
  // fade out.
  minigame->FindDescendantByMarker("menu")->FireEvent(cNameId("on_click"));
  EXPECT_EQ(minigame->GetState(), cPopupWindow::kDisappearing);
  Frames(1.0f);
  ASSERT_EQ(cMinigame::GetRunning(), nullptr);
  EXPECT_TRUE(hint->IsEnabled());
  EXPECT_TRUE(guide->IsVisible());
  // The minigame was modal, and an entry left on the stack would outlive it and point to a deleted
  // object.
  EXPECT_TRUE(cGameScene::Instance()->GetModalStack().empty());

  // Off before: off after (built here: showing the panel turns its hint on).
  hint->SetEnabled(false);
  const cNameId levels("mgame_levels");
  // Built by its factory and deleted in the same line, so only the constructor and the destructor
  // act on the panel. The hint, off before, must stay off, while the guide, visible before, must
  // come back.
  delete MakeMinigame<cLevelTestMinigame>(&levels, cGameScene::Instance()->GetRoot());
  EXPECT_FALSE(hint->IsEnabled());
  EXPECT_TRUE(guide->IsVisible());
}

TEST(MinigameSupport, ShufflesDrawsAndComparesAsTheMinigamesNeed) {
  SRand(7);
  std::vector<int> values = {1, 2, 3, 4, 5, 6};
  // The shuffle draws from the shared generator, so seeding it again with 7 repeats the deal.
  // Sorting the result back to 1 to 6 shows that no value was lost or doubled.
  ShuffleWithRand(values);
  SRand(7);
  std::vector<int> again = {1, 2, 3, 4, 5, 6};
  ShuffleWithRand(again);
  EXPECT_EQ(values, again) << "the same seed deals the same";
  std::vector<int> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // z first, then y, then x.
  SRand(3);
  // Takes the first draw by hand as a fraction of 32767, then seeds again so that the function
  // meets the same draw. The box runs from z 10 to 20, so z must be 10 plus ten times that
  // fraction.
  const float first = static_cast<float>(Rand()) / 32767.0f;
  SRand(3);
  const cVector3 p = RandomPointInBox(cVector3(0, 0, 10), cVector3(1, 1, 20));
  EXPECT_FLOAT_EQ(p.z, 10.0f + 10.0f * first);
  EXPECT_TRUE(IsBetween(2, 1, 3));
  EXPECT_TRUE(IsBetween(2, 3, 1));
  EXPECT_FALSE(IsBetween(1, 1, 3)) << "strictly";
  // The generator is shared by the whole program, so it is put back to a fixed seed rather than
  // left partway through this sequence.
  SRand(1);
}

TEST_F(Minigame, ADragPressesHoldsAndReleasesAndCarriesByThePointersMovement) {
  Start();
  cGameObject* piece = Working()->FindChild("board");
  ASSERT_NE(piece, nullptr);
  const cVector3 start = WorldPosition(piece);
  cSegment& ray = cGameScene::Instance()->GetPickRay();
  ray.origin = cVector3(100, 100, -1000);
  EXPECT_EQ(CurrentDragPhase(), DragPhase::kNone);
  // The point the pointer was last seen at. CarryByPointer takes it by reference and moves it
  // along, so it must be read before the first carry.
  cVector3 last = GetCursorPoint();
  platform::InjectMouseButton(0, true);
  Frame();
  // The press lasts a single frame and turns into a hold by itself while the button stays down;
  // the release at the end is just as short.
  EXPECT_EQ(CurrentDragPhase(), DragPhase::kPress);
  Frame();
  EXPECT_EQ(CurrentDragPhase(), DragPhase::kHold);
  ray.origin = cVector3(130, 80, -1000);
  // The piece moves by the difference since the last call: first by (30, -20), then by (10, 10),
  // which makes (40, -10). Were the last point not brought forward, the second call would count
  // the first stretch again and end at (70, -30).
  CarryByPointer(piece, last);
  ray.origin = cVector3(140, 90, -1000);
  CarryByPointer(piece, last);
  const cVector3 moved = WorldPosition(piece);
  EXPECT_FLOAT_EQ(moved.x, start.x + 40);
  EXPECT_FLOAT_EQ(moved.y, start.y - 10);
  EXPECT_FLOAT_EQ(moved.z, start.z) << "the view's depth is not the piece's";
  platform::InjectMouseButton(0, false);
  Frame();
  EXPECT_EQ(CurrentDragPhase(), DragPhase::kRelease);
  Frame();
  EXPECT_EQ(CurrentDragPhase(), DragPhase::kNone);
}

// --- The registry ---

class MinigameRegistry : public Minigame {
 protected:
  // The real rows, with test classes for the plain and the levelled lock.
  void RegisterTestLocks() {
    // A copy, so the program's own table keeps its factories for the other tests.
    std::vector<cMinigameRow> rows = MinigameRows();
    for (cMinigameRow& row : rows) {
      if (row.getId() == GetMgameL02LockId()) row.factory = &MakeMinigame<cPlainTestMinigame>;
      if (row.getId() == GetMgameL02LockWqId()) row.factory = &MakeMinigame<cLevelledTestMinigame>;
    }
    // The game must have been started, as the registry is its member. The whole table is passed
    // rather than two rows, and the alias "mg_bonus_1" then builds the replaced plain lock too.
    FillMinigameRegistry(game->GetMinigameRegistry(), rows);
  }
};

TEST_F(MinigameRegistry, HoldsTheTwentyEightNamesInOrderAndTheFourAliasesEachWithItsFactory) {
  Start();
  const std::vector<cMinigameRow>& rows = MinigameRows();
  // An assertion and not an expectation, because rows[2] below must exist.
  ASSERT_EQ(rows.size(), 28u);
  EXPECT_EQ(rows.front().getId().GetString(), "mgame_l08_ropes");
  EXPECT_EQ(rows[2].getId().GetString(), "mgame_l02_lock_wq");
  EXPECT_EQ(rows.back().getId().GetString(), "mgame_l36_handle");
  EXPECT_EQ(GetMgameL30BanketkaId(), cNameId("mgame_l30_banketka"));
  cGame::cMinigameRegistry& registry = game->GetMinigameRegistry();
  for (const cMinigameRow& row : rows) {
    // Checked before at(), which throws for a name that is absent. A name with an empty factory
    // passes here and fails on the next line.
    ASSERT_EQ(registry.count(row.getId()), 1u) << row.getId().GetString();
    EXPECT_NE(registry.at(row.getId()), nullptr) << row.getId().GetString() << " is not available";
  }
  for (const char* alias : {"mg_bonus_1", "mg_bonus_2", "mg_bonus_3", "mg_bonus_4"}) {
    ASSERT_EQ(registry.count(cNameId(alias)), 1u) << alias;
    EXPECT_NE(registry.at(cNameId(alias)), nullptr) << alias << " is not available";
  }
}

TEST_F(MinigameRegistry, AnAliasBuildsThePlainClassUnderItsOwnName) {
  // The alias has a layout under its own name; only its class is shared with the plain lock.
  AddScene("mgame_l02_lock_wq", kPlainLayout);
  AddScene("mg_bonus_1", kPlainLayout);
  Start();
  RegisterTestLocks();
  game->StartMinigame(nullptr, "mgame_l02_lock_wq");
  EXPECT_NE(dynamic_cast<cLevelledTestMinigame*>(cMinigame::GetRunning()), nullptr);
  // Removed at once, without a fade, so that the minigame running after the next start can only be
  // the alias.
  delete cMinigame::GetRunning();
  game->StartMinigame(nullptr, "mg_bonus_1");
  cMinigame* alias = cMinigame::GetRunning();
  EXPECT_NE(dynamic_cast<cPlainTestMinigame*>(alias), nullptr);
  EXPECT_EQ(alias->GetName(), cNameId("mg_bonus_1"));
  // The record keeps the alias and not the name of the lock behind it, so the name that was
  // started is the one that stays.
  EXPECT_EQ(Record()->mCurrentMinigame, "mg_bonus_1");
}

struct MissingCase {
  // Also the name of the test, so the underscores are allowed but no other signs would be.
  const char* name;
  // Looked for as a part of the log, so whatever stands before or after it on the line does not
  // matter.
  const char* logged;
};

class MissingMinigame : public Minigame, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingMinigame, IsLoggedAndChangesNothing) {
  Start();
  game->StartMinigame(nullptr, GetParam().name);
  EXPECT_EQ(cMinigame::GetRunning(), nullptr);
  EXPECT_EQ(game->GetCurrentMinigame(), nullptr);
  EXPECT_EQ(Record()->mCurrentMinigame, "");
  EXPECT_NE(LogText().find(GetParam().logged), std::string::npos) << LogText();
}

INSTANTIATE_TEST_SUITE_P(
    Registry, MissingMinigame,
    ::testing::Values(MissingCase{"mgame_nowhere", "Minigame 'mgame_nowhere' is not registered"},
                      // Registered, its class not built (as each of the 28 names was once).
                      MissingCase{"mgame_unbuilt", "Minigame 'mgame_unbuilt' is not available"}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

TEST_F(MinigameRegistry, ARegisteredMinigameWithoutItsLayoutIsRefused) {
  Start();
  RegisterTestLocks();
  // The factory is there after RegisterTestLocks but no layout was added under this name, so the
  // refusal can only be for the layout.
  game->StartMinigame(nullptr, "mgame_l02_lock");
  EXPECT_EQ(cMinigame::GetRunning(), nullptr);
  EXPECT_NE(LogText().find("Minigame 'mgame_l02_lock' has no layout"), std::string::npos);
}

TEST_F(MinigameRegistry, TheCommandLineStartsATestMinigameThroughIt) {
  CreateProfile(u"Tester");
  // Start() is not used here, as it passes its own arguments. The profile still has to be created
  // first, and the minigame is already appearing before the test runs a frame.
  StartGame({"-minigame", "mgame_test"});
  ASSERT_NE(cMinigame::GetRunning(), nullptr);
  EXPECT_EQ(cMinigame::GetRunning()->GetState(), cPopupWindow::kAppearing);
  EXPECT_NE(Panel(), nullptr);
}

}  // namespace
