// Boards that move by themselves stand while their help covers them: flies, rings, a
// demonstrated sequence, a throw, a pattern's clock, pieces on their way. The help's own
// fade runs meanwhile, and once it is closed the board goes on from where it stood.
#include <functional>
#include <string>
#include <vector>

#include "SampleMinigameFixture.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/cMgCastle.h"
#include "minigames/cMgCoffin.h"
#include "minigames/cMgDice.h"
#include "minigames/cMgHandle.h"
#include "minigames/cMgJellyfish.h"
#include "minigames/cMgLock.h"
#include "minigames/cMgSpider.h"

namespace {

using Snapshot = std::vector<float>;

void AddPosition(Snapshot& out, cGameObject* object) {
  const cMatrix& world = object->GetWorldMatrix();
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 3; ++column) out.push_back(world.m[row][column]);
}

Snapshot Flies(cMinigame* minigame) {
  auto* spider = dynamic_cast<cMgSpider*>(minigame);
  Snapshot out{static_cast<float>(spider->GetCaughtOrder().size()), static_cast<float>(spider->GetAirborneCount())};
  for (cGameObject* fly : spider->GetFlies()) AddPosition(out, fly);
  return out;
}

Snapshot Demonstration(cMinigame* minigame) {
  auto* lock = dynamic_cast<cMgLock*>(minigame);
  return {static_cast<float>(lock->GetPosition()), lock->IsDemonstrating() ? 1.0f : 0.0f,
          static_cast<float>(lock->GetSequence().size())};
}

Snapshot Rings(cMinigame* minigame) { return dynamic_cast<cMgHandle*>(minigame)->GetPhases(); }

Snapshot Throw(cMinigame* minigame) {
  auto* dice = dynamic_cast<cMgDice*>(minigame);
  Snapshot out{dice->IsPlayersTurn() ? 1.0f : 0.0f};
  for (std::int32_t face : dice->GetTableFaces()) out.push_back(static_cast<float>(face));
  for (cGameObject* die : dice->GetTableDice()) AddPosition(out, die);
  return out;
}

Snapshot PatternShown(cMinigame* minigame) { return {minigame->FindChild("schema_blind")->IsVisible() ? 0.0f : 1.0f}; }

Snapshot Tiles(cMinigame* minigame) {
  Snapshot out;
  for (cGameObject* tile : dynamic_cast<cMgCastle*>(minigame)->GetTiles()) AddPosition(out, tile);
  return out;
}

Snapshot Jellies(cMinigame* minigame) {
  Snapshot out;
  for (const char* piece : {"red", "yellow", "purple", "green", "blue"}) AddPosition(out, minigame->FindChild(piece));
  return out;
}

Snapshot CoffinPieces(cMinigame* minigame) {
  Snapshot out;
  for (cGameObject* piece : dynamic_cast<cMgCoffin*>(minigame)->GetPieces()) AddPosition(out, piece);
  return out;
}

struct HelpCase {
  const char* label;
  const char* minigame;
  // The board's self-moving state.
  std::function<Snapshot(cMinigame*)> look;
  // The clicks that set a piece moving before the help opens, if any.
  std::vector<std::function<cGameObject*(cMinigame*)>> before;
};

void PrintTo(const HelpCase& c, std::ostream* out) { *out << c.label; }

class BoardUnderHelp : public SampleMinigame, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(BoardUnderHelp, StandsWhileTheHelpIsOpenAndGoesOnOnceItCloses) {
  const HelpCase& c = GetParam();
  cMinigame* minigame = StartWorking(c.minigame);
  ASSERT_NE(minigame, nullptr);
  // The panel shown with the board may still take the clicks as it appears.
  if (!c.before.empty()) Frames(0.6f);
  for (const auto& target : c.before) ClickOn(target(minigame));
  ClickOn(minigame->FindChild("b_info"));
  ASSERT_TRUE(minigame->IsHelpShown());
  const Snapshot opened = c.look(minigame);
  Frames(6.0f);
  EXPECT_EQ(c.look(minigame), opened) << "the board ran on behind the help";
  cGameObject* help = minigame->FindChild("help");
  ASSERT_NE(help, nullptr);
  EXPECT_GT(help->GetEffectiveColor().a, 0.99f) << "the help's own fade stood too";

  // Closed by a click where the board has nothing to take it.
  PointAt(60, 660);
  Click();
  ASSERT_FALSE(minigame->IsHelpShown());
  Frames(5.0f);
  EXPECT_NE(c.look(minigame), opened) << "the board stayed still after the help closed";
  EXPECT_LT(help->GetEffectiveColor().a, 0.01f) << "the help did not fade out";
}

// Opened by a press on the "?" while the board still fades in, the help holds it just the
// same: the window comes to work behind it, and the board's first move waits for the
// close (and then its whole start delay, where it has one), so the player sees it.
struct FadeInCase {
  const char* label;
  const char* minigame;
  std::function<Snapshot(cMinigame*)> look;
  // 0: the board moves from its first frame.
  float startDelay;
};

void PrintTo(const FadeInCase& c, std::ostream* out) { *out << c.label; }

class HelpDuringTheFadeIn : public SampleMinigame, public ::testing::WithParamInterface<FadeInCase> {};

TEST_P(HelpDuringTheFadeIn, OpensAtAPressOnTheFadedButtonAndHoldsTheBoard) {
  const FadeInCase& c = GetParam();
  cMinigame* minigame = Start(c.minigame);
  ASSERT_NE(minigame, nullptr) << LogText();
  // The board drawn at more than half its brightness, still fading in.
  Frames(0.35f);
  ASSERT_GT(minigame->GetFadeColor().a, 0.5f);
  ClickOn(minigame->FindChild("b_info"));
  ASSERT_EQ(minigame->GetState(), cPopupWindow::kAppearing) << "the click came after the fade-in";
  ASSERT_TRUE(minigame->IsHelpShown()) << "the faded help button took no press";
  const Snapshot first = c.look(minigame);
  Frames(4.0f);
  EXPECT_EQ(minigame->GetState(), cPopupWindow::kWorking) << "the fade-in stood";
  EXPECT_EQ(c.look(minigame), first) << "the board moved behind the help";
  cGameObject* help = minigame->FindChild("help");
  ASSERT_NE(help, nullptr);
  EXPECT_GT(help->GetEffectiveColor().a, 0.99f) << "the help did not fade in";

  PointAt(60, 660);
  Click();
  ASSERT_FALSE(minigame->IsHelpShown());
  if (c.startDelay > 0.0f) {
    Frames(c.startDelay - 0.2f);
    EXPECT_EQ(c.look(minigame), first) << "the first move came before its delay was over";
  }
  Frames(3.0f);
  EXPECT_NE(c.look(minigame), first) << "nothing came after the help closed";
}

INSTANTIATE_TEST_SUITE_P(
    FirstMoves, HelpDuringTheFadeIn,
    ::testing::Values(FadeInCase{"TheSpidersFlies", "mgame_l23_spider", &Flies, 0.0f},
                      FadeInCase{"TheLevelledSpidersFlies", "mgame_l23_spider_wq", &Flies, 0.0f},
                      FadeInCase{"TheHandlesRings", "mgame_l36_handle", &Rings, 0.0f},
                      FadeInCase{"TheLocksFirstLight", "mgame_l02_lock", &Demonstration, cMgLock::kStartDelay},
                      FadeInCase{"TheLevelledLocksFirstLight", "mgame_l02_lock_wq", &Demonstration,
                                 cMgLock::kStartDelay},
                      FadeInCase{"TheDicesFirstThrow", "mgame_l05_dice", &Throw, cMgDice::kStartDelay},
                      FadeInCase{"TheLevelledDicesFirstThrow", "mgame_l05_dice_wq", &Throw, cMgDice::kStartDelay}),
    [](const ::testing::TestParamInfo<FadeInCase>& info) { return std::string(info.param.label); });

// A press begun before the board was drawn, or while its fade still drew it too dark to
// be told from black, was aimed at what the screen showed before: let go over the "?"
// once the board shows well, it opens nothing, and the "?" takes the next press. Begun
// in the minigame's first frame (no fade step yet), at the first step (drawn at no
// brightness), or at the first steps that draw it at all, at the frame rates of a busy
// machine and of fast screens.
struct UnseenPressCase {
  const char* label;
  int stepsBefore;
  float dt;
};

void PrintTo(const UnseenPressCase& c, std::ostream* out) { *out << c.label; }

class HelpButtonBeforeTheBoardShows : public SampleMinigame, public ::testing::WithParamInterface<UnseenPressCase> {};

TEST_P(HelpButtonBeforeTheBoardShows, APressBegunUnseenOpensNothing) {
  const UnseenPressCase& c = GetParam();
  cMinigame* minigame = Start("mgame_l23_spider");
  ASSERT_NE(minigame, nullptr) << LogText();
  // What lies behind is at work, as a location is, and lets the input through.
  auto* behind = dynamic_cast<cPopupWindow*>(RootChild("form"));
  ASSERT_NE(behind, nullptr);
  behind->SetState(cPopupWindow::kWorking);
  for (int i = 0; i < c.stepsBefore; ++i) Frame(c.dt);
  ASSERT_LT(minigame->GetFadeColor().a, 0.15f) << "the board already shows";
  // Not yet updated, the board stands where the scene's next pass puts it: the press is
  // over the "?", as the player's is.
  minigame->UpdateHierarchy(true, true);
  PointAt(minigame->FindChild("b_info"));
  Press(c.dt);
  for (int i = 0; i < 200 && minigame->GetFadeColor().a < 0.6f; ++i) Frame(c.dt);
  Release(c.dt);
  ASSERT_EQ(minigame->GetState(), cPopupWindow::kAppearing);
  EXPECT_FALSE(minigame->IsHelpShown()) << "a press begun before the board showed opened the help";
  ClickOn(minigame->FindChild("b_info"), c.dt);
  EXPECT_TRUE(minigame->IsHelpShown());
}

INSTANTIATE_TEST_SUITE_P(Presses, HelpButtonBeforeTheBoardShows,
                         ::testing::Values(UnseenPressCase{"BeforeTheFirstFadeStep", 0, 0.05f},
                                           UnseenPressCase{"AtTheFirstFadeStep", 1, 0.05f},
                                           UnseenPressCase{"AtTheSecondFadeStep", 2, 0.05f},
                                           UnseenPressCase{"AtTheThirdFadeStepOfASixtiethOfASecond", 3, 1.0f / 60},
                                           UnseenPressCase{"AtTheFifthFadeStepOfFastFrames", 5, 1.0f / 144}),
                         [](const ::testing::TestParamInfo<UnseenPressCase>& info) { return std::string(info.param.label); });

// Shown again (a new board laid over the one drawn), a minigame fades in from nothing: a
// press begun as it comes was aimed at the old board and opens nothing.
class HelpButtonAsABoardIsShownAgain : public SampleMinigame {};

TEST_F(HelpButtonAsABoardIsShownAgain, APressBegunAtTheNewShowOpensNothing) {
  cMinigame* minigame = StartWorking("mgame_l23_spider");
  ASSERT_NE(minigame, nullptr) << LogText();
  ASSERT_EQ(minigame->GetState(), cPopupWindow::kWorking);
  ASSERT_GT(minigame->GetFadeColor().a, 0.5f);
  minigame->Show();
  PointAt(minigame->FindChild("b_info"));
  Press(0.05f);
  for (int i = 0; i < 40 && minigame->GetFadeColor().a < 0.6f; ++i) Frame(0.05f);
  Release(0.05f);
  EXPECT_FALSE(minigame->IsHelpShown()) << "a press begun as the board was shown again opened the help";
}

// Every board fades in from nothing before it takes a press, whatever it poses in Show:
// none is at work when Show returns, and a press begun in its first frame over its "?",
// held until the board is at work, opens nothing.
class EveryBoardBeforeItShows : public SampleMinigame, public ::testing::WithParamInterface<std::string> {};

TEST_P(EveryBoardBeforeItShows, TakesNoPressBegunUnseen) {
  cMinigame* minigame = Start(GetParam());
  ASSERT_NE(minigame, nullptr) << LogText();
  EXPECT_EQ(minigame->GetState(), cPopupWindow::kAppearing) << "at work before a frame drew it";
  auto* behind = dynamic_cast<cPopupWindow*>(RootChild("form"));
  ASSERT_NE(behind, nullptr);
  behind->SetState(cPopupWindow::kWorking);
  cGameObject* info = minigame->FindDescendantByMarker("b_info");
  ASSERT_NE(info, nullptr);
  minigame->UpdateHierarchy(true, true);
  PointAt(info);
  Press(0.05f);
  for (int i = 0; i < 40 && minigame->GetState() != cPopupWindow::kWorking; ++i) Frame(0.05f);
  Release(0.05f);
  ASSERT_EQ(minigame->GetState(), cPopupWindow::kWorking);
  EXPECT_FALSE(minigame->IsHelpShown()) << "a press begun before the board showed opened the help";
}

std::vector<std::string> RegisteredBoards() {
  std::vector<std::string> names;
  for (const cMinigameRow& row : MinigameRows())
    if (row.factory) names.push_back(row.getId().GetString());
  return names;
}

INSTANTIATE_TEST_SUITE_P(Registered, EveryBoardBeforeItShows, ::testing::ValuesIn(RegisteredBoards()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

cGameObject* Child(cMinigame* minigame, const char* name) { return minigame->FindChild(name); }

// Two neighbouring tiles: the swap glides them through each other's place.
cGameObject* FirstTile(cMinigame* minigame) { return dynamic_cast<cMgCastle*>(minigame)->GetTiles()[0]; }
cGameObject* SecondTile(cMinigame* minigame) { return dynamic_cast<cMgCastle*>(minigame)->GetTiles()[1]; }

INSTANTIATE_TEST_SUITE_P(
    SelfMoving, BoardUnderHelp,
    ::testing::Values(
        HelpCase{"TheSpidersFliesFlyAndAreCaught", "mgame_l23_spider", &Flies, {}},
        HelpCase{"TheLevelledSpidersFliesFlyAndAreCaught", "mgame_l23_spider_wq", &Flies, {}},
        HelpCase{"TheLockDemonstratesItsSequence", "mgame_l02_lock", &Demonstration, {}},
        HelpCase{"TheLevelledLockDemonstratesItsSequence", "mgame_l02_lock_wq", &Demonstration, {}},
        HelpCase{"TheHandlesRingsTurn", "mgame_l36_handle", &Rings, {}},
        HelpCase{"TheDiceAreThrown", "mgame_l05_dice", &Throw, {}},
        HelpCase{"TheLevelledDiceAreThrown", "mgame_l05_dice_wq", &Throw, {}},
        HelpCase{"TheLevelledSkullsPatternIsCoveredInTime", "mgame_l07_skulls_wq", &PatternShown, {}},
        HelpCase{"TwoCastleTilesGlide", "mgame_l16_castle", &Tiles, {&FirstTile, &SecondTile}},
        HelpCase{"AJellyfishSlides", "mgame_l34_meduza", &Jellies,
                 {[](cMinigame* minigame) { return Child(minigame, "place_2"); }}},
        HelpCase{"ACoffinPieceTurns", "mgame_l10_coffin", &CoffinPieces,
                 {[](cMinigame* minigame) { return dynamic_cast<cMgCoffin*>(minigame)->GetPieces()[0]; }}}),
    [](const ::testing::TestParamInfo<HelpCase>& info) { return std::string(info.param.label); });

}  // namespace
