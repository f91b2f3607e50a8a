// The rope over the pegs: won in the program by the figure's stroke in one go, clicked
// without a pause; in a game fixture, which never draws, the rope's judgement of each
// path, the win by clicks alone, quick presses, taking back, clearing, and a path cut at
// what the band can draw.
#include <string>
#include <vector>

#include "../MinigameSolutions.h"
#include "SampleMinigameFixture.h"
#include "minigames/cMgRopes.h"

namespace {

// The whole figure in one stroke: from one of the two pegs of an odd number of lines to
// the other, every line once.
const std::vector<int> kStroke = {8, 17, 4, 1, 2, 3, 4, 2, 16, 12, 8, 6, 17, 7, 5, 6, 9, 10, 11, 13, 16, 15, 14, 13, 12};

void SolveRopes(GameSession& session, const std::string& name) {
  // As fast as the session clicks: presses that come as double clicks still lay their pegs.
  for (int peg : kStroke) session.ClickObject(name + "\\pipka_" + std::to_string(peg));
}

const bool kRow = AddMinigameSolution({"mgame_l36_ropes", &SolveRopes, 400});

class Ropes : public SampleMinigame {
 protected:
  cMgRopes* Start() { return dynamic_cast<cMgRopes*>(StartWorking("mgame_l36_ropes", {"cloth_2"})); }
  cGameObject* Peg(cMgRopes* ropes, int number) { return ropes->FindChild("pipka_" + std::to_string(number)); }
  std::vector<std::string> PathNames(cMgRopes* ropes) {
    std::vector<std::string> names;
    for (cGameObject* peg : ropes->GetRope()->GetPath()) names.push_back(peg->GetName().GetString());
    return names;
  }
  // Far enough apart not to be a double click.
  void ClickPeg(cMgRopes* ropes, int number) { ClickOn(Peg(ropes, number), 0.15f); }
};

struct PathCase {
  const char* label;
  std::vector<int> clicks;
  std::size_t pathLength;
  std::size_t wrong;
  bool complete;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.label; }

std::vector<int> StrokeThen(std::size_t length, std::vector<int> more) {
  std::vector<int> clicks(kStroke.begin(), kStroke.begin() + static_cast<std::ptrdiff_t>(length));
  clicks.insert(clicks.end(), more.begin(), more.end());
  return clicks;
}

class RopePath : public Ropes, public ::testing::WithParamInterface<PathCase> {};

TEST_P(RopePath, IsJudgedAsItIsLaid) {
  cMgRopes* ropes = Start();
  ASSERT_NE(ropes, nullptr);
  for (int peg : GetParam().clicks) ropes->GetRope()->Click(Peg(ropes, peg));
  const cMgRope* rope = ropes->GetRope();
  EXPECT_EQ(rope->GetPath().size(), GetParam().pathLength);
  EXPECT_EQ(rope->GetWrongCount(), GetParam().wrong);
  EXPECT_EQ(rope->IsComplete(), GetParam().complete);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RopePath,
    ::testing::Values(PathCase{"TheWholeFigure", kStroke, 25, 0, true},
                      PathCase{"OnePegShort", StrokeThen(24, {}), 24, 0, false},
                      // ... 14, 13, then back to 14 along the same line.
                      PathCase{"ALineRunTwice", StrokeThen(24, {14}), 25, 1, false},
                      PathCase{"ToAPegNotJoined", StrokeThen(24, {1}), 25, 1, false},
                      PathCase{"StraightBack", {8, 17, 8}, 3, 1, false},
                      // The last peg clicked again is taken back, with its wrong stretch.
                      PathCase{"TheLastPegAgain", {8, 17, 1, 1}, 2, 0, false},
                      // A peg already in the path elsewhere is laid again.
                      PathCase{"APegOfThePathAgain", {8, 17, 4, 17}, 4, 1, false}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.label); });

TEST_F(Ropes, IsWonByClicksWithoutAFrameDrawn) {
  cMgRopes* ropes = Start();
  ASSERT_NE(ropes, nullptr);
  for (int peg : kStroke) ClickPeg(ropes, peg);
  ASSERT_EQ(ropes->GetRope()->GetPath().size(), 25u) << "no click taken as a double click";
  Frame();
  EXPECT_TRUE(ropes->IsWon());
}

// Presses that come quickly after the one before are double clicks; each of them lays its
// peg, so none may clear the rope, not even the one that finishes the figure.
struct QuickCase {
  const char* label;
  // The presses (counted from 0) that follow the one before within 0.2 s.
  std::size_t firstQuick;
  std::size_t lastQuick;
};

void PrintTo(const QuickCase& c, std::ostream* out) { *out << c.label; }

class QuickPresses : public Ropes, public ::testing::WithParamInterface<QuickCase> {};

TEST_P(QuickPresses, LayTheirPegsAndFinishTheFigure) {
  cMgRopes* ropes = Start();
  ASSERT_NE(ropes, nullptr);
  for (std::size_t i = 0; i < kStroke.size(); ++i) {
    const bool quick = i >= GetParam().firstQuick && i <= GetParam().lastQuick;
    // 0.3 s from press to press, or 0.2 s for a quick one.
    PointAt(Peg(ropes, kStroke[i]));
    Press(quick ? 0.05f : 0.15f);
    Release(0.15f);
    ASSERT_EQ(ropes->GetRope()->GetPath().size(), i + 1) << "press " << i;
  }
  Frame();
  EXPECT_TRUE(ropes->IsWon());
}

INSTANTIATE_TEST_SUITE_P(Presses, QuickPresses,
                         ::testing::Values(QuickCase{"TheFinishingOne", 24, 24}, QuickCase{"OneMidway", 12, 12},
                                           QuickCase{"EveryOne", 1, 24}),
                         [](const ::testing::TestParamInfo<QuickCase>& info) { return std::string(info.param.label); });

TEST_F(Ropes, ARightClickTakesBackTheLastPegAndResetOrADoubleClickClearsTheRope) {
  cMgRopes* ropes = Start();
  ASSERT_NE(ropes, nullptr);
  ClickPeg(ropes, 8);
  EXPECT_TRUE(Playing("cloth_2"));
  for (int peg : {17, 4}) ClickPeg(ropes, peg);
  platform::InjectMouseButton(1, true);
  Frame();
  platform::InjectMouseButton(1, false);
  Frame();
  EXPECT_EQ(PathNames(ropes), (std::vector<std::string>{"pipka_8", "pipka_17"}));

  ClickOn(ropes->FindChild("reset"), 0.15f);
  EXPECT_TRUE(ropes->GetRope()->GetPath().empty());

  ClickPeg(ropes, 8);
  ClickPeg(ropes, 17);
  Frame(0.3f);
  // Two quick presses on a peg: laid, taken back, then the double click clears the rest.
  PointAt(Peg(ropes, 4));
  Press(0.05f);
  Release(0.05f);
  EXPECT_EQ(ropes->GetRope()->GetPath().size(), 3u);
  Press(0.05f);
  EXPECT_TRUE(ropes->GetRope()->GetPath().empty());
  Release();
}

TEST_F(Ropes, TheRopeFollowsThePointerEveryFrame) {
  cMgRopes* ropes = Start();
  ASSERT_NE(ropes, nullptr);
  PointAt(600, 500);
  Frame();
  EXPECT_EQ(ropes->GetRope()->GetPointer(), cVector3(600, 500, -1000));
  PointAt(610, 480);
  Frame();
  EXPECT_EQ(ropes->GetRope()->GetPointer(), cVector3(610, 480, -1000));
}

TEST_F(Ropes, APathLongerThanTheBandCanDrawIsCut) {
  cMgRopes* ropes = Start();
  ASSERT_NE(ropes, nullptr);
  cMgRope* rope = ropes->GetRope();
  // Round three pegs, so no click is on the last peg (which would take it back).
  for (std::size_t i = 0; i < cMgRope::kMaxPath + 10; ++i) rope->Click(Peg(ropes, static_cast<int>(i % 3) + 1));
  EXPECT_EQ(rope->GetPath().size(), cMgRope::kMaxPath);
  EXPECT_LE(rope->GetPath().size(), cBandStrip::kMaxSegments);
}

}  // namespace
