// The map discs: won in the program by the closed form (disc "3" until disc 3 stands at
// 0, then "1" until disc 1 does, then "2"), one click per ended turn; and the scramble,
// the waits and the moves in a game fixture.
#include <string>

#include "../MinigameSolutions.h"
#include "SampleMinigameFixture.h"
#include "game_scene/source/object/cMotionPlayer.h"
#include "minigames/cMgMap.h"

namespace {

cMgMap* Map() { return dynamic_cast<cMgMap*>(cMinigame::GetRunning()); }

// With orientations (a, b, c): "3" (-c) mod 4 times, "1" (a + c) mod 4 times, "2"
// (-a - b - c) mod 4 times. Taken one click at a time, each is the disc still turned.
cGameObject* NextDisc(cMgMap* map) {
  const auto& o = map->GetOrientations();
  if (o[2] != 0) return map->GetDisc(2);
  if (o[0] != 0) return map->GetDisc(0);
  if (o[1] != 0) return map->GetDisc(1);
  return nullptr;
}

void SolveMap(GameSession& session, const std::string&) {
  DriveMinigame(session, "the map whole", [](cClickQueue& clicks) {
    cMgMap* map = Map();
    if (!map) return false;
    if (map->IsWon()) return true;
    if (map->IsTurning()) return false;
    if (cGameObject* disc = NextDisc(map)) clicks.push_back(disc);
    return false;
  }, 300);
}

const bool kRow = AddMinigameSolution({"mgame_l09_map", &SolveMap, 300});

class MapDiscs : public SampleMinigame {
 protected:
  void TearDown() override {
    SRand(1);
    SampleMinigame::TearDown();
  }
  // At work once faded in; the game panel shown with it takes the clicks until it has
  // appeared too.
  cMgMap* StartMap() {
    auto* map = dynamic_cast<cMgMap*>(StartWorking("mgame_l09_map"));
    Frames(0.6f);
    return map;
  }
  // Another one, once the first one is gone.
  cMgMap* Restart() {
    game->StartMinigame(nullptr, "mgame_l09_map");
    return Map();
  }
};

TEST_F(MapDiscs, ShowScramblesEveryDiscAwayWithNothingTurningAndFadesIn) {
  SRand(1);
  auto* map = dynamic_cast<cMgMap*>(Start("mgame_l09_map"));
  for (unsigned seed = 2; map && seed <= 24; ++seed) {
    for (std::int32_t o : map->GetOrientations()) EXPECT_NE(o, 0) << "seed " << seed - 1;
    EXPECT_EQ(map->GetState(), cPopupWindow::kAppearing) << "at work before a frame drew it";
    EXPECT_FALSE(map->IsTurning());
    EXPECT_FALSE(map->GetAnimationController().IsAnyPlaying()) << "posed at once";
    EXPECT_FALSE(map->IsWon());
    delete map;
    SRand(seed);
    map = Restart();
  }
  ASSERT_NE(map, nullptr);
}

TEST_F(MapDiscs, AClickWhileTheTurnPlaysIsPassedOverAndTheNextOneCounts) {
  cMgMap* map = StartMap();
  const std::int32_t before = map->GetOrientations()[1];
  ClickOn(map->GetDisc(1));
  EXPECT_EQ(map->GetOrientations()[1], (before + 1) % 4);
  EXPECT_TRUE(map->IsTurning());
  ClickOn(map->GetDisc(1));
  EXPECT_EQ(map->GetOrientations()[1], (before + 1) % 4) << "the turn still plays";
  Frames(0.4f);
  EXPECT_FALSE(map->IsTurning());
  ClickOn(map->GetDisc(1));
  EXPECT_EQ(map->GetOrientations()[1], (before + 2) % 4);
}

// The turn animation is the last clip started: disc 2's, not disc 1's slow one.
TEST_F(MapDiscs, ATwoDiscMoveWaitsOnlyForTheSecondDisc) {
  // The test asks the whole tree whether that clip plays: a start where disc 1 turns back
  // through the clip of disc 2's turn would hold the click for another reason.
  cMgMap* map = StartMap();
  while (map->GetOrientations()[0] == map->GetOrientations()[1] + 1) {
    delete map;
    map = Restart();
  }
  for (const char* clip : {"rotation_1", "rotation_2", "rotation_3", "rotation_4"})
    map->GetDisc(0)->GetAnimationController().SetSpeed(cNameId(clip), 5.0f);
  const auto start = map->GetOrientations();
  ClickOn(map->GetDisc(0));
  Frames(0.5f);
  EXPECT_TRUE(map->GetDisc(0)->GetAnimationController().IsAnyPlaying());
  EXPECT_FALSE(map->IsTurning());
  ClickOn(map->GetDisc(1));
  EXPECT_EQ(map->GetOrientations()[1], (start[1] + 2) % 4);
  EXPECT_EQ(map->GetOrientations()[0], (start[0] + 3) % 4);
}

TEST_F(MapDiscs, FourClicksOfADiscBringBackWhatItTurned) {
  cMgMap* map = StartMap();
  const auto start = map->GetOrientations();
  for (int disc : {1, 0, 2}) {
    for (int k = 0; k < 4; ++k) {
      ClickOn(map->GetDisc(disc));
      Frames(0.4f);
    }
    EXPECT_EQ(map->GetOrientations(), start) << "disc " << disc + 1;
  }
  // One click of "1" and one of "3": disc 1 twice back.
  ClickOn(map->GetDisc(0));
  Frames(0.4f);
  ClickOn(map->GetDisc(2));
  Frames(0.4f);
  EXPECT_EQ(map->GetOrientations()[0], (start[0] + 2) % 4);
}

TEST_F(MapDiscs, TheWholeMapWinsOnceTheLastTurnHasEnded) {
  cMgMap* map = StartMap();
  for (int click = 0; click < 9 && NextDisc(map); ++click) {
    ClickOn(NextDisc(map));
    EXPECT_FALSE(map->IsWon()) << "the last quarter still turns";
    Frames(0.4f);
  }
  EXPECT_EQ(map->GetOrientations(), (std::array<std::int32_t, 3>{0, 0, 0}));
  EXPECT_TRUE(map->IsWon());
}

// Back from 0 plays the fourth clip from its end in reverse and stands at 3; forward from
// 3 plays the fourth clip and stands at 0.
TEST_F(MapDiscs, AStepBackFromZeroRunsTheFourthClipBackwards) {
  cMgMap* map = StartMap();
  cGameObject* disc = map->GetDisc(1);
  std::int32_t position = 0;
  const cNameId back = StepCycle(disc, "rotation_", position, false);
  EXPECT_EQ(back, cNameId("rotation_4"));
  EXPECT_EQ(position, 3);
  ASSERT_NE(disc->GetMotionPlayer(), nullptr);
  EXPECT_TRUE(disc->GetMotionPlayer()->TestFlags(cAnimatable::kBackwards));
  EXPECT_FLOAT_EQ(disc->GetMotionPlayer()->GetTime(), disc->GetMotionPlayer()->GetDuration()) << "from its end";
  Frames(0.4f);
  EXPECT_FALSE(disc->GetAnimationController().IsAnyPlaying());
  EXPECT_EQ(StepCycle(disc, "rotation_", position, true), cNameId("rotation_4"));
  EXPECT_EQ(position, 0);
}

}  // namespace
