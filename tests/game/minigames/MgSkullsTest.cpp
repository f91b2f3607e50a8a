// The skulls and their levelled variant: won in the program by clicking every cell that
// differs from the pattern; the variant through two grids, then the cheat key; and in a
// game fixture the covers and edges, the levelled pattern's clock while the help is open,
// and what each help claims against what its game does.
#include <string>

#include "../MinigameSolutions.h"
#include "SampleMinigameFixture.h"
#include "game_scene/source/cProfileManager.h"
#include "game_scene/source/object/cTextVisual.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/cMgSkulls.h"
#include "minigames/cMgSkullsWq.h"

namespace {

cMgSkulls* Skulls() { return dynamic_cast<cMgSkulls*>(cMinigame::GetRunning()); }

// The first playing cell that differs from the pattern; the first cell when none does
// (a start equal to the pattern: one click breaks it, the next one wins).
cGameObject* CellToClick(cMgSkulls* skulls) {
  const cMgSkulls::Grid& target = skulls->GetTargetGrid();
  const cMgSkulls::Grid& current = skulls->GetCurrentGrid();
  for (std::size_t r = 0; r < target.size(); ++r)
    for (std::size_t c = 0; c < target[r].size(); ++c)
      if ((target[r][c] == cMgSkulls::kRed) != (current[r][c] == cMgSkulls::kRed)) return skulls->GetCells()[r][c];
  return skulls->GetCells()[0][0];
}

// Clicks cells until the grid is solved that many times (the plain game: once, the win).
void SolveGrids(GameSession& session, int grids) {
  DriveMinigame(session, "the grids solved", [grids](cClickQueue& clicks) {
    cMgSkulls* skulls = Skulls();
    if (!skulls) return false;
    auto* levelled = dynamic_cast<cMgSkullsWq*>(skulls);
    const int level = levelled ? levelled->GetLevel() : (skulls->IsWon() ? 1 : 0);
    if (level >= grids) return true;
    if (skulls->IsWon() || skulls->GetStartDelay() > 0.0f) return false;
    clicks.push_back(CellToClick(skulls));
    return false;
  }, 600);
}

void SolveSkulls(GameSession& session, const std::string&) { SolveGrids(session, 1); }

// Two grids (the texts follow), then the cheat key: the variant has no end of its own.
void SolveSkullsLevels(GameSession& session, const std::string&) {
  SolveGrids(session, 2);
  session.WaitUntil("level and best at 2", []() {
    return MinigameText("cur_lvl") == u"2" && MinigameText("max_lvl") == u"2" && cGameProfile::Current()->mSkullsBonusLevel == 2;
  }, 30);
  session.Do([]() { cProfileManager::Instance()->SetCheatMode(true); });
  session.Key(0x3D);
}

const bool kRows = AddMinigameSolution({"mgame_l07_skulls", &SolveSkulls, 600}) &&
                   AddMinigameSolution({"mg_bonus_2", &SolveSkulls, 600}) &&
                   AddMinigameSolution({"mgame_l07_skulls_wq", &SolveSkullsLevels, 900});

// --- The covers, on the sample layout ---

struct CoverCase {
  const char* label;
  float x, y;
  // The start delay over: the covers follow the pointer only then.
  bool started;
  bool patternCovered, gridCovered;
};

void PrintTo(const CoverCase& c, std::ostream* out) { *out << c.label; }

class SkullsCovers : public SampleMinigame, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(SkullsCovers, FollowThePointer) {
  const CoverCase& c = GetParam();
  cMinigame* skulls = StartWorking("mgame_l07_skulls");
  ASSERT_NE(skulls, nullptr);
  if (c.started) Frames(1.1f);
  PointAt(c.x, c.y);
  Frame(0.05f);
  EXPECT_EQ(skulls->FindChild("schema_blind")->IsVisible(), c.patternCovered);
  EXPECT_EQ(skulls->FindChild("blind")->IsVisible(), c.gridCovered);
}

// The sample's pattern area stands at (280, 420), its playing grid at (744, 420).
INSTANTIATE_TEST_SUITE_P(
    Samples, SkullsCovers,
    ::testing::Values(CoverCase{"OverThePatternItShowsAndTheGridIsCovered", 280, 420, true, false, true},
                      CoverCase{"OverTheGridItShowsAndThePatternIsCovered", 744, 420, true, true, false},
                      CoverCase{"ElsewhereBothAreCovered", 512, 700, true, true, true},
                      CoverCase{"BeforeTheStartTheyStayAsShown", 744, 420, false, false, true}),
    [](const ::testing::TestParamInfo<CoverCase>& info) { return std::string(info.param.label); });

// --- The levelled variant's pattern clock and what each help says ---

class SkullsHelp : public SampleMinigame {
 protected:
  bool PatternShown(cMinigame* skulls) { return !skulls->FindChild("schema_blind")->IsVisible(); }
  std::u16string HelpText(cMinigame* skulls) {
    auto* text = dynamic_cast<cTextVisual*>(skulls->FindByPath("help\\text")->GetVisual());
    return text ? text->GetText() : u"";
  }
};

// The help covers the board while it is open: the seconds to learn the pattern wait.
TEST_F(SkullsHelp, TheLevelledPatternWaitsWhileTheHelpIsOpen) {
  cMinigame* skulls = StartWorking("mgame_l07_skulls_wq");
  ASSERT_NE(skulls, nullptr);
  ClickOn(skulls->FindChild("b_info"));
  ASSERT_TRUE(skulls->IsHelpShown());
  Frames(cMgSkullsWq::kMemoriseTime + 2.0f);
  EXPECT_TRUE(PatternShown(skulls)) << "covered behind the open help";
  PointAt(60, 660);
  Click();
  ASSERT_FALSE(skulls->IsHelpShown());
  Frames(2.5f);
  EXPECT_TRUE(PatternShown(skulls)) << "the seconds left before the help opened";
  Frames(2.5f);
  EXPECT_FALSE(PatternShown(skulls)) << "covered once they have run";
}

// Each help claims only what its game does: pointing at the pattern uncovers it, a
// wrong move ends the game. The game's answer is measured, the help's read.
class SkullsHelpClaims : public SkullsHelp, public ::testing::WithParamInterface<const char*> {};

TEST_P(SkullsHelpClaims, MatchWhatTheGameDoes) {
  cMinigame* minigame = StartWorking(GetParam());
  ASSERT_NE(minigame, nullptr);
  auto* skulls = dynamic_cast<cMgSkulls*>(minigame);
  ASSERT_NE(skulls, nullptr);
  const std::u16string help = HelpText(skulls);
  ASSERT_FALSE(help.empty());
  // Long after any pattern's first seconds, the pointer on the pattern.
  Frames(cMgSkullsWq::kMemoriseTime + 1.0f);
  PointAt(skulls->FindChild("top"));
  Frame(0.05f);
  const bool pointingShows = PatternShown(skulls);
  // A wrong move: a cell that already matches the pattern turned away from it.
  cGameObject* wrong = nullptr;
  for (std::size_t r = 0; !wrong && r < skulls->GetTargetGrid().size(); ++r)
    for (std::size_t c = 0; !wrong && c < skulls->GetTargetGrid()[r].size(); ++c)
      if (skulls->GetTargetGrid()[r][c] == skulls->GetCurrentGrid()[r][c]) wrong = skulls->GetCells()[r][c];
  if (wrong) {
    ClickOn(wrong);
    Frames(1.0f);
  }
  const bool wrongMoveEnds = cMinigame::GetRunning() != skulls || skulls->GetState() != cPopupWindow::kWorking;
  auto says = [&help](const char16_t* words) { return help.find(words) != std::u16string::npos; };
  EXPECT_EQ(says(u"oint at"), pointingShows) << WideToUtf8String(help);
  EXPECT_EQ(says(u"ends the game") || says(u"game over"), wrongMoveEnds) << WideToUtf8String(help);
  // The levelled pattern shows only at a level's start: the help must say when.
  if (!pointingShows) {
    EXPECT_TRUE(says(u"start of each level")) << WideToUtf8String(help);
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, SkullsHelpClaims,
                         ::testing::Values("mgame_l07_skulls", "mg_bonus_2", "mgame_l07_skulls_wq"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The two grids are named alike: a label in another font or colour reads as the one
// chosen, and neither is.
const char* const kSkullsLayouts[] = {"mgame_l07_skulls", "mg_bonus_2", "mgame_l07_skulls_wq"};

class SkullsLabels : public SampleMinigame, public ::testing::WithParamInterface<const char*> {};

TEST_P(SkullsLabels, NameBothGridsInOneStyle) {
  cMinigame* skulls = StartWorking(GetParam());
  ASSERT_NE(skulls, nullptr);
  auto* pattern = dynamic_cast<cTextVisual*>(skulls->FindChild("pattern_label")->GetVisual());
  auto* grid = dynamic_cast<cTextVisual*>(skulls->FindChild("grid_label")->GetVisual());
  ASSERT_NE(pattern, nullptr);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(pattern->GetLayout().GetFont(), grid->GetLayout().GetFont());
  const cColor& a = pattern->GetTextColor();
  const cColor& b = grid->GetTextColor();
  EXPECT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SkullsLabels,
                         ::testing::ValuesIn(kSkullsLayouts),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
