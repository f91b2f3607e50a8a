// Minigames that judge their win when a move's animation ends, left while the last move
// still plays: through the panel's exit button or on the way to the main menu. They close
// unsolved; "on_minigame_complete" never fires.
#include <array>
#include <ostream>
#include <string>
#include <tuple>

#include "AimedSpider.h"
#include "SampleMinigameFixture.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/cMgCoffin.h"
#include "minigames/cMgDoor.h"
#include "minigames/cMgMap.h"

namespace {

enum class Way { kExit, kMainMenu };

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
};

struct LastMoveCase {
  const char* name;
  LeftDuringTheLastMove::LastMove play;
  // The registry's class unless set.
  cGame::cMinigameFactory factory;
};

void PrintTo(const LastMoveCase& c, std::ostream* out) { *out << c.name; }
void PrintTo(Way way, std::ostream* out) { *out << (way == Way::kExit ? "by the exit" : "to the main menu"); }

const LastMoveCase kCases[] = {
    {"mgame_l09_map", &LeftDuringTheLastMove::Map, nullptr},
    {"mgame_l10_coffin", &LeftDuringTheLastMove::Coffin, nullptr},
    {"mgame_l10_door", &LeftDuringTheLastMove::Door, nullptr},
    {"mgame_l23_spider", &LeftDuringTheLastMove::Spider, &MakeMinigame<cAimed<cMgSpider>>},
};

class LastMoveLeft : public LeftDuringTheLastMove,
                     public ::testing::WithParamInterface<std::tuple<LastMoveCase, Way>> {};

TEST_P(LastMoveLeft, ClosesUnsolvedAndIsNeverAnnouncedComplete) {
  const LastMoveCase& row = std::get<0>(GetParam());
  const Way way = std::get<1>(GetParam());
  panelObjects =
      "<object name=\"note\" marker=\"*\"/><geometry name=\"exit\" marker=\"*\" model=\"demo.ui_button\" "
      "collision=\"demo.square\" local=\"100 0 0 0 40 0 0 0 1 960 40 0\"/>";
  AddScene("main_menu", "<object name=\"start\" marker=\"*\"/>");
  AddScript("main", "function complete() log(\"main: complete\\n\") end\n");
  if (row.factory) minigames.push_back({row.name, row.factory});
  cMinigame* minigame = StartWorking(row.name);
  ASSERT_NE(minigame, nullptr);
  Record()->mEvents["on_minigame_complete"] = "main.complete";
  Frames(0.6f);

  ASSERT_TRUE(row.play(*this, minigame)) << "the last move still plays";
  ASSERT_FALSE(minigame->IsWon());
  if (way == Way::kExit) {
    PointAt(960, 40);
    Click();
  } else {
    game->ToMainMenu();
  }
  EXPECT_EQ(minigame->GetState(), cPopupWindow::kDisappearing);
  for (int i = 0; i < 40 && cMinigame::GetRunning(); ++i) {
    EXPECT_FALSE(cMinigame::GetRunning()->IsWon()) << "frame " << i;
    Frame(0.05f);
  }
  EXPECT_EQ(cMinigame::GetRunning(), nullptr);
  EXPECT_EQ(CountOf(LogText(), "main: complete"), 0) << LogText();
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<LastMoveCase, Way>>& info) {
  return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == Way::kExit ? "_ByTheExit" : "_ToTheMainMenu");
}

INSTANTIATE_TEST_SUITE_P(Minigames, LastMoveLeft,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(Way::kExit, Way::kMainMenu)),
                         CaseName);

}  // namespace
