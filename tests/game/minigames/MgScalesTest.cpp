// The scales: won in the program by the twelve clicks that measure 4 units into the big
// glass; and in a game fixture pouring, the sink, glasses dropped where they cannot go,
// each weight on the scales, clicks after the win, the table while pouring, the water
// loop and the cursor given back however the minigame ends, and the glass in the hand:
// kept on the board, beside the other once it has poured, shaken on a refused click.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "../MinigameSolutions.h"
#include "SampleMinigameFixture.h"
#include "game_scene/source/cCursor.h"
#include "game_scene/source/object/ControlInput.h"
#include "minigames/cMgScales.h"
#include "sound/source/dsound/cSoundVoice.h"

namespace {

// Big from the sink (5), into the small (big 2), down; the small emptied, down; the big's
// 2 into the small, the big from the sink (5), into the small (big 4), onto the scales.
const char* const kSolution[] = {"glass_big_anim",   "sink",  "glass_small_anim", "table",
                                 "glass_small_anim", "sink",  "table",            "glass_big_anim",
                                 "glass_small_anim", "sink",  "glass_small_anim", "scales_1\\calix"};

cMgScales* Running() { return dynamic_cast<cMgScales*>(cMinigame::GetRunning()); }

// A held glass's last pouring or emptying still under way: the next click would be lost.
bool Busy(cMgScales* scales) { return scales->IsEmptying() || (scales->IsPouring() && scales->GetHeld()); }

void SolveScales(GameSession& session, const std::string&) {
  auto next = std::make_shared<std::size_t>(0);
  DriveMinigame(session, "the twelve clicks", [next](cClickQueue& clicks) {
    cMgScales* scales = Running();
    if (!scales || Busy(scales)) return false;
    if (*next == std::size(kSolution)) return true;
    clicks.push_back(scales->FindByPath(kSolution[(*next)++]));
    return false;
  }, 600);
}

const bool kRow = AddMinigameSolution({"mgame_l13_scales", &SolveScales, 600});

// A looping voice of that sound that is not stopped (paused counts: the fixture's sound
// service is not active; a stopped voice waits for the group's update to go).
bool Looping(const char* sound) {
  cSoundPtr handle;
  handle.SetByName(sound);
  for (cSoundVoice* voice : cSnd::Instance()->GetEffects().GetVoices())
    if (voice->GetResource() == handle.Get() && voice->GetCursor().loop && voice->GetState() != cSoundVoice::kStopped)
      return true;
  return false;
}

class Scales : public SampleMinigame {
 protected:
  cMgScales* StartScales() {
    return dynamic_cast<cMgScales*>(StartWorking("mgame_l13_scales", {"gurgling_water", "transfusion"}));
  }
  // The pointer there a frame before the click, as a hand moves before it clicks.
  void ClickPart(cMgScales* scales, const char* path) {
    cGameObject* part = scales->FindByPath(path);
    ASSERT_NE(part, nullptr) << path;
    PointAt(part);
    Frame(0.02f);
    Click();
  }
  void Settle(cMgScales* scales) {
    for (int i = 0; i < 100 && Busy(scales); ++i) Frame(0.05f);
  }
  static std::int32_t Level(cMgScales* scales, std::int32_t glass) { return scales->GetGlass(glass).GetLevel(); }
  static const cMgVessel* Glass(cMgScales* scales, std::int32_t glass) { return &scales->GetGlass(glass); }
  static bool PanShown(cMgScales* scales, std::int32_t pan) { return scales->GetPan(pan).object->IsVisible(); }
};

TEST_F(Scales, PouringMovesWhatFitsAndTheSinkFillsOrEmptiesAWholeGlass) {
  cMgScales* scales = StartScales();
  ASSERT_NE(scales, nullptr);
  EXPECT_EQ(Level(scales, cMgScales::kSmall), 0);
  EXPECT_TRUE(PanShown(scales, 0));
  ClickPart(scales, "glass_big_anim");
  ASSERT_EQ(scales->GetHeld(), Glass(scales, cMgScales::kBig));
  ClickPart(scales, "sink");
  EXPECT_EQ(Level(scales, cMgScales::kBig), 5) << "an empty glass is filled to the brim";
  EXPECT_TRUE(Playing("transfusion"));
  Settle(scales);
  ClickPart(scales, "glass_small_anim");
  EXPECT_EQ(Level(scales, cMgScales::kSmall), 3);
  EXPECT_EQ(Level(scales, cMgScales::kBig), 2);
  Settle(scales);
  ClickPart(scales, "glass_small_anim");
  EXPECT_EQ(Level(scales, cMgScales::kSmall), 3) << "a full glass takes nothing";
  EXPECT_EQ(Level(scales, cMgScales::kBig), 2);
  EXPECT_EQ(scales->GetHeld(), Glass(scales, cMgScales::kBig));
  ClickPart(scales, "table");
  EXPECT_EQ(scales->GetHeld(), nullptr);
  EXPECT_EQ(WorldPosition(scales->FindChild("glass_big_anim")), Glass(scales, cMgScales::kBig)->GetHomePosition());

  // The small glass emptied whole; no click counts until its stream has run.
  ClickPart(scales, "glass_small_anim");
  ClickPart(scales, "sink");
  EXPECT_EQ(Level(scales, cMgScales::kSmall), 0);
  EXPECT_TRUE(scales->IsEmptying());
  ClickPart(scales, "table");
  EXPECT_EQ(scales->GetHeld(), Glass(scales, cMgScales::kSmall)) << "still emptying";
  Settle(scales);
  ClickPart(scales, "table");
  EXPECT_EQ(scales->GetHeld(), nullptr);

  // Three into a big glass holding four: one moves, two stay.
  scales->GetGlass(cMgScales::kSmall).SetLevel(3);
  scales->GetGlass(cMgScales::kBig).SetLevel(4);
  ClickPart(scales, "glass_small_anim");
  ClickPart(scales, "glass_big_anim");
  EXPECT_EQ(Level(scales, cMgScales::kBig), 5);
  EXPECT_EQ(Level(scales, cMgScales::kSmall), 2);
}

TEST_F(Scales, AGlassDroppedWhereItCannotGoStaysInTheHand) {
  cMgScales* scales = StartScales();
  ASSERT_NE(scales, nullptr);
  cCursor* cursor = cCursor::Instance();
  cursor->Define(cNameId("cursor"), cNameId(), cNameId(), 1.0f);
  cursor->Define(cNameId("pick"), cNameId(), cNameId(), 1.0f);
  PointAt(scales->FindChild("glass_small_anim"));
  Frame(0.02f);
  EXPECT_EQ(cursor->GetCurrent(), &cursor->GetEntries().at(cNameId("pick"))) << "over a glass";
  PointAt(512, 600);
  Frame(0.02f);
  EXPECT_EQ(cursor->GetCurrent(), &cursor->GetEntries().at(cNameId("cursor")));

  ClickPart(scales, "glass_small_anim");
  EXPECT_FALSE(cursor->IsShown()) << "the glass in the hand stands for the cursor";
  ClickPart(scales, "sink");
  Settle(scales);
  ClickPart(scales, "scales_1\\calix");
  EXPECT_EQ(scales->GetHeld(), Glass(scales, cMgScales::kSmall)) << "the small glass is never weighed";
  EXPECT_TRUE(scales->FindChild("glass_small_anim")->IsVisible());
  EXPECT_FALSE(scales->FindByPath("scales_1\\glass")->IsVisible());
  PointAt(512, 600);
  Click();
  EXPECT_EQ(scales->GetHeld(), Glass(scales, cMgScales::kSmall)) << "nothing there";
  ClickPart(scales, "table");
  EXPECT_TRUE(cursor->IsShown());

  ClickPart(scales, "glass_big_anim");
  ClickPart(scales, "scales_1\\calix");
  EXPECT_EQ(scales->GetHeld(), Glass(scales, cMgScales::kBig)) << "an empty glass weighs nothing";
  EXPECT_FALSE(scales->FindByPath("scales_1\\glass")->IsVisible());
}

TEST_F(Scales, TheTableTakesAGlassWhileItPoursButTheSinkAndTheScalesWait) {
  cMgScales* scales = StartScales();
  ASSERT_NE(scales, nullptr);
  ClickPart(scales, "glass_big_anim");
  ClickPart(scales, "sink");
  ASSERT_TRUE(scales->IsPouring());
  ClickPart(scales, "sink");
  EXPECT_EQ(Level(scales, cMgScales::kBig), 5);
  EXPECT_FALSE(scales->IsEmptying());
  ClickPart(scales, "scales_1\\calix");
  EXPECT_EQ(scales->GetHeld(), Glass(scales, cMgScales::kBig));
  ClickPart(scales, "table");
  EXPECT_EQ(scales->GetHeld(), nullptr);
  EXPECT_TRUE(Glass(scales, cMgScales::kBig)->IsOnTable());
}

// The cursor over a glass: "pick" once, so its appearing runs through and is not started
// again every frame.
TEST_F(Scales, ThePickCursorAppearsOnceOverAGlass) {
  AddScene("pointers", "<object name=\"cursor\" motion=\"demo.window\"/><object name=\"pick\" motion=\"demo.window\"/>");
  cMgScales* scales = StartScales();
  ASSERT_NE(scales, nullptr);
  cCursor* cursor = cCursor::Instance();
  for (const char* name : {"cursor", "pick"}) cursor->Define(cNameId(name), cNameId("appear"), cNameId(), 0.3f);
  cursor->LoadSoftwareCursors(cNameId("pointers"));
  cursor->SetSystemCursor(false);
  PointAt(scales->FindChild("glass_big_anim"));
  Frames(0.6f, 0.05f);
  const cCursorEntry& pick = cursor->GetEntries().at(cNameId("pick"));
  ASSERT_EQ(cursor->GetCurrent(), &pick);
  ASSERT_NE(pick.software, nullptr);
  EXPECT_TRUE(pick.software->IsVisible());
  EXPECT_FALSE(pick.software->GetAnimationController().IsPlaying(cNameId("appear"))) << "appeared once, 0.3 s";
  cursor->SetSystemCursor(true);
}

// The exit's "cur_down" is the base's: the scales leave it while the pointer is on the
// exit, and choose again once it has left.
TEST_F(Scales, KeepTheExitsCursorAndChooseAgainOnceThePointerLeavesIt) {
  panelObjects =
      "<object name=\"note\" marker=\"*\"/><geometry name=\"exit\" marker=\"*\" model=\"demo.ui_button\" "
      "collision=\"demo.square\" local=\"100 0 0 0 40 0 0 0 1 960 40 0\"/>";
  cMgScales* scales = StartScales();
  ASSERT_NE(scales, nullptr);
  cCursor* cursor = cCursor::Instance();
  for (const char* name : {"cursor", "pick", "cur_down"}) cursor->Define(cNameId(name), cNameId(), cNameId(), 1.0f);
  auto current = [cursor]() {
    for (const auto& entry : cursor->GetEntries())
      if (&entry.second == cursor->GetCurrent()) return entry.first.GetString();
    return std::string("(none)");
  };
  PointAt(512, 600);
  Frame(0.02f);
  EXPECT_EQ(current(), "cursor");
  PointAt(960, 40);
  Frames(0.2f, 0.02f);
  EXPECT_EQ(current(), "cur_down") << "over the exit, frames later";
  PointAt(scales->FindChild("glass_big_anim"));
  Frames(0.1f, 0.02f);
  EXPECT_EQ(current(), "pick") << "straight from the exit onto a glass";
  PointAt(960, 40);
  Frames(0.1f, 0.02f);
  PointAt(512, 600);
  Frames(0.1f, 0.02f);
  EXPECT_EQ(current(), "cursor");
}

class ScalesWeight : public Scales, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(ScalesWeight, ShowsOnItsPictureAndOnlyFourWins) {
  const std::int32_t units = GetParam();
  cMgScales* scales = StartScales();
  ASSERT_NE(scales, nullptr);
  scales->GetGlass(cMgScales::kBig).SetLevel(units);
  ClickPart(scales, "glass_big_anim");
  ClickPart(scales, "scales_1\\calix");
  const std::int32_t pan = units <= 3 ? 0 : units - 3;
  EXPECT_EQ(scales->GetHeld(), nullptr);
  EXPECT_FALSE(scales->FindChild("glass_big_anim")->IsVisible()) << "the pan's picture shows it";
  EXPECT_EQ(scales->GetCurrentPan(), &scales->GetPan(pan));
  for (std::int32_t p = 0; p < cMgScales::kPans; ++p) EXPECT_EQ(PanShown(scales, p), p == pan) << p;
  const cMgVessel& picture = scales->GetPan(pan).vessel;
  EXPECT_TRUE(picture.GetObject()->IsVisible());
  EXPECT_EQ(picture.GetLevel(), units - scales->GetPan(pan).low + 1);
  EXPECT_TRUE(picture.GetLevelObjects()[static_cast<std::size_t>(picture.GetLevel())]->IsVisible());
  EXPECT_EQ(scales->IsWon(), units == cMgScales::kWinningWeight);

  // Taken off where it stands, hidden as it is (after the win nothing moves).
  ClickPart(scales, "glass_big_anim");
  if (units == cMgScales::kWinningWeight) {
    EXPECT_EQ(scales->GetHeld(), nullptr);
    EXPECT_TRUE(PanShown(scales, 1));
    return;
  }
  EXPECT_EQ(scales->GetHeld(), Glass(scales, cMgScales::kBig));
  EXPECT_TRUE(scales->FindChild("glass_big_anim")->IsVisible());
  EXPECT_TRUE(PanShown(scales, 0));
  EXPECT_FALSE(picture.GetObject()->IsVisible());
  EXPECT_FALSE(scales->FindByPath("scales_1\\glass")->IsVisible()) << "the scales show nothing again";
}

INSTANTIATE_TEST_SUITE_P(Units, ScalesWeight, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<std::int32_t>& info) {
                           return "Units" + std::to_string(info.param);
                         });

// How the minigame ends while a glass is in the hand.
enum class End { kHidden, kDeleted, kDeletedDuringTheWin };

class ScalesEnd : public Scales, public ::testing::WithParamInterface<End> {};

TEST_P(ScalesEnd, StopsTheWaterLoopAndShowsTheCursor) {
  cMgScales* scales = StartScales();
  ASSERT_NE(scales, nullptr);
  EXPECT_TRUE(Looping("gurgling_water")) << "while it is open";
  ClickPart(scales, "glass_big_anim");
  ASSERT_FALSE(cCursor::Instance()->IsShown());
  switch (GetParam()) {
    case End::kHidden:
      scales->Hide();
      break;
    case End::kDeleted:
      delete scales;
      break;
    case End::kDeletedDuringTheWin:
      // The base's destructor ends the win through its own Hide, not the scales'.
      scales->Win();
      delete scales;
      break;
  }
  EXPECT_FALSE(Looping("gurgling_water"));
  EXPECT_TRUE(cCursor::Instance()->IsShown());
}

std::string EndName(const ::testing::TestParamInfo<End>& info) {
  switch (info.param) {
    case End::kHidden: return "Hidden";
    case End::kDeleted: return "Deleted";
    case End::kDeletedDuringTheWin: return "DeletedDuringTheWin";
  }
  return "";
}

INSTANTIATE_TEST_SUITE_P(Ends, ScalesEnd, ::testing::Values(End::kHidden, End::kDeleted, End::kDeletedDuringTheWin),
                         EndName);

// --- The glass in the hand as the player sees it ---

bool Overlap(const cBox& a, const cBox& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Carried past the board's edge, over the game's bar, the glass stops at the edge and
// comes back under the pointer as it was held.
TEST_F(Scales, TheCarriedGlassStaysOnTheBoard) {
  cMgScales* scales = StartScales();
  ASSERT_NE(scales, nullptr);
  cGameObject* glass = scales->FindChild("glass_big_anim");
  const cBox board = scales->FindChild("board")->GetWorldBounds();
  ClickPart(scales, "glass_big_anim");
  ASSERT_EQ(scales->GetHeld(), Glass(scales, cMgScales::kBig));
  const cVector3 held = WorldPosition(glass);
  const cVector3 pointer = GetCursorPoint();
  const float corners[][2] = {{512, 10}, {1020, 10}, {5, 760}, {1020, 760}};
  for (const auto& at : corners) {
    PointAt(at[0], at[1]);
    Frames(0.1f);
    const cBox& box = glass->GetWorldBounds();
    EXPECT_TRUE(box.min.x >= board.min.x - 0.5f && box.max.x <= board.max.x + 0.5f && box.min.y >= board.min.y - 0.5f &&
                box.max.y <= board.max.y + 0.5f)
        << "pointer at " << at[0] << ", " << at[1] << ": the glass at " << box.min.x << ".." << box.max.x << ", "
        << box.min.y << ".." << box.max.y;
  }
  PointAt(pointer.x, pointer.y);
  Frames(0.1f);
  EXPECT_NEAR(WorldPosition(glass).x, held.x, 0.01f);
  EXPECT_NEAR(WorldPosition(glass).y, held.y, 0.01f);
}

// Poured into the other glass, the one in the hand stands beside it, clear of it, so that
// both levels show, until the pointer leaves the other; then it is back under the pointer.
struct PourCase {
  const char* label;
  std::int32_t held, other;
};

void PrintTo(const PourCase& c, std::ostream* out) { *out << c.label; }

class ScalesPour : public Scales, public ::testing::WithParamInterface<PourCase> {};

TEST_P(ScalesPour, LeavesTheOtherGlassInSight) {
  const PourCase& c = GetParam();
  cMgScales* scales = StartScales();
  ASSERT_NE(scales, nullptr);
  scales->GetGlass(c.held).SetLevel(c.held == cMgScales::kBig ? 5 : 3);
  cGameObject* held = scales->GetGlass(c.held).GetObject();
  cGameObject* other = scales->GetGlass(c.other).GetObject();
  ClickPart(scales, held->GetName().GetString().c_str());
  ClickPart(scales, other->GetName().GetString().c_str());
  ASSERT_GT(scales->GetGlass(c.other).GetLevel(), 0) << "poured";
  for (int frame = 0; frame < 30; ++frame) {
    Frame(0.05f);
    EXPECT_FALSE(Overlap(held->GetWorldBounds(), other->GetWorldBounds())) << "frame " << frame;
  }
  EXPECT_FALSE(scales->IsPouring());
  PointAt(512, 600);
  Frames(0.1f);
  EXPECT_NEAR(WorldPosition(held).x, scales->GetHandPosition().x, 0.01f);
  EXPECT_NEAR(WorldPosition(held).y, scales->GetHandPosition().y, 0.01f);
  EXPECT_NEAR(held->GetWorldMatrix().m[0][1], 0.0f, 1e-4f) << "upright again";
}

// Put down on the table while it pours, it stands upright there.
TEST_P(ScalesPour, StandsUprightWhenPutDownWhilePouring) {
  const PourCase& c = GetParam();
  cMgScales* scales = StartScales();
  ASSERT_NE(scales, nullptr);
  scales->GetGlass(c.held).SetLevel(c.held == cMgScales::kBig ? 5 : 3);
  cGameObject* held = scales->GetGlass(c.held).GetObject();
  ClickPart(scales, held->GetName().GetString().c_str());
  ClickPart(scales, scales->GetGlass(c.other).GetObject()->GetName().GetString().c_str());
  ClickPart(scales, "table");
  EXPECT_EQ(scales->GetHeld(), nullptr);
  EXPECT_NEAR(held->GetWorldMatrix().m[0][1], 0.0f, 1e-4f);
  EXPECT_EQ(WorldPosition(held), scales->GetGlass(c.held).GetHomePosition());
}

INSTANTIATE_TEST_SUITE_P(Glasses, ScalesPour,
                         ::testing::Values(PourCase{"BigIntoSmall", cMgScales::kBig, cMgScales::kSmall},
                                           PourCase{"SmallIntoBig", cMgScales::kSmall, cMgScales::kBig}),
                         [](const ::testing::TestParamInfo<PourCase>& info) { return std::string(info.param.label); });

// A click that nothing takes the glass for shakes it in the hand: beside the table, the
// small glass on the scales, the empty big one on the scales, into a full glass. It stays
// held and nothing else changes; once the shake is over it stands under the pointer.
struct RefusedCase {
  const char* label;
  std::int32_t glass, level, otherLevel;
  const char* target;  // a part, or none for the point below
  float x, y;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.label; }

class ScalesRefused : public Scales, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(ScalesRefused, ShakesTheGlassInTheHand) {
  const RefusedCase& c = GetParam();
  cMgScales* scales = StartScales();
  ASSERT_NE(scales, nullptr);
  const std::int32_t other = 1 - c.glass;
  scales->GetGlass(c.glass).SetLevel(c.level);
  scales->GetGlass(other).SetLevel(c.otherLevel);
  cGameObject* glass = scales->GetGlass(c.glass).GetObject();
  ClickPart(scales, glass->GetName().GetString().c_str());
  Settle(scales);
  if (c.target) {
    ClickPart(scales, c.target);
  } else {
    PointAt(c.x, c.y);
    Frame(0.02f);
    Click();
  }
  float furthest = 0.0f;
  for (int frame = 0; frame < 25; ++frame) {
    furthest = std::max(furthest, std::abs(WorldPosition(glass).x - scales->GetHandPosition().x));
    Frame(0.02f);
  }
  EXPECT_GT(furthest, 3.0f) << "the glass did not move";
  EXPECT_EQ(scales->GetHeld(), Glass(scales, c.glass));
  EXPECT_EQ(Level(scales, c.glass), c.level);
  EXPECT_EQ(Level(scales, other), c.otherLevel);
  EXPECT_TRUE(PanShown(scales, 0));
  EXPECT_NEAR(WorldPosition(glass).x, scales->GetHandPosition().x, 0.01f) << "still after the shake";
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, ScalesRefused,
    ::testing::Values(RefusedCase{"BesideTheTable", cMgScales::kBig, 2, 0, nullptr, 800, 170},
                      RefusedCase{"TheSmallGlassOnTheScales", cMgScales::kSmall, 3, 0, "scales_1\\calix", 0, 0},
                      RefusedCase{"TheEmptyBigGlassOnTheScales", cMgScales::kBig, 0, 0, "scales_1\\calix", 0, 0},
                      RefusedCase{"IntoAFullGlass", cMgScales::kSmall, 2, 5, "glass_big_anim", 0, 0}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.label); });

}  // namespace
