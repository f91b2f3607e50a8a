// Minigames that judge their win when a move's animation ends, or show their solution
// before the win (the lock's green lamps), with the last move still playing: left through
// the panel's exit button they close unsolved and "on_minigame_complete" never fires;
// deleted as the game's close deletes them, or put away on the way to the main menu, at
// any frame of the wait or of the win's show, the win counts once.
#include <array>
#include <ostream>
#include <string>
#include <tuple>

#include "AimedSpider.h"
#include "SampleMinigameFixture.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/cMgBooks.h"
#include "minigames/cMgCastle.h"
#include "minigames/cMgCoffin.h"
#include "minigames/cMgCrab.h"
#include "minigames/cMgDoor.h"
#include "minigames/cMgHandle.h"
#include "minigames/cMgJellyfish.h"
#include "minigames/cMgKeyChest.h"
#include "minigames/cMgLock.h"
#include "minigames/cMgMap.h"
#include "minigames/cMgSpiderWq.h"
#include "sources/cGameMenuWindow.h"
#include "sources/cGameProfile.h"

namespace {


class LeftDuringTheLastMove : public SampleMinigame {
 public:
  // Plays the minigame up to its last move and makes it; true while that move plays.
  using LastMove = bool (*)(LeftDuringTheLastMove& test, cMinigame* minigame);

  static bool Map(LeftDuringTheLastMove& test, cMinigame* minigame) {
    auto* map = dynamic_cast<cMgMap*>(minigame);
    // Every disc whole but the middle one, a quarter short: its own click ends it.
    const std::array<std::int32_t, cMgMap::kDiscs> shortOfWhole{0, 3, 0};
    for (int d = 0; d < cMgMap::kDiscs; ++d) {
      while (map->GetOrientations()[static_cast<std::size_t>(d)] != shortOfWhole[static_cast<std::size_t>(d)]) {
        map->TurnDisc(d, true);
        test.Frames(0.5f);
      }
    }
    test.ClickOn(map->GetDisc(1));
    return map->IsTurning();
  }

  static bool Coffin(LeftDuringTheLastMove& test, cMinigame* minigame) {
    auto* coffin = dynamic_cast<cMgCoffin*>(minigame);
    for (int clicks = 0; clicks < 40; ++clicks) {
      cGameObject* turned = nullptr;
      for (cGameObject* piece : coffin->GetPieces())
        if (!turned && coffin->GetOrientation(piece) != 0) turned = piece;
      if (!turned) break;
      test.Frames(0.5f);
      test.ClickOn(turned);
    }
    return coffin->GetTurningPiece() != nullptr;
  }

  static bool Door(LeftDuringTheLastMove& test, cMinigame* minigame) {
    auto* door = dynamic_cast<cMgDoor*>(minigame);
    for (const char* button : {"up_0", "up_1", "up_1", "down_3"}) {
      for (int i = 0; i < 60 && door->IsMoving(); ++i) test.Frame(0.05f);
      test.ClickOn(door->FindChild(button));
    }
        // The last slides take about a second: left well into them, they end within the fade.
    test.Frames(0.6f);
    return door->IsMoving();
  }

  static bool Spider(LeftDuringTheLastMove& test, cMinigame* minigame) {
    auto* spider = dynamic_cast<cAimed<cMgSpider>*>(minigame);
    spider->ShootLastFly(spider->WavesToWin() - 1);
    test.Frame(0.02f);
    return spider->IsAttacking();
  }

  static bool SpiderLevels(LeftDuringTheLastMove& test, cMinigame* minigame) {
    auto* spider = dynamic_cast<cAimed<cMgSpiderWq>*>(minigame);
    spider->ShootLastFly(spider->WavesToWin() - 1);
    test.Frame(0.02f);
    return spider->IsAttacking();
  }

  // Three books put away, each settled; the fourth click puts the last ones away.
  static bool Books(LeftDuringTheLastMove& test, cMinigame* minigame) {
    auto* books = dynamic_cast<cMgBooks*>(minigame);
    for (std::size_t book : {1u, 3u, 5u, 7u}) {
      test.Frames(0.6f);
      test.ClickOn(books->GetBooks()[book]);
    }
    return !IsIdle(books->GetBooks()[7]);
  }

  // The pattern laid, one piece flipped out of it and settled; its flip back solves it.
  static bool Crab(LeftDuringTheLastMove& test, cMinigame* minigame) {
    auto* crab = dynamic_cast<cMgCrab*>(minigame);
    for (int g = 0; g < cMgCrab::kGroups; ++g) {
      const auto group = static_cast<cMgCrab::Group>(g);
      for (std::size_t k = 0; k < crab->GetGroup(group).size(); ++k)
        PoseAtEnd(crab->GetGroup(group)[k], cMgCrab::TargetPose(group, k).GetString().c_str());
    }
    cGameObject* piece = crab->GetGroup(cMgCrab::kRightInner)[3];
    test.Frames(0.1f);
    test.ClickOn(piece);
    test.Frames(1.0f);
    test.ClickOn(piece);
    return !IsIdle(piece);
  }

  // The shortest solution's slides, each once the one before has ended.
  static bool Jellyfish(LeftDuringTheLastMove& test, cMinigame* minigame) {
    auto* jellyfish = dynamic_cast<cMgJellyfish*>(minigame);
    for (int place : {2, 5, 4, 3, 2, 6, 1}) {
      for (int i = 0; i < 40 && jellyfish->GetMovingPiece(); ++i) test.Frame(0.05f);
      test.ClickOn(jellyfish->FindChild("place_" + std::to_string(place)));
    }
    return jellyfish->GetMovingPiece() != nullptr;
  }

  // Gold down; silver left, down, down; bronze right: the last step opens the chest.
  static bool KeyChest(LeftDuringTheLastMove& test, cMinigame* minigame) {
    auto* chest = dynamic_cast<cMgKeyChest*>(minigame);
    for (const char* button : {"down", "l22_key_silv", "left", "down", "down", "l22_key_bronz", "right"}) {
      for (int i = 0; i < 40 && chest->IsMoving(); ++i) test.Frame(0.05f);
      test.ClickOn(chest->FindChild(button));
    }
    return chest->IsMoving();
  }

  // Each place's own tile swapped in, each swap glided home, up to the last one.
  static bool Castle(LeftDuringTheLastMove& test, cMinigame* minigame) {
    auto* castle = dynamic_cast<cMgCastle*>(minigame);
    static const char* const kTiles[cMgCastle::kSlots] = {"yel", "black", "oran", "green",
                                                          "brown", "white", "blue", "red"};
    // A shuffle that left every tile at home won at once: shuffled again.
    for (int i = 0; i < 5 && castle->IsWon(); ++i) castle->Show();
    for (int swaps = 0; swaps < cMgCastle::kSlots && !castle->AllHome(); ++swaps) {
      for (int i = 0; i < 60 && castle->IsSwapping(); ++i) test.Frame(0.05f);
      int slot = 0;
      while (castle->GetTiles()[static_cast<std::size_t>(slot)]->GetName() == cNameId(kTiles[slot])) ++slot;
      test.ClickOn(castle->GetTiles()[static_cast<std::size_t>(slot)]);
      test.ClickOn(castle->FindChild(kTiles[slot]));
    }
    return castle->IsSwapping();
  }

  // Each ring pushed early in a window: the third one runs on to its mark.
  static bool Handle(LeftDuringTheLastMove& test, cMinigame* minigame) {
    auto* handle = dynamic_cast<cMgHandle*>(minigame);
    cAnimationController& animation = handle->GetAnimationController();
    for (std::int32_t ring = 0; ring < cMgHandle::kRings; ++ring) {
      for (int i = 0; i < 1500; ++i) {
        const float x = handle->GetPhases()[static_cast<std::size_t>(ring)];
        if (x > 0.42f && x < 0.425f && !animation.IsPlaying(cNameId("step_" + std::to_string(ring)))) break;
        test.Frame(0.01f);
      }
      test.PointAt(handle->FindDescendantByMarker("push"));
      test.Click(0.01f);
    }
    return handle->GetStep() == cMgHandle::kRings;
  }

  // Every stage repeated as shown; the last pad of the sixth lights its green lamps.
  static bool Lock(LeftDuringTheLastMove& test, cMinigame* minigame) {
    static const char* const kClicks[cMgLock::kColours] = {"purple_click", "red_click", "green_click", "yellow_click"};
    auto* lock = dynamic_cast<cMgLock*>(minigame);
    auto glows = [lock]() { return lock->GetAnimationController().IsPlaying(cNameId("light")); };
    for (std::int32_t length = 1; length <= cMgLock::kStagesToWin; ++length) {
      for (int i = 0; i < 400; ++i) {
        if (lock->GetStageLength() == length && !lock->IsDemonstrating() && lock->GetPosition() == 0 && !glows()) break;
        test.Frame(0.05f);
      }
      for (std::size_t k = 0; k < static_cast<std::size_t>(length); ++k) {
        for (int i = 0; i < 40 && glows(); ++i) test.Frame(0.05f);
        test.ClickOn(lock->FindChild(kClicks[lock->GetSequence()[k]]));
      }
    }
    return !lock->IsWon() && lock->GetStageLength() == cMgLock::kStagesToWin && glows();
  }
};

struct LastMoveCase {
  const char* name;
  LeftDuringTheLastMove::LastMove play;
  // The registry's class unless set.
  cGame::cMinigameFactory factory;
  // What the record keeps of the win besides its events, and its value once won.
  std::string (*kept)(cGameProfile* record) = nullptr;
  const char* keptValue = "";
  // A bonus game of the extras (SampleMinigame::bonusGame).
  bool bonus = false;
};

std::string OpenChestMark(cGameProfile* record) { return record->GetVariable(cNameId("global"), "mgame_l22_sunduk"); }
std::string SpiderBest(cGameProfile* record) { return std::to_string(record->mSpiderBonusLevel); }

void PrintTo(const LastMoveCase& c, std::ostream* out) { *out << c.name; }

const LastMoveCase kCases[] = {
    {"mgame_l09_map", &LeftDuringTheLastMove::Map, nullptr},
    {"mgame_l10_coffin", &LeftDuringTheLastMove::Coffin, nullptr},
    {"mgame_l10_door", &LeftDuringTheLastMove::Door, nullptr},
    {"mgame_l23_spider", &LeftDuringTheLastMove::Spider, &MakeMinigame<cAimed<cMgSpider>>},
    {"mgame_l27_books", &LeftDuringTheLastMove::Books, nullptr},
    {"mgame_l17_crab", &LeftDuringTheLastMove::Crab, nullptr},
    {"mgame_l34_meduza", &LeftDuringTheLastMove::Jellyfish, nullptr},
    {"mgame_l22_sunduk", &LeftDuringTheLastMove::KeyChest, nullptr, &OpenChestMark, "1"},
    {"mgame_l16_castle", &LeftDuringTheLastMove::Castle, nullptr},
    {"mgame_l36_handle", &LeftDuringTheLastMove::Handle, nullptr},
    {"mgame_l02_lock", &LeftDuringTheLastMove::Lock, nullptr},
};

class LastMoveLeft : public LeftDuringTheLastMove, public ::testing::WithParamInterface<LastMoveCase> {};

TEST_P(LastMoveLeft, ByTheExitClosesUnsolvedAndIsNeverAnnouncedComplete) {
  const LastMoveCase& row = GetParam();
  panelObjects =
      "<object name=\"note\" marker=\"*\"/><geometry name=\"exit\" marker=\"*\" model=\"demo.ui_button\" "
      "collision=\"demo.square\" local=\"100 0 0 0 40 0 0 0 1 960 40 0\"/>";
  AddScript("main", "function complete() log(\"main: complete\\n\") end\n");
  if (row.factory) minigames.push_back({row.name, row.factory});
  cMinigame* minigame = StartWorking(row.name);
  ASSERT_NE(minigame, nullptr);
  Record()->mEvents["on_minigame_complete"] = "main.complete";
  Frames(0.6f);

  ASSERT_TRUE(row.play(*this, minigame)) << "the last move still plays";
  ASSERT_FALSE(minigame->IsWon());
  PointAt(960, 40);
  Click();
  EXPECT_EQ(minigame->GetState(), cPopupWindow::kDisappearing);
  for (int i = 0; i < 40 && cMinigame::GetRunning(); ++i) {
    EXPECT_FALSE(cMinigame::GetRunning()->IsWon()) << "frame " << i;
    Frame(0.05f);
  }
  EXPECT_EQ(cMinigame::GetRunning(), nullptr);
  EXPECT_EQ(CountOf(LogText(), "main: complete"), 0) << LogText();
}

INSTANTIATE_TEST_SUITE_P(Minigames, LastMoveLeft, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LastMoveCase>& info) { return std::string(info.param.name); });

// When the game's close or the way to the main menu comes: the frame of the solving move,
// a few frames into the wait for the pieces, or once the win has begun.
enum class Moment { kAtOnce, kIntoTheWait, kWinBegun };
// The game closing (which deletes the minigame), going to the main menu (which puts it
// away), or the player taking it there: the panel's Menu, then the in-game menu's "Main
// menu".
enum class End { kClose, kMainMenu, kMenuRoad };

void PrintTo(Moment moment, std::ostream* out) {
  *out << (moment == Moment::kAtOnce ? "at once" : moment == Moment::kIntoTheWait ? "into the wait" : "win begun");
}
void PrintTo(End end, std::ostream* out) {
  *out << (end == End::kClose ? "closed" : end == End::kMainMenu ? "to the main menu" : "by Menu and Main menu");
}

class LastMoveClosed : public LeftDuringTheLastMove,
                       public ::testing::WithParamInterface<std::tuple<LastMoveCase, Moment, End>> {};

TEST_P(LastMoveClosed, CountsTheWinOnce) {
  const LastMoveCase& row = std::get<0>(GetParam());
  const Moment moment = std::get<1>(GetParam());
  const End end = std::get<2>(GetParam());
  AddScene("main_menu", "<object name=\"start\" marker=\"*\"/>");
  // The panel's Menu and an in-game menu without its window's clips, as a layout may have
  // it: it opens and closes in a frame each, so the main menu comes within the last move.
  WriteFileText(mWork.File("game_pack/models/controls.gscene"),
                ReadFileText(VELMORA_SOURCE_DIR "/data/game_pack/models/controls.gscene"));
  panelObjects = "<object name=\"note\" marker=\"*\"/>"
                 "<button name=\"menu\" marker=\"*\" model=\"controls.button\" local=\"100 0 0 0 36 0 0 0 1 860 40 0\"/>";
  AddScene("window_game_menu", "<object name=\"game\" marker=\"*\"/><object name=\"options\" marker=\"*\"/>"
                               "<button name=\"exit\" marker=\"*\" model=\"controls.button\" "
                               "local=\"100 0 0 0 36 0 0 0 1 512 300 0\"/>");
  // Each handler sets itself again: a second announcement would be counted too.
  AddScript("main",
            "function complete() log(\"main: complete\\n\") game_set_event(\"on_minigame_complete\", \"main.complete\") end\n"
            "function won() log(\"main: won\\n\") game_set_event(\"on_minigame_won\", \"main.won\") end\n"
            "function menu() log(\"main: main menu\\n\") end\n");
  if (row.factory) minigames.push_back({row.name, row.factory});
  bonusGame = row.bonus;
  cMinigame* minigame = StartWorking(row.name);
  ASSERT_NE(minigame, nullptr);
  Record()->mEvents["on_minigame_complete"] = "main.complete";
  Record()->mEvents["on_minigame_won"] = "main.won";
  Record()->mEvents["on_main_menu"] = "main.menu";
  Frames(0.6f);

  ASSERT_TRUE(row.play(*this, minigame)) << "the last move still plays";
  if (moment == Moment::kIntoTheWait) Frames(0.15f);
  for (int i = 0; moment == Moment::kWinBegun && !minigame->IsWon() && i < 400; ++i) Frame(0.05f);
  ASSERT_EQ(minigame->IsWon(), moment == Moment::kWinBegun) << "the end comes " << ::testing::PrintToString(moment);
  ASSERT_EQ(minigame->GetState(), cPopupWindow::kWorking);
  ASSERT_EQ(CountOf(LogText(), "main: won"), 0) << LogText();

  if (end == End::kClose) {
    game->CloseAll();
  } else {
    if (end == End::kMainMenu) {
      game->ToMainMenu();
    } else {
      auto menuWorks = [] {
        return cGameMenuWindow::Current() && cGameMenuWindow::Current()->GetState() == cPopupWindow::kWorking;
      };
      PointAt(860, 40);
      Click();
      for (int i = 0; i < 10 && !menuWorks(); ++i) Frame(0.02f);
      ASSERT_TRUE(menuWorks()) << "the in-game menu";
      ASSERT_EQ(minigame->IsWon(), moment == Moment::kWinBegun) << "the last move ended under the menu";
      PointAt(512, 300);
      Click();
      for (int i = 0; i < 10 && CountOf(LogText(), "main: main menu") == 0; ++i) Frame(0.02f);
      ASSERT_EQ(CountOf(LogText(), "main: main menu"), 1) << "the main menu";
    }
    EXPECT_EQ(game->GetCurrentMinigame(), nullptr);
    for (int i = 0; i < 40 && cMinigame::GetRunning(); ++i) Frame(0.05f);
  }
  EXPECT_EQ(cMinigame::GetRunning(), nullptr);
  EXPECT_EQ(CountOf(LogText(), "main: complete"), 1) << LogText();
  EXPECT_EQ(CountOf(LogText(), "main: won"), 1) << LogText();
  ASSERT_FALSE(game->IsBonusRecordCurrent()) << "the player's record in play again";
  if (row.kept) {
    EXPECT_EQ(row.kept(Record()), row.keptValue) << "kept in the player's record";
  }
}

std::string ClosedCaseName(const ::testing::TestParamInfo<std::tuple<LastMoveCase, Moment, End>>& info) {
  const Moment moment = std::get<1>(info.param);
  return std::string(std::get<0>(info.param).name) +
         (moment == Moment::kAtOnce ? "_AtOnce" : moment == Moment::kIntoTheWait ? "_IntoTheWait" : "_WinBegun") +
         (std::get<2>(info.param) == End::kClose      ? "_Closed"
          : std::get<2>(info.param) == End::kMainMenu ? "_ToTheMainMenu"
                                                       : "_ByMenuAndMainMenu");
}

INSTANTIATE_TEST_SUITE_P(Minigames, LastMoveClosed,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Moment::kAtOnce, Moment::kIntoTheWait, Moment::kWinBegun),
                                            ::testing::Values(End::kClose, End::kMainMenu, End::kMenuRoad)),
                         ClosedCaseName);

// A levelled bonus game, played from the extras, has no panel exit to leave by, nor the
// panel's Menu; closed, or put away by the game's own way to the main menu, its last wave
// counts towards the player's best.
const LastMoveCase kLevelledCases[] = {
    {"mgame_l23_spider_wq", &LeftDuringTheLastMove::SpiderLevels, &MakeMinigame<cAimed<cMgSpiderWq>>, &SpiderBest, "14",
     true},
};

INSTANTIATE_TEST_SUITE_P(Levelled, LastMoveClosed,
                         ::testing::Combine(::testing::ValuesIn(kLevelledCases),
                                            ::testing::Values(Moment::kAtOnce, Moment::kIntoTheWait, Moment::kWinBegun),
                                            ::testing::Values(End::kClose, End::kMainMenu)),
                         ClosedCaseName);

}  // namespace
