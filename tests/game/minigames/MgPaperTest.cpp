// The paper figures: won in the program by taking, again and again, a figure that no
// nearer figure still on the pile overlaps (a small model of the rules decides); and in a
// game fixture the pile's order, the shake and its sound, the win in the click's frame,
// clicks after the win and which boxes cover which.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../MinigameSolutions.h"
#include "SampleMinigameFixture.h"
#include "minigames/cMgPaper.h"

namespace {

cMgPaper* Running() { return dynamic_cast<cMgPaper*>(cMinigame::GetRunning()); }

// The rules as the player reads the figures: a figure can go when no figure left that
// lies nearer meets one of its boxes, edges included.
struct PaperModel {
  struct Figure {
    cGameObject* object;
    float z;
    std::vector<cBox> boxes;
  };
  std::vector<Figure> left;

  explicit PaperModel(cGameObject* minigame) {
    std::vector<cGameObject*> figures, boxes;
    minigame->FindNumberedChildren(figures, "fig_", 1);
    for (cGameObject* figure : figures) {
      Figure f{figure, WorldPosition(figure).z, {}};
      boxes.clear();
      figure->FindNumberedChildren(boxes, "box_", 1);
      for (cGameObject* box : boxes) f.boxes.push_back(box->GetWorldBounds());
      left.push_back(f);
    }
  }
  static bool Meet(const cBox& a, const cBox& b) {
    return b.max.x >= a.min.x && b.min.x <= a.max.x && b.max.y >= a.min.y && b.min.y <= a.max.y;
  }
  bool Free(const Figure& f) const {
    for (const Figure& g : left) {
      if (!(g.z < f.z)) continue;
      for (const cBox& a : f.boxes)
        for (const cBox& b : g.boxes)
          if (Meet(a, b)) return false;
    }
    return true;
  }
  // A figure free to go, taken off the model's pile; none when none is.
  cGameObject* Take() {
    for (auto f = left.begin(); f != left.end(); ++f) {
      if (!Free(*f)) continue;
      cGameObject* object = f->object;
      left.erase(f);
      return object;
    }
    return nullptr;
  }
};

void SolvePaper(GameSession& session, const std::string&) {
  auto model = std::make_shared<std::unique_ptr<PaperModel>>();
  DriveMinigame(session, "every figure taken", [model](cClickQueue& clicks) {
    cMgPaper* paper = Running();
    if (!paper) return false;
    if (!*model) *model = std::make_unique<PaperModel>(paper);
    if ((*model)->left.empty()) return true;
    cGameObject* next = (*model)->Take();
    if (!next) return true;  // stuck: the win never comes and the row fails
    clicks.push_back(next);
    return false;
  }, 200);
}

const bool kRow = AddMinigameSolution({"mgame_l28_zaval", &SolvePaper, 200});

std::vector<std::string> PileNames(cMgPaper* paper) {
  std::vector<std::string> names;
  for (cGameObject* figure : paper->GetPile()) names.push_back(figure->GetName().GetString());
  return names;
}

bool Plays(cGameObject* object, const char* clip) { return object->GetAnimationController().IsPlaying(cNameId(clip)); }

class Paper : public SampleMinigame {
 protected:
  cMgPaper* StartPaper() { return dynamic_cast<cMgPaper*>(StartWorking("mgame_l28_zaval", {"paper"})); }
};

TEST_F(Paper, TheTopFigureGoesFirstACoveredOneShakesAndTheLastWinsInItsClick) {
  cMgPaper* paper = StartPaper();
  ASSERT_NE(paper, nullptr);
  EXPECT_EQ(PileNames(paper), (std::vector<std::string>{"fig_3", "fig_1", "fig_4", "fig_2"})) << "nearest first";
  // Where fig_3 lies over fig_1 the upper one is taken; the pile's own move makes no sound.
  PointAt(400, 480);
  Click();
  EXPECT_TRUE(Plays(paper->FindChild("fig_3"), "out"));
  EXPECT_FALSE(Plays(paper->FindChild("fig_1"), "out"));
  EXPECT_FALSE(Playing("paper"));
  EXPECT_EQ(PileNames(paper), (std::vector<std::string>{"fig_1", "fig_4", "fig_2"}));
  // fig_1 still lies over fig_4.
  ClickOn(paper->FindChild("fig_4"));
  EXPECT_TRUE(Plays(paper->FindChild("fig_4"), "shake"));
  EXPECT_TRUE(Playing("paper"));
  EXPECT_EQ(paper->GetPile().size(), 3u);
  ClickOn(paper->FindChild("fig_1"));
  ClickOn(paper->FindChild("fig_4"));
  EXPECT_FALSE(paper->IsWon());
  PointAt(paper->FindChild("fig_2"));
  Press();
  EXPECT_TRUE(paper->IsWon()) << "in the frame of the click";
  EXPECT_TRUE(Plays(paper->FindChild("fig_2"), "out"));
  Release();
}

TEST_F(Paper, ClicksAfterTheWinTakeNothing) {
  cMgPaper* paper = StartPaper();
  ASSERT_NE(paper, nullptr);
  paper->Win();
  ClickOn(paper->FindChild("fig_3"));
  EXPECT_EQ(paper->GetPile().size(), 4u);
  EXPECT_FALSE(Plays(paper->FindChild("fig_3"), "out"));
}

// Two figures of one box each (or none), 200 x 100: the lower "a" and the upper "b".
struct CoverCase {
  const char* label;
  float bx, bz;
  bool aHasBox;
  bool bCoversA, aCoversB;
};

void PrintTo(const CoverCase& c, std::ostream* out) { *out << c.label; }

class PaperCover : public Paper, public ::testing::WithParamInterface<CoverCase> {};

std::string Figure(const char* name, float x, float z, bool box) {
  const std::string at = std::to_string(x) + " 400 " + std::to_string(z);
  return std::string("<object name=\"") + name + "\" collision=\"demo.square\" local=\"200 0 0 0 100 0 0 0 1 " + at + "\">" +
         (box ? "<object name=\"box_1\" collision=\"demo.square\"/>" : "") + "</object>";
}

TEST_P(PaperCover, FollowsTheBoxesAndTheDepth) {
  const CoverCase& c = GetParam();
  cMinigame* paper = StartWorking("mgame_l28_zaval", {}, Figure("fig_1", 300, -10, c.aHasBox) + Figure("fig_2", c.bx, c.bz, true));
  ASSERT_NE(paper, nullptr);
  cGameObject* a = paper->FindChild("fig_1");
  cGameObject* b = paper->FindChild("fig_2");
  EXPECT_EQ(cMgPaper::Covers(a, b), c.bCoversA);
  EXPECT_EQ(cMgPaper::Covers(b, a), c.aCoversB);
  EXPECT_FALSE(cMgPaper::Covers(a, a));
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, PaperCover,
    ::testing::Values(CoverCase{"EdgesTouching", 500, -20, true, true, false},
                      CoverCase{"ApartByOne", 501, -20, true, false, false},
                      CoverCase{"Overlapping", 400, -20, true, true, false},
                      CoverCase{"AtOneDepth", 400, -10, true, false, false},
                      CoverCase{"LowerWithoutBoxes", 400, -20, false, false, false}),
    [](const ::testing::TestParamInfo<CoverCase>& info) { return std::string(info.param.label); });

}  // namespace
