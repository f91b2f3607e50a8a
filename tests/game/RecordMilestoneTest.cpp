// The record's milestones in the whole program on the sample data: what the slot file
// holds the moment a chapter ends, a minigame is won or a level beaten (read from the
// disk as a start after a kill would read it), a lock solved as the window closes, a
// board left for the main menu after its solving move, the bonus chapter played again, a
// start after one closed in the bonus chapter, and the bonus games of the extras, which
// leave the story's record as it was but for their best level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "GameSession.h"
#include "MinigameSolutions.h"
#include "RecordBytes.h"
#include "basic/source/cMemoryStream.h"
#include "platform/input/input.h"
#include "platform/window/window.h"
#include "basic/source/win32/cWin32Data.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/cMessageBox.h"
#include "game_scene/source/cPopupWindow.h"
#include "minigames/cMgLock.h"
#include "minigames/cMinigame.h"
#include "script/source/cScriptState.h"
#include "sources/cExtrasScreen.h"
#include "sources/cGame.h"
#include "sources/cGameLocation.h"
#include "sources/cGameMenuWindow.h"
#include "sources/cGamePanel.h"
#include "sources/cGameProfile.h"
#include "sources/cItemsFoundWindow.h"

namespace {

const char16_t kPlayer[] = u"Tester";

// The player's record as the slot file holds it now.
std::unique_ptr<cGameProfile> SlotRecord() {
  auto record = std::make_unique<cGameProfile>();
  record->SetName(kPlayer);
  try {
    record->Load();
  } catch (...) {
    ADD_FAILURE() << "the slot file could not be read";
  }
  return record;
}

std::string Global(const cGameProfile& record, const char* key) { return record.GetVariable(cNameId("global"), key); }

cExtrasScreen* Extras() { return dynamic_cast<cExtrasScreen*>(GameSession::Find("menu_extra")); }

bool ExtrasOpen() { return GameSession::IsOpenWindow("menu_extra") && Extras(); }

// The first player, the story complete and the extras seen: the extras by the menu's button.
void OpenTheExtras(GameSession& session, bool bonusDone) {
  session.NameFirstProfile(kPlayer);
  session.Do([bonusDone]() {
    cGameProfile* record = cGameProfile::Current();
    record->Variable(cNameId("global"), "game_complete") = "true";
    if (bonusDone) record->Variable(cNameId("global"), "extra_game_complete") = "true";
    record->mExtrasShown = true;
  });
  session.ClickObject("main_menu\\wq");
  session.WaitUntil("the extras", ExtrasOpen, 120);
}

bool ShoreRuns() { return GameSession::IsCurrent("demo_shore"); }

// From the difficulty window to the shore at work.
void ChooseAndReachTheShore(GameSession& session) {
  session.ChooseTheDifficulty();
  session.WaitUntil("the shore", ShoreRuns, 900);
}

void PlayTheBonusChapter(GameSession& session) {
  session.ClickObject("menu_extra\\menu_back\\tab_extra_game");
  session.ClickObject("menu_extra\\menu_back\\extra_game\\play");
}

struct ChapterCase {
  const char* name;
  bool bonus;  // the bonus chapter, started from the extras; else the story from the menu
};

void PrintTo(const ChapterCase& c, std::ostream* out) { *out << c.name; }

class ChapterEnd : public ::testing::TestWithParam<ChapterCase> {};

// The end's marks are on the disk in the frame after the end, long before any close.
TEST_P(ChapterEnd, IsInTheSlotFileAtOnce) {
  const ChapterCase& c = GetParam();
  GameSession session;
  if (c.bonus) {
    OpenTheExtras(session, false);
    PlayTheBonusChapter(session);
  } else {
    session.NameFirstProfile(kPlayer);
    session.ClickObject("main_menu\\start");
  }
  ChooseAndReachTheShore(session);
  // The story's end, as its last comic page calls it.
  session.Do([]() { gGame->GetMainScript()->Call("on_end_story"); });
  std::string complete, extraComplete, story;
  session.Do([&]() {
    std::unique_ptr<cGameProfile> slot = SlotRecord();
    complete = Global(*slot, "game_complete");
    extraComplete = Global(*slot, "extra_game_complete");
    story = Global(*slot, "story");
  });
  // Then the extras open by themselves, once for this end; the disk knows it from the
  // next frame on, as a kill there would leave it.
  bool shownOnDisk = false;
  session.WaitUntil("the extras made", [&]() {
    if (!Extras()) return false;
    shownOnDisk = SlotRecord()->mExtrasShown;
    return true;
  }, 900);
  session.WaitUntil("the extras after the end", ExtrasOpen, 900);
  EXPECT_EQ(session.Run("", 6000), 0);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  EXPECT_TRUE(shownOnDisk) << "a start after a kill would open the extras again";
  EXPECT_EQ(complete, "true");
  EXPECT_EQ(story, "ended");
  EXPECT_EQ(extraComplete, c.bonus ? "true" : "");
}

INSTANTIATE_TEST_SUITE_P(Record, ChapterEnd,
                         ::testing::Values(ChapterCase{"TheStory", false}, ChapterCase{"TheBonusChapter", true}),
                         [](const ::testing::TestParamInfo<ChapterCase>& info) { return std::string(info.param.name); });

// Finished, the bonus chapter is played again from its start, with what its end unlocked.
TEST(RecordSession, TheFinishedBonusChapterPlaysAgainFromItsStart) {
  GameSession session;
  OpenTheExtras(session, false);
  PlayTheBonusChapter(session);
  ChooseAndReachTheShore(session);
  session.Do([]() {
    cGameProfile::Current()->mDiaryPages = {"page_chest", "page_lamp"};
    gGame->GetMainScript()->Call("on_end_story");
  });
  session.WaitUntil("the extras after the end", ExtrasOpen, 900);
  PlayTheBonusChapter(session);
  std::string story, extraComplete, toRun;
  std::vector<std::string> diary;
  int difficulty = 0;
  session.Do([&]() {
    cGameProfile* record = cGameProfile::Current();
    story = Global(*record, "story");
    extraComplete = Global(*record, "extra_game_complete");
    toRun = record->mLocationToRun;
    diary = record->mDiaryPages;
    difficulty = record->mDifficulty;
  });
  session.WaitUntil("the difficulty window", []() { return GameSession::IsOpenWindow("window_difficulty"); }, 300);
  EXPECT_EQ(session.Run("", 6000), 0);
  EXPECT_EQ(session.Failure(), "") << session.LogText();
  EXPECT_EQ(story, "begun") << "the chapter's start, not its end";
  EXPECT_EQ(toRun, "demo_shore");
  EXPECT_EQ(difficulty, -1);
  EXPECT_EQ(extraComplete, "true") << "what its first end unlocked stays";
  EXPECT_EQ(diary, (std::vector<std::string>{"page_chest", "page_lamp"}));
}

// Closed in the bonus chapter, the next start opens on the main menu: the extras opened by
// themselves once, after the story's end, and that stays so.
TEST(RecordSession, AStartAfterClosingInTheBonusChapterOpensOnTheMainMenu) {
  GameSession session;
  OpenTheExtras(session, false);
  PlayTheBonusChapter(session);
  ChooseAndReachTheShore(session);
  EXPECT_EQ(session.Run("", 6000), 0);
  ASSERT_EQ(session.Failure(), "") << session.LogText();

  session.WaitUntil("the main menu", []() { return GameSession::IsOpenWindow("main_menu"); }, 900);
  session.Frames(30);
  bool extras = true, inChapter = false;
  session.Do([&]() {
    extras = Extras() != nullptr;
    inChapter = cGameProfile::Current()->IsVariableSet(cNameId("global"), "extra_game");
  });
  EXPECT_EQ(session.Run("", 3000), 0);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  EXPECT_TRUE(inChapter) << "the restart goes on with the chapter's record";
  EXPECT_FALSE(extras) << "the extras opened by themselves again";
}

// A new game is on the disk from the choice of its difficulty: a kill in the first round
// does not ask for it again.
TEST(RecordSession, ANewGameIsInTheSlotFileOnceItsDifficultyIsChosen) {
  GameSession session;
  session.NameFirstProfile(kPlayer);
  session.ClickObject("main_menu\\start");
  session.ChooseTheDifficulty();
  int difficulty = -2;
  std::string toRun = "unread", story = "unread";
  session.WaitUntil("the difficulty chosen", [&]() {
    // The choice is taken as the window goes.
    if (GameSession::Find("window_difficulty")) return false;
    std::unique_ptr<cGameProfile> slot = SlotRecord();
    difficulty = slot->mDifficulty;
    toRun = slot->mLocationToRun;
    story = Global(*slot, "story");
    return true;
  }, 120);
  session.WaitUntil("the shore", ShoreRuns, 900);
  EXPECT_EQ(session.Run("", 6000), 0);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  EXPECT_GE(difficulty, 0);
  EXPECT_EQ(toRun, "demo_shore");
  EXPECT_EQ(story, "begun");
}

// A new game up to a board of the chest's close-up, at work, the key in the bar: the lock,
// as the key on it starts it, or another board in its place, whose win opens the chest as
// the lock's does.
void ToTheChestsBoard(GameSession& session, const std::string& board) {
  session.NameFirstProfile(kPlayer);
  session.ClickObject("main_menu\\start");
  ChooseAndReachTheShore(session);
  session.ClickObject("demo_shore\\chest");
  session.WaitUntil("the chest's close-up", []() {
    cGameLocation* sub = GameSession::Current()->GetOpenSubLocation();
    return sub && sub->GetName() == cNameId("demo_chest") && sub->GetState() == cPopupWindow::kWorking;
  }, 120);
  // The key on the lock, as the close-up's script takes it.
  session.Do([board]() {
    // The key the shore's round gives, in the bar.
    GameSession::Panel()->GetInventory().AddItem("key", 1);
    cGameLocation* chest = GameSession::Current()->GetOpenSubLocation();
    if (board == "mgame_l02_lock") {
      cScriptState* script = chest->GetScript();
      script->QueueNumberArg(static_cast<int>(chest->GetHandle()));
      script->QueueStringArg("lock");
      script->QueueStringArg("key");
      script->Call("use");
    } else {
      cGameProfile::Current()->mEvents["on_minigame_won"] = "demo_chest.opened";
      gGame->StartMinigame(chest, board);
    }
  });
  session.WaitUntil("the board at work", []() {
    return cMinigame::GetRunning() && cMinigame::GetRunning()->GetState() == cPopupWindow::kWorking;
  }, 120);
}

void ToTheChestsLock(GameSession& session) { ToTheChestsBoard(session, "mgame_l02_lock"); }

// The lock of the chest's close-up opened: what it gave is on the disk before the close,
// once the oil it gave is in the bar, and never the chest open without the oil.
TEST(RecordSession, AMinigameWonIsInTheSlotFileAtOnce) {
  GameSession session;
  ToTheChestsLock(session);
  FindMinigameSolution("mgame_l02_lock")->steps(session, "mgame_l02_lock");
  session.WaitUntil("the lock gone", []() { return !cMinigame::GetRunning(); }, 200);
  // The oil waits in its window: the disk keeps the chest as it was until the oil is given.
  std::vector<std::string> diaryWhileFound = {"unread"};
  session.WaitUntil("the oil found", []() { return GameSession::IsWorking(cItemsFoundWindow::Current()); }, 120);
  session.Do([&]() { diaryWhileFound = SlotRecord()->mDiaryPages; });
  session.ClickObject("demo_shore\\item_found\\ok");
  session.WaitUntil("the oil in the bar", []() {
    return GameSession::SlotOf("oil") && !cItemsFoundWindow::Current() && GameSession::Panel()->GetItemTrails().empty();
  }, 200);
  std::vector<std::string> diary;
  std::string running = "unread";
  int oil = 0;
  session.Do([&]() {
    std::unique_ptr<cGameProfile> slot = SlotRecord();
    diary = slot->mDiaryPages;
    running = slot->mLocationRecords[cNameId("demo_chest")].runningMinigame;
    for (const cInventoryRecord& entry : slot->mInventory)
      if (entry.itemName == "oil") oil = entry.count;
  });
  EXPECT_EQ(session.Run("", 6000), 0);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  EXPECT_EQ(diaryWhileFound, std::vector<std::string>{}) << "the chest's win on the disk without its oil";
  EXPECT_EQ(diary, std::vector<std::string>{"page_chest"});
  EXPECT_EQ(oil, 1);
  EXPECT_EQ(running, "") << "a start after a kill would open the solved lock again";
}

// The window closed at the lock's last correct pad, its green lamps still to come: the
// lock is won, and the next start finds the chest open and the lock done with.
TEST(RecordSession, ALockSolvedAsTheGameClosesIsWon) {
  GameSession session;
  ToTheChestsLock(session);
  // Each stage repeated as shown; the close goes out in the frame of the last pad.
  static const char* const kClicks[cMgLock::kColours] = {"purple_click", "red_click", "green_click", "yellow_click"};
  bool closed = false;
  DriveMinigame(session, "the lock up to its last pad", [&closed](cClickQueue& clicks) {
    auto* lock = dynamic_cast<cMgLock*>(cMinigame::GetRunning());
    if (!lock || closed) return closed;
    const std::int32_t position = lock->GetPosition();
    const auto size = static_cast<std::int32_t>(lock->GetSequence().size());
    const bool lastPad = lock->GetStageLength() == cMgLock::kStagesToWin && position == size;
    if (lastPad && !lock->IsDemonstrating() && !lock->IsWon()) {
      closed = true;
      platform::PostMessage(cWin32Data::Instance()->GetWindow(), platform::WindowMessage::Close, 0, 0);
      return true;
    }
    const bool glows = lock->GetAnimationController().IsPlaying(cNameId("light"));
    if (lock->IsDemonstrating() || glows || position < 0 || position >= size) return false;
    clicks.push_back(lock->FindChild(kClicks[lock->GetSequence()[static_cast<std::size_t>(position)]]));
    return false;
  }, 3000);
  EXPECT_EQ(session.Run("", 9000), 0);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  ASSERT_TRUE(closed);
  std::vector<std::string> diary;
  std::string running = "unread";
  session.WaitUntil("the menu", []() { return GameSession::IsOpenWindow("main_menu"); }, 900);
  session.Do([&]() {
    std::unique_ptr<cGameProfile> slot = SlotRecord();
    diary = slot->mDiaryPages;
    running = slot->mLocationRecords[cNameId("demo_chest")].runningMinigame;
  });
  session.QuitFromTheMainMenu();
  EXPECT_EQ(session.Run("", 3000), 0);
  EXPECT_EQ(session.Failure(), "steps left when the program ended") << session.LogText();
  EXPECT_EQ(diary, std::vector<std::string>{"page_chest"});
  EXPECT_EQ(running, "") << "the solved lock would open again";
}

// The player's Menu and its "Main menu" in the moment between a board's solving move and
// its close (the lock's lamps, the win's delay, its show): the board shown solved is won.
// The record written has the chest's page and no key, and the game goes on in the open
// chest with no board. A board left unsolved opens again when the game goes on.
struct QuitCase {
  const char* board;
  bool solved;
  // What the board's win keeps in its own global variable (the key chest's open mark).
  const char* mark = "";
};

void PrintTo(const QuitCase& c, std::ostream* out) { *out << c.board << (c.solved ? " solved" : " unsolved"); }

// The Menu pressed in the frame the board shows itself solved, or a third of a second into
// its win (the delay, the show).
enum class MenuPress { kAtOnce, kIntoTheWin };

void PrintTo(MenuPress press, std::ostream* out) { *out << (press == MenuPress::kAtOnce ? "at once" : "into the win"); }

class QuitAfterTheSolvingMove : public ::testing::TestWithParam<std::tuple<QuitCase, MenuPress>> {};

// "exit" on the main menu and Enter on its question, as the run's last steps.
void QuitAtTheEnd(GameSession& session) {
  session.ClickObject("main_menu\\exit");
  session.WaitUntil("the exit question", []() {
    return GetCurrentMessageBox() == GetMessageBoxYesNo() && GetMessageBoxYesNo()->GetState() == cPopupWindow::kWorking;
  }, 60);
  session.Do([]() { platform::InjectKey(0x1C, true); });
}

TEST_P(QuitAfterTheSolvingMove, KeepsTheWinOfABoardShownSolved) {
  const QuitCase& c = std::get<0>(GetParam());
  GameSession session;
  ToTheChestsBoard(session, c.board);
  if (c.solved) {
    // The board's parts from the scene root, as its solution names them.
    FindMinigameSolution(c.board)->steps(session, std::string("demo_shore\\demo_chest\\") + c.board);
    session.WaitUntil("the board shown solved", []() {
      cMinigame* board = cMinigame::GetRunning();
      return board && (board->IsMarkedSolved() || board->IsWon());
    }, 3000);
  }
  if (c.solved && std::get<1>(GetParam()) == MenuPress::kIntoTheWin) {
    session.WaitUntil("the win begun", []() { return cMinigame::GetRunning() && cMinigame::GetRunning()->IsWon(); }, 300);
    session.Frames(10);
  }
  bool boardAtWork = false;
  session.ClickObject("games_panel\\menu");
  session.WaitUntil("the in-game menu", [&boardAtWork]() {
    if (!GameSession::IsWorking(cGameMenuWindow::Current())) return false;
    boardAtWork = GameSession::IsWorking(cMinigame::GetRunning());
    return true;
  }, 60);
  session.ClickObject("window_game_menu\\exit");
  session.WaitUntil("the main menu", []() { return !gGame->IsInGame() && GameSession::IsOpenWindow("main_menu"); }, 300);
  QuitAtTheEnd(session);
  EXPECT_EQ(session.Run("", 9000), 0);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  EXPECT_TRUE(boardAtWork) << "the board had closed before the menu came";

  // The next start goes on with the game.
  std::vector<std::string> diary = {"unread"};
  std::string running = "unread";
  int keys = -1, oil = -1;
  std::string boardAgain = "unread", mark = "unread";
  session.WaitUntil("the menu", []() { return GameSession::IsOpenWindow("main_menu"); }, 900);
  session.Do([&]() {
    std::unique_ptr<cGameProfile> slot = SlotRecord();
    diary = slot->mDiaryPages;
    running = slot->mLocationRecords[cNameId("demo_chest")].runningMinigame;
    mark = slot->GetVariable(cNameId("global"), c.board);
    keys = oil = 0;
    for (const cInventoryRecord& entry : slot->mInventory) {
      if (entry.itemName == "key") keys = entry.count;
      if (entry.itemName == "oil") oil = entry.count;
    }
  });
  session.ClickObject("main_menu\\start");
  session.WaitUntil("the chest's close-up again", []() {
    cGameLocation* sub = GameSession::Current() ? GameSession::Current()->GetOpenSubLocation() : nullptr;
    return sub && sub->GetName() == cNameId("demo_chest") && sub->GetState() == cPopupWindow::kWorking;
  }, 900);
  session.Frames(60);
  session.Do([&]() { boardAgain = cMinigame::GetRunning() ? cMinigame::GetRunning()->GetName().GetString() : ""; });
  session.MainMenuFromTheGame();
  QuitAtTheEnd(session);
  EXPECT_EQ(session.Run("", 6000), 0);
  EXPECT_EQ(session.Failure(), "") << session.LogText();
  if (c.solved) {
    EXPECT_EQ(diary, std::vector<std::string>{"page_chest"});
    EXPECT_EQ(keys, 0) << "the key is still in the bar";
    EXPECT_EQ(oil, 1) << "the oil the chest gave";
    EXPECT_EQ(running, "");
    EXPECT_EQ(mark, c.mark) << "what the board's win keeps";
    EXPECT_EQ(boardAgain, "") << "the solved board opened again";
  } else {
    EXPECT_EQ(diary, std::vector<std::string>{});
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(running, c.board);
    EXPECT_EQ(boardAgain, c.board) << "the board left unsolved did not open again";
  }
}

std::string QuitCaseName(const ::testing::TestParamInfo<std::tuple<QuitCase, MenuPress>>& info) {
  const QuitCase& c = std::get<0>(info.param);
  return std::string(c.board) + (c.solved ? "_Solved" : "_Unsolved") +
         (std::get<1>(info.param) == MenuPress::kAtOnce ? "_AtOnce" : "_IntoTheWin");
}

INSTANTIATE_TEST_SUITE_P(
    RecordSession, QuitAfterTheSolvingMove,
    ::testing::Combine(::testing::Values(QuitCase{"mgame_l02_lock", true}, QuitCase{"mgame_l27_books", true},
                                         QuitCase{"mgame_l22_sunduk", true, "1"}, QuitCase{"mgame_l10_coffin", true},
                                         QuitCase{"mgame_l10_door", true}, QuitCase{"mgame_l34_meduza", true},
                                         QuitCase{"mgame_l35_chest", true}, QuitCase{"mgame_l30_banketka", true},
                                         QuitCase{"mgame_l26_pics", true}, QuitCase{"mgame_l09_map", true}),
                       ::testing::Values(MenuPress::kAtOnce, MenuPress::kIntoTheWin)),
    QuitCaseName);

INSTANTIATE_TEST_SUITE_P(Unsolved, QuitAfterTheSolvingMove,
                         ::testing::Combine(::testing::Values(QuitCase{"mgame_l02_lock", false}),
                                            ::testing::Values(MenuPress::kAtOnce)),
                         QuitCaseName);

// The skulls of the bonus page (position 2), levelled: played to two levels and left by a
// win, or the program closed inside them. The story's record keeps its hint charge and all
// else; its best skulls level is the game's, on the disk as soon as a level is beaten.
struct BonusCase {
  const char* name;
  bool closedInside;
};

void PrintTo(const BonusCase& c, std::ostream* out) { *out << c.name; }

class BonusGame : public ::testing::TestWithParam<BonusCase> {};

TEST_P(BonusGame, LeavesTheStorysRecordAsItWasButForItsBest) {
  const BonusCase& c = GetParam();
  GameSession session;
  session.NameFirstProfile(kPlayer);
  session.ClickObject("main_menu\\start");
  ChooseAndReachTheShore(session);
  // A story under way, a hint part charged, then the menu and its extras.
  session.Do([]() {
    cGameProfile* record = cGameProfile::Current();
    record->mHintCharge = 0.404f;
    record->Variable(cNameId("global"), "game_complete") = "true";
    record->Variable(cNameId("global"), "extra_game_complete") = "true";
    record->mExtrasShown = true;
    gGame->ToMainMenu();
  });
  session.WaitUntil("the main menu", []() { return GameSession::IsOpenWindow("main_menu") && !gGame->IsInGame(); }, 900);
  std::string before;
  int bestBefore = -1;
  float chargeBefore = 0.0f;
  session.Do([&]() {
    before = BytesButTheSkulls(*cGameProfile::Current(), bestBefore);
    chargeBefore = cGameProfile::Current()->mHintCharge;
  });
  session.ClickObject("main_menu\\wq");
  session.WaitUntil("the extras", ExtrasOpen, 120);
  session.ClickObject("menu_extra\\menu_back\\tab_bonus");
  for (int position = 1; position <= 2; ++position) {
    session.ClickObject("menu_extra\\menu_back\\bonus\\right");
    session.WaitUntil("the carousel stepped", [position]() {
      return Extras()->GetPosition(cExtrasScreen::kBonusGames) == position &&
             !Extras()->GetPage(cExtrasScreen::kBonusGames)->GetAnimationController().IsAnyPlaying();
    }, 120);
  }
  session.ClickObject("menu_extra\\menu_back\\bonus\\play");
  session.WaitUntil("the skulls at work", []() {
    return cMinigame::GetRunning() && cMinigame::GetRunning()->GetName() == cNameId("mgame_l07_skulls_wq") &&
           cMinigame::GetRunning()->GetState() == cPopupWindow::kWorking;
  }, 120);
  int bestOnDisk = -1, best = -1;
  std::string after;
  if (!c.closedInside) {
    FindMinigameSolution("mgame_l07_skulls_wq")->steps(session, "mgame_l07_skulls_wq");
    // Two levels beaten: on the disk already, while the game's win still shows.
    session.Do([&]() { bestOnDisk = SlotRecord()->mSkullsBonusLevel; });
    session.WaitUntil("the skulls gone", []() { return !cMinigame::GetRunning(); }, 300);
    session.Frames(30);
    session.Do([&]() { after = BytesButTheSkulls(*cGameProfile::Current(), best); });
  }
  EXPECT_EQ(session.Run("", 6000), 0);
  ASSERT_EQ(session.Failure(), "") << session.LogText();

  // The next start, on the main menu.
  session.WaitUntil("the main menu", []() { return GameSession::IsOpenWindow("main_menu"); }, 900);
  std::string restarted;
  int bestRestarted = -1;
  float charge = 0.0f;
  session.Do([&]() {
    restarted = BytesButTheSkulls(*cGameProfile::Current(), bestRestarted);
    charge = cGameProfile::Current()->mHintCharge;
  });
  EXPECT_EQ(session.Run("", 3000), 0);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  EXPECT_GE(chargeBefore, 0.404f);
  EXPECT_EQ(charge, chargeBefore) << "the story's hint gauge";
  EXPECT_TRUE(restarted == before) << "the story's record changed on the disk";
  EXPECT_EQ(bestRestarted, c.closedInside ? bestBefore : 2);
  if (!c.closedInside) {
    EXPECT_TRUE(after == before) << "the story's record changed in the run";
    EXPECT_EQ(best, 2);
    EXPECT_EQ(bestOnDisk, 2);
  }
}

INSTANTIATE_TEST_SUITE_P(Record, BonusGame,
                         ::testing::Values(BonusCase{"LeftByItsWin", false}, BonusCase{"ClosedInside", true}),
                         [](const ::testing::TestParamInfo<BonusCase>& info) { return std::string(info.param.name); });

}  // namespace
