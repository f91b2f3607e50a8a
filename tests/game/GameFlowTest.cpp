// The game frame and flow: a new game through the difficulty window and the loading
// screen, restarts, one-shot events, message-box requests and the cheat keys.
#include <atomic>
#include <cstdio>
#include <string>

#include "GameTestSupport.h"
#include "game_scene/source/cProfileWindow.h"
#include "sources/cDialogManager.h"
#include "sources/cDifficultyWindow.h"
#include "sources/cGameMenuWindow.h"
#include "sources/cMainMenuGame.h"

namespace {

constexpr std::uint8_t kF4 = 0x3E;
constexpr std::uint8_t kF5 = 0x3F;
constexpr std::uint8_t kH = 0x23;

class GameFlow : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    AddScript("main", "function on_start_game() log(\"main: on_start_game\\n\") end\n");
    AddScene("window_difficulty", "<button_check name=\"easy\" marker=\"*\"/><button_check name=\"medium\" "
                                  "marker=\"*\"/><button name=\"ok\" marker=\"*\"/>");
    AddLocation("room",
                "function ping(...) log(\"room: ping \", select('#', ...), \" \", ...) log(\"\\n\") end\n"
                "function again(h) game_message_box(\"t\", \"second\", 1) end\n");
    AddScript("other", "function ping(...) log(\"other: ping \", select('#', ...), \"\\n\") end\n"
                       "function other() log(\"other: other\\n\") end\n");
  }
  // The player's game at "room", continued: the location loads, binds and runs.
  void EnterRoom() {
    CreateProfile(u"Tester");
    Record()->mLocationToRun = "room";
    StartGame({"-load"});
    FinishLoads();
    Frame();
    ASSERT_NE(game->GetCurrentLocation(), nullptr);
  }
  cPopupWindow* Difficulty() { return game->GetDifficultyHolder().GetWindow(); }
  // The intro (without items) ends at once and opens the main menu, whose start the
  // player presses.
  void StartFromMenu() {
    StartGame();
    FinishLoads();
    auto* menu = static_cast<cMainMenuGame*>(game->GetMainMenuHolder().GetWindow());
    ASSERT_NE(menu, nullptr);
    Frame();
    menu->OnStart();
  }
  // Frames until the game has gone back and the main menu is open: the loading flag may
  // clear while the menu's load still runs (another task ended first).
  cMainMenuGame* WaitForTheMenu() {
    StepUntil([this]() {
      const cPopupWindow* menu = game->GetMainMenuHolder().GetWindow();
      return !game->IsInGame() && menu && menu->IsOpen();
    }, [this]() { Frame(); });
    FinishLoads();
    Frame();
    return static_cast<cMainMenuGame*>(game->GetMainMenuHolder().GetWindow());
  }
  int Caves() {
    int caves = 0;
    for (cGameObject* child : cGameScene::Instance()->GetRoot()->GetChildren())
      caves += child->GetName() == cNameId("cave");
    return caves;
  }
  void Press(std::uint8_t scanCode) {
    platform::InjectKey(scanCode, true);
    Frame();
    platform::InjectKey(scanCode, false);
    Frame();
  }
};

TEST_F(GameFlow, ANewGameAsksForTheDifficultyAndEntersWhenTheWindowHasGone) {
  CreateProfile(u"Tester");
  StartFromMenu();
  EXPECT_EQ(CountOf(LogText(), "main: on_start_game"), 1);
  ASSERT_NE(Difficulty(), nullptr);
  EXPECT_FALSE(game->IsInGame());
  Frame();
  ASSERT_TRUE(Difficulty()->IsOpen());
  Difficulty()->Hide();
  EXPECT_EQ(Record()->mDifficulty, 0);
  EXPECT_EQ(Record()->mVariables[cNameId("global")]["difficulty"], "0");
  for (int i = 0; i < 5 && Difficulty(); ++i) Frame();
  EXPECT_EQ(Difficulty(), nullptr);
  EXPECT_TRUE(game->IsInGame());
  EXPECT_TRUE(game->GetLoadingScreen()->IsOpen());
}

TEST_F(GameFlow, TheDifficultyIsMediumOrNeitherByTheChecks) {
  CreateProfile(u"Tester");
  StartGame();
  struct {
    bool easy, medium;
    int stored;
  } cases[] = {{true, true, 0}, {false, true, 1}, {false, false, 2}};
  for (const auto& c : cases) {
    game->GetDifficultyHolder().ShowDifficulty();
    cPopupWindow* window = Difficulty();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->FindDescendantByMarker("easy")->GetProperties().Get("check").ToString(), "true");
    window->FindDescendantByMarker("easy")->GetProperties().Get("check").SetString(c.easy ? "true" : "false");
    window->FindDescendantByMarker("medium")->GetProperties().Get("check").SetString(c.medium ? "true" : "false");
    window->Hide();
    EXPECT_EQ(Record()->mDifficulty, c.stored);
    for (int i = 0; i < 5 && Difficulty(); ++i) Frame();
  }
}

TEST_F(GameFlow, TheFirstLocationRunsOnlyAfterTheLoadingScreensFourSeconds) {
  CreateProfile(u"Tester");
  Record()->mDifficulty = 0;
  StartFromMenu();
  Record()->mLocationToRun = "room";
  float elapsed = 0.0f;
  // The worker's time is not the game's: the load is waited for without frame time.
  Frame(0.0f);
  FinishLoads(0.0f);
  cGameLocation* room = game->GetCurrentLocation();
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(CountOf(LogText(), "room: load 1"), 1);
  EXPECT_FALSE(room->IsVisible());
  while (CountOf(LogText(), "room: run") == 0 && elapsed < 10.0f) {
    Frame(0.1f);
    elapsed += 0.1f;
  }
  EXPECT_GE(elapsed, cLoadingScreen::kMinimumSeconds);
  EXPECT_LT(elapsed, cLoadingScreen::kMinimumSeconds + 0.5f);
  EXPECT_TRUE(room->IsVisible());
  EXPECT_FALSE(game->GetLoadingScreen()->IsOpen());
  EXPECT_NE(game->GetPanelHolder().GetWindow(), nullptr);
}

// The marks a restart keeps, each null when the record lacks it: a missing one stays
// missing, so that a restart never writes a mark the player's game did not hold.
struct MarksCase {
  const char* complete;
  const char* extraComplete;
};

class RestartMarks : public GameFlow, public ::testing::WithParamInterface<MarksCase> {};

TEST_P(RestartMarks, ARestartKeepsTheCompletionMarksAndResetsTheRest) {
  CreateProfile(u"Tester");
  auto& global = Record()->mVariables[cNameId("global")];
  cGameProfile::cVariableSection kept;
  if (GetParam().complete) kept["game_complete"] = GetParam().complete;
  if (GetParam().extraComplete) kept["extra_game_complete"] = GetParam().extraComplete;
  global = kept;
  global["other"] = "x";
  Record()->mDifficulty = 1;
  Record()->mRestartRequest = true;
  Record()->mLocationToRun = "room";
  StartFromMenu();
  auto fresh = Record()->mVariables.find(cNameId("global"));
  if (kept.empty()) {
    EXPECT_EQ(fresh, Record()->mVariables.end());
  } else {
    ASSERT_NE(fresh, Record()->mVariables.end());
    EXPECT_EQ(fresh->second, kept);
  }
  EXPECT_FALSE(Record()->mRestartRequest);
  EXPECT_EQ(Record()->mDifficulty, -1);
  EXPECT_EQ(CountOf(LogText(), "main: on_start_game"), 1);
}

INSTANTIATE_TEST_SUITE_P(Game, RestartMarks,
                         ::testing::Values(MarksCase{"true", "1"}, MarksCase{"1", nullptr},
                                           MarksCase{nullptr, "true"}, MarksCase{nullptr, nullptr}),
                         [](const ::testing::TestParamInfo<MarksCase>& info) {
                           return std::string(info.param.complete ? "Complete" : "NotComplete") +
                                  (info.param.extraComplete ? "ExtraComplete" : "ExtraNotComplete");
                         });

TEST_F(GameFlow, AContinuedGameRunsNoStartScript) {
  CreateProfile(u"Tester");
  Record()->mDifficulty = 0;
  Record()->mLocationToRun = "room";
  StartFromMenu();
  EXPECT_EQ(CountOf(LogText(), "main: on_start_game"), 0);
  EXPECT_TRUE(game->IsInGame());
  EXPECT_TRUE(game->GetLoadingScreen()->IsOpen());
}

TEST_F(GameFlow, OneShotEventsCallTheLoadedLocationOrTheScriptOnce) {
  EnterRoom();
  struct {
    const char* target;
    const char* logged;
  } cases[] = {{"room.ping", "room: ping 1 1"}, {"other.ping", "other: ping 0"}, {"other", "other: other"},
               {"nowhere.ping", nullptr}, {"", nullptr}};
  for (const auto& c : cases) {
    ClearLog();
    Record()->mEvents["on_test"] = c.target;
    game->FireEvent("on_test");
    game->FireEvent("on_test");
    if (c.logged) EXPECT_EQ(CountOf(LogText(), c.logged), 1) << c.target << ": " << LogText();
    else EXPECT_EQ(LogText().find("ping"), std::string::npos) << c.target;
    EXPECT_EQ(Record()->mEvents["on_test"], "");
  }
  game->FireEvent("on_unknown");
  EXPECT_EQ(Record()->mEvents.count("on_unknown"), 0u);
}

TEST_F(GameFlow, AnOkRequestOpensTheOkBoxWhoseAnswerFiresYes) {
  EnterRoom();
  Record()->mEvents["on_mb_yes"] = "room.ping";
  Record()->mMessageBoxTitle = "default\\default\\title";
  Record()->mMessageBoxText = "default\\default\\text";
  Frame();
  ASSERT_EQ(GetCurrentMessageBox(), GetMessageBoxOk());
  EXPECT_TRUE(IsMessageBoxShown());
  EXPECT_EQ(Record()->mMessageBoxText, "default\\default\\text");  // kept until answered
  Frame();
  GetMessageBoxOk()->OnOk(nullptr);
  EXPECT_EQ(CountOf(LogText(), "room: ping 1"), 1);
  EXPECT_TRUE(Record()->mMessageBoxText.empty());
  EXPECT_TRUE(Record()->mMessageBoxTitle.empty());
}

TEST_F(GameFlow, AQuestionAskedInTheAnswerIsKept) {
  EnterRoom();
  Record()->mEvents["on_mb_yes"] = "room.again";
  Record()->mMessageBoxText = "first";
  Record()->mMessageBoxYesNo = true;
  Frame();
  ASSERT_EQ(GetCurrentMessageBox(), GetMessageBoxYesNo());
  Frame();
  GetMessageBoxYesNo()->OnYes(nullptr);
  EXPECT_EQ(Record()->mMessageBoxText, "second");
  EXPECT_TRUE(Record()->mMessageBoxYesNo);
}

TEST_F(GameFlow, NoRequestIsShownWhileAnotherBoxIsOpen) {
  EnterRoom();
  ShowMessageOk(u"", u"other", cObjectDelegatePtr());
  Record()->mMessageBoxText = "request";
  Record()->mMessageBoxYesNo = true;
  Frame();
  EXPECT_EQ(GetCurrentMessageBox(), GetMessageBoxOk());
  EXPECT_EQ(Record()->mMessageBoxText, "request");
}

TEST_F(GameFlow, AMissingYesNoBoxNeverAnswersYes) {
  std::remove(mWork.File("game_pack/window_yn.resource").c_str());
  EnterRoom();
  Record()->mEvents["on_mb_yes"] = "room.ping";
  Record()->mEvents["on_mb_no"] = "other.ping";
  Record()->mMessageBoxText = "question";
  Record()->mMessageBoxYesNo = true;
  Frame();
  EXPECT_EQ(CountOf(LogText(), "room: ping"), 0);
  EXPECT_EQ(CountOf(LogText(), "other: ping"), 1);
}

TEST_F(GameFlow, TheCheatKeysFillTheHintsOnlyInCheatMode) {
  EnterRoom();
  // The hint animal refills the charge a little in every frame: a fill is a jump to 1.
  Press(kF4);
  EXPECT_LT(Record()->mHintCharge, 0.5f);
  cProfileManager::Instance()->SetCheatMode(true);
  Press(kH);
  EXPECT_EQ(Record()->mHintCharge, 1.0f);
  Record()->mHintCharge = 0.0f;
  Press(kF5);  // saves instead
  EXPECT_LT(Record()->mHintCharge, 0.5f);
}

TEST_F(GameFlow, BackToTheMainMenuLeavesTheGameAndAsksForTheMenu) {
  EnterRoom();
  Record()->mEvents["on_main_menu"] = "other.other";
  cGameLocation* room = game->GetCurrentLocation();
  game->ToMainMenu();
  EXPECT_EQ(CountOf(LogText(), "other: other"), 1);
  EXPECT_FALSE(game->IsInGame());
  EXPECT_EQ(game->GetCurrentLocation(), nullptr);
  EXPECT_EQ(room->GetState(), cPopupWindow::kDisappearing);
  EXPECT_TRUE(game->GetMainMenuHolder().IsLoading());
  FinishLoads();
  EXPECT_NE(game->GetMainMenuHolder().GetWindow(), nullptr);
  Frame();
  Frame();
  EXPECT_TRUE(game->GetLocations().empty());
}

// A saved game whose location has lost its scene: the game goes back to the menu, and
// the loading screen that covered the entry goes with the game.
TEST_F(GameFlow, AContinuedGameWhoseLocationIsGoneComesBackToAMenuThatWorks) {
  CreateProfile(u"Tester");
  Record()->mDifficulty = 0;
  Record()->mLocationToRun = "cellar";
  StartFromMenu();
  ASSERT_TRUE(game->GetLoadingScreen()->IsOpen());
  cPopupWindow* menu = nullptr;
  for (int i = 0; i < 100 && !(menu && menu->GetState() == cPopupWindow::kWorking); ++i) {
    FinishLoads();
    Frame();
    menu = game->GetMainMenuHolder().GetWindow();
  }
  EXPECT_NE(LogText().find("Location: cellar not found"), std::string::npos);
  EXPECT_FALSE(game->IsInGame());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetState(), cPopupWindow::kWorking);
  EXPECT_EQ(game->GetLoadingScreen()->GetState(), cPopupWindow::kHidden);
  EXPECT_EQ(cGameScene::Instance()->GetModalTop(), menu);
}

// The first location's script goes back to the main menu while the loading screen is
// up, once (a variable remembers it). Going back ends the game: the location is dropped
// unshown and without the panel; Continue then builds it once and runs it.
enum class BackRoad { kFromTheTopLevel, kFromOnLoadLocation };

const char kGoBackOnce[] =
    "if game_get_var(\"global\", \"back\") == \"\" then game_set_var(\"global\", \"back\", \"1\") "
    "game_to_main_menu() end";

class BackDuringTheFirstLoad : public GameFlow, public ::testing::WithParamInterface<BackRoad> {};

TEST_P(BackDuringTheFirstLoad, EndsTheGameAndContinueBuildsTheLocationOnce) {
  AddScene("cave", "<object name=\"thing\"/>");
  const std::string once = kGoBackOnce;
  const bool top = GetParam() == BackRoad::kFromTheTopLevel;
  AddScript("cave", "function onLoadLocation(h) log(\"cave: load\\n\") " + (top ? "" : once) + " end\n" +
                        "function onRunLocation(h) log(\"cave: run\\n\") end\n" + (top ? once + "\n" : ""));
  CreateProfile(u"Tester");
  Record()->mDifficulty = 0;
  Record()->mLocationToRun = "cave";
  StartFromMenu();
  ASSERT_TRUE(game->GetLoadingScreen()->IsOpen());
  FinishLoads();
  cMainMenuGame* menu = WaitForTheMenu();
  EXPECT_EQ(Record()->mVariables[cNameId("global")]["back"], "1") << LogText();
  EXPECT_FALSE(game->IsInGame());
  EXPECT_EQ(game->GetCurrentLocation(), nullptr);
  EXPECT_EQ(Caves(), 0);
  EXPECT_TRUE(game->GetLocations().empty());
  EXPECT_EQ(game->GetPanelHolder().GetWindow(), nullptr);
  EXPECT_EQ(CountOf(LogText(), "cave: run"), 0);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(cGameScene::Instance()->GetModalTop(), menu);

  menu->OnStart();
  for (int i = 0; i < 100 && CountOf(LogText(), "cave: run") == 0; ++i) {
    FinishLoads();
    Frame();
  }
  EXPECT_EQ(CountOf(LogText(), "cave: run"), 1);
  EXPECT_EQ(Caves(), 1);
  ASSERT_NE(game->GetCurrentLocation(), nullptr);
  EXPECT_EQ(game->GetCurrentLocation()->GetParent(), cGameScene::Instance()->GetRoot());
  EXPECT_EQ(game->GetLocations().size(), 1u);
  EXPECT_NE(game->GetPanelHolder().GetWindow(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Game, BackDuringTheFirstLoad,
                         ::testing::Values(BackRoad::kFromTheTopLevel, BackRoad::kFromOnLoadLocation),
                         [](const ::testing::TestParamInfo<BackRoad>& info) {
                           return std::string(info.param == BackRoad::kFromTheTopLevel ? "FromTheTopLevel"
                                                                                      : "FromOnLoadLocation");
                         });

// The way back snapshots the current location; taken from a seen location's top level,
// before its snapshot was applied, it must not write the fresh scene over what the player
// left there.
TEST_F(GameFlow, BackFromTheTopLevelKeepsWhatThePlayerLeftInTheLocation) {
  AddScene("cave", "<object name=\"thing\"/>");
  AddScript("cave", std::string("function onRunLocation(h) log(\"cave: run\\n\") end\n") + kGoBackOnce + "\n");
  CreateProfile(u"Tester");
  Record()->mDifficulty = 0;
  Record()->mLocationToRun = "cave";
  cObjectState& thing = Record()->mLocationSnapshots[cNameId("cave")]["thing"];
  thing.visible = false;
  thing.enabled = true;
  StartFromMenu();
  FinishLoads();
  cMainMenuGame* menu = WaitForTheMenu();
  ASSERT_FALSE(game->IsInGame());
  EXPECT_FALSE(Record()->mLocationSnapshots[cNameId("cave")]["thing"].visible);
  ASSERT_NE(menu, nullptr);
  menu->OnStart();
  for (int i = 0; i < 100 && CountOf(LogText(), "cave: run") == 0; ++i) {
    FinishLoads();
    Frame();
  }
  ASSERT_NE(game->GetCurrentLocation(), nullptr);
  EXPECT_FALSE(game->GetCurrentLocation()->FindObject("thing")->IsVisible());
}

// A location still building when its game goes back to the main menu, and another
// player's game started before it arrives: it belongs to the game that ended and is
// dropped unbound; the new game loads its own first location, once, and nothing of the
// old game reaches the new record. The cave's build stands still at its "held" object
// (a large location) until the new game has started.
std::atomic<bool> gHeld{false};

cGameObject* CreateHeld(const cSceneDescription* description, cGameObject* parent) {
  while (gHeld) SleepMs(1);
  return new cGameObject(description->name, parent);
}

// Through the menus with frames between the clicks as a player's take, or with the clicks
// in the frame the menu opens, the room the player left still standing.
enum class LateRoad { kDirect, kThroughTheMenus, kClicksAtOnce };

class LateLoadOfAnEndedGame : public GameFlow, public ::testing::WithParamInterface<LateRoad> {
 protected:
  void SetUp() override {
    GameFlow::SetUp();
    AddLocation("room", "function go(h) game_location_run(\"cave\") end\n"
                        "function onStopLocation(h) log(\"room: stop\\n\") end\n");
    AddLocation("cave");
    AddScene("cave", "<object name=\"thing\"/><held name=\"rocks\"/>");
    AddLocation("hall");
    AddScene("main_menu", "<object name=\"start\" marker=\"*\"/><object name=\"profile\" marker=\"*\"/>");
    AddScene("window_profile", "<object name=\"list\" marker=\"profile\"><object name=\"user_text_0\"/>"
                               "<object name=\"user_text_1\"/></object>");
    AddScene("window_game_menu", "<object name=\"exit\" marker=\"*\"/>");
  }
  void TearDown() override {
    gHeld = false;
    GameFlow::TearDown();
  }
  // Anna plays from the location given, Bert's game begins in the hall.
  void CreateProfiles(const char* annasLocation) {
    CreateProfile(u"Bert");
    Record()->mDifficulty = 0;
    Record()->mLocationToRun = "hall";
    cProfileManager::Instance()->Create(u"Anna");
    Record()->mDifficulty = 0;
    Record()->mLocationToRun = annasLocation;
  }
  void Hold() {
    cGameScene::Instance()->GetCreators()[cNameId("held")] = &CreateHeld;
    gHeld = true;
  }
  void RunUntilTheLog(const char* text) {
    for (int i = 0; i < 100 && CountOf(LogText(), text) == 0; ++i) {
      FinishLoads();
      Frame();
    }
    ASSERT_EQ(CountOf(LogText(), text), 1) << LogText();
  }
  // Frames until the main menu is open, at most the hang bound; the cave's load stays
  // pending (its loader is held, so what the scene has queued is the menu). At once: no
  // frame runs while the menu's loader still builds, so the menu opens in the first frame
  // it can, however slow the loader.
  cMainMenuGame* OpenMenu(bool atOnce = false) {
    auto open = [this]() {
      const cPopupWindow* menu = game->GetMainMenuHolder().GetWindow();
      return !game->IsInGame() && menu && menu->GetState() == cPopupWindow::kWorking;
    };
    StepUntil(open, [this, atOnce]() {
      if (atOnce && game->GetMainMenuHolder().IsLoading())
        PollUntil([]() { return cGameScene::Instance()->GetQueuedCount() > 0; });
      Frame();
    });
    return static_cast<cMainMenuGame*>(game->GetMainMenuHolder().GetWindow());
  }
  static void Click(cGameObject* object) {
    ASSERT_NE(object, nullptr);
    object->FireEvent(cNameId("on_click"));
  }
};

TEST_P(LateLoadOfAnEndedGame, IsDroppedAndTheNextGameLoadsItsOwnLocationOnce) {
  const bool direct = GetParam() == LateRoad::kDirect;
  CreateProfiles(direct ? "cave" : "room");
  StartFromMenu();
  Hold();
  cMainMenuGame* menu = nullptr;
  if (direct) {
    Frame();
    ASSERT_TRUE(game->IsLocationLoadPending());
    game->ToMainMenu();
    menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    cProfileManager::Instance()->Select(u"Bert");
    menu->OnStart();
  } else {
    RunUntilTheLog("room: run");
    Record()->mEvents["on_test"] = "room.go";
    game->FireEvent("on_test");
    Frame();
    ASSERT_TRUE(game->IsLocationLoadPending());
    cGameMenuWindow* gameMenu = cGameMenuWindow::Open();
    for (int i = 0; i < 20 && gameMenu->GetState() != cPopupWindow::kWorking; ++i) Frame();
    Click(gameMenu->FindDescendantByMarker("exit"));
    const bool atOnce = GetParam() == LateRoad::kClicksAtOnce;
    menu = OpenMenu(atOnce);
    ASSERT_NE(menu, nullptr);
    // The room the player left for the cave ends with Anna's game. It goes two frames
    // after the way back, while the menu may open in one (its loader may be that quick).
    if (atOnce) {
      ASSERT_NE(RootChild("room"), nullptr) << "the room still stands for the clicks";
    } else {
      for (int i = 0; i < 5 && RootChild("room"); ++i) Frame();
      EXPECT_EQ(RootChild("room"), nullptr);
    }
    ASSERT_TRUE(game->IsLocationLoadPending()) << "the cave still builds";
    EXPECT_EQ(CountOf(LogText(), "room: stop"), 1);
    Click(menu->FindDescendantByMarker("profile"));
    auto* profiles = dynamic_cast<cProfileWindow*>(menu->FindChild("window_profile"));
    ASSERT_NE(profiles, nullptr);
    for (cGameObject* item : profiles->GetItems())
      if (item->GetProperties().Get("id").ToString() == "Bert") Click(item);
    ASSERT_EQ(Record()->GetName(), u"Bert");
    Click(menu->FindDescendantByMarker("start"));
  }
  ASSERT_TRUE(game->IsInGame());
  gHeld = false;
  RunUntilTheLog("hall: run");
  EXPECT_EQ(CountOf(LogText(), "hall: load"), 1);
  EXPECT_EQ(CountOf(LogText(), "cave: load"), 0);
  EXPECT_EQ(CountOf(LogText(), "cave: run"), 0);
  ASSERT_NE(game->GetCurrentLocation(), nullptr);
  EXPECT_EQ(game->GetCurrentLocation()->GetName(), cNameId("hall"));
  EXPECT_EQ(game->GetLocations().size(), 1u);
  EXPECT_EQ(Caves(), 0);
  EXPECT_FALSE(game->GetLoadingScreen()->IsOpen());
  for (const char* left : {"cave", "room"}) {
    EXPECT_EQ(Record()->mLocationRecords.count(cNameId(left)), 0u) << left;
    EXPECT_EQ(Record()->mLocationSnapshots.count(cNameId(left)), 0u) << left;
  }
}

INSTANTIATE_TEST_SUITE_P(Game, LateLoadOfAnEndedGame,
                         ::testing::Values(LateRoad::kDirect, LateRoad::kThroughTheMenus, LateRoad::kClicksAtOnce),
                         [](const ::testing::TestParamInfo<LateRoad>& info) {
                           switch (info.param) {
                             case LateRoad::kDirect: return std::string("Direct");
                             case LateRoad::kThroughTheMenus: return std::string("ThroughTheMenus");
                             default: return std::string("ClicksAtOnce");
                           }
                         });

// A dialogue whose window holds "lock" plays in the game's frame and keeps the game from
// being clicked; going to the main menu removes its window and keeps its queue entry.
TEST_F(GameFlow, ALockedDialogueHoldsTheGameUntilTheMainMenuClearsIt) {
  AddScene("dialog_window_owl", "<object name=\"owl\" marker=\"lock\"/><object name=\"cloud\">"
                                "<object name=\"text\" text=\"\"/></object>");
  WriteFileText(mWork.File("game_pack/dialogues.xml"),
                "<dialogues><group name=\"room\"><dialog name=\"hoot\"><line name=\"owl\" text=\"Hoo.\"/>"
                "</dialog></group></dialogues>");
  EnterRoom();
  ASSERT_TRUE(game->GetDialogManager()->HasDialog("room", "hoot"));
  EXPECT_TRUE(game->IsInteractive());
  Record()->mDialogQueue.emplace_back("room", "hoot");
  Frame();
  Frame();
  cGameObject* owl = RootChild("dialog_window_owl");
  ASSERT_NE(owl, nullptr);
  EXPECT_EQ(owl->FindByPath("cloud\\text")->GetProperties().Get("text").ToString(), "Hoo.");
  EXPECT_FALSE(game->IsInteractive());
  game->ToMainMenu();
  EXPECT_FALSE(game->GetDialogManager()->HasWindows());
  EXPECT_TRUE(game->IsInteractive());
  EXPECT_EQ(Record()->mDialogQueue.size(), 1u);
  FinishLoads();
  Frame();
  EXPECT_EQ(RootChild("dialog_window_owl"), nullptr);
  // No location: the queued dialogue waits.
  EXPECT_FALSE(game->GetDialogManager()->HasWindows());
}

}  // namespace
