// The crab: won in the program by flipping every piece whose pose differs from the
// pattern; and the choice of the piece a click flips, the random start and the win in a
// game fixture, on the sample layout and on layouts whose pieces overlap.
#include <string>
#include <utility>

#include "../MinigameSolutions.h"
#include "SampleMinigameFixture.h"
#include "basic/source/win32/Strings.h"
#include "minigames/MinigameSupport.h"
#include "minigames/cMgCrab.h"

namespace {

cMgCrab* Crab() { return dynamic_cast<cMgCrab*>(cMinigame::GetRunning()); }

constexpr cMgCrab::Group kAllGroups[] = {cMgCrab::kLeftParts, cMgCrab::kLeftInner, cMgCrab::kRightParts,
                                         cMgCrab::kRightInner};

// The first piece out of the pattern, group by group (a part flipped first is done moving
// when its inner piece's turn comes); the first part when none is (a start equal to the
// pattern: one flip breaks it, the next one wins).
cGameObject* PieceToFlip(cMgCrab* crab) {
  for (cMgCrab::Group group : kAllGroups) {
    const std::vector<cGameObject*>& pieces = crab->GetGroup(group);
    for (std::size_t k = 0; k < pieces.size(); ++k)
      if (!IsPose(pieces[k], cMgCrab::TargetPose(group, k))) return pieces[k];
  }
  return crab->GetGroup(cMgCrab::kLeftParts).front();
}

void SolveCrab(GameSession& session, const std::string&) {
  DriveMinigame(session, "the pattern", [](cClickQueue& clicks) {
    cMgCrab* crab = Crab();
    if (!crab) return false;
    if (crab->IsWon()) return true;
    cGameObject* piece = PieceToFlip(crab);
    if (IsIdle(piece)) clicks.push_back(piece);
    return false;
  }, 300);
}

const bool kRow = AddMinigameSolution({"mgame_l17_crab", &SolveCrab, 300});

// A part at (x, 400) and depth z, 60 x 120, with its inner piece in its upper third.
std::string Part(const std::string& name, float x, float z) {
  return "<object name=\"" + name + "\" motion=\"mg.claw\" collision=\"demo.square\" local=\"60 0 0 0 120 0 0 0 1 " +
         std::to_string(x) + " 400 " + std::to_string(z) +
         "\"><object name=\"pin\" motion=\"mg.pin\" collision=\"demo.square\" "
         "local=\"0.6667 0 0 0 0.3333 0 0 0 1 0 0.3333 -2\"/></object>";
}

class MgCrab : public SampleMinigame {
 protected:
  cMgCrab* StartCrab(const std::string& objects = "") {
    return dynamic_cast<cMgCrab*>(StartWorking("mgame_l17_crab", {"metal_rustle"}, objects));
  }
  // Parts 1 of both sides over one another at x 200, left at depth leftZ and right at
  // rightZ; parts 2 to 4 apart.
  cMgCrab* StartOverlapping(float leftZ, float rightZ) {
    std::string objects = Part("l17_l_b1", 200, leftZ) + Part("l17_r_b1", 200, rightZ);
    for (int k = 2; k <= 4; ++k) {
      objects += Part("l17_l_b" + IntToString(k), 200 + 100.0f * k, -10);
      objects += Part("l17_r_b" + IntToString(k), 500 + 100.0f * k, -10);
    }
    return StartCrab(objects);
  }
  static bool IsLeft(cMgCrab::Group group, cGameObject* piece) { return IsPose(piece, cMgCrab::LeftPose(group)); }
  // Every piece at the end of its pattern pose, and a frame.
  void PoseInThePattern(cMgCrab* crab) {
    for (cMgCrab::Group group : kAllGroups)
      for (std::size_t k = 0; k < cMgCrab::kPartsPerSide; ++k)
        PoseAtEnd(crab->GetGroup(group)[k], cMgCrab::TargetPose(group, k).GetString().c_str());
    Frame();
  }
  // Frames until the piece has stopped (at most a second).
  void Settle(cGameObject* piece) {
    for (int i = 0; i < 10 && !IsIdle(piece); ++i) Frame();
  }
};

TEST_F(MgCrab, ShowPosesEveryPieceAtRandomAtOnce) {
  cMgCrab* crab = StartCrab();
  ASSERT_NE(crab, nullptr);
  // The same draws again: left when Rand() % 10 > 5, group by group.
  SRand(11);
  std::string drawn;
  for (int i = 0; i < 16; ++i) drawn += Rand() % 10 > 5 ? 'L' : 'R';
  SRand(11);
  crab->Show();
  std::string shown;
  for (cMgCrab::Group group : kAllGroups)
    for (cGameObject* piece : crab->GetGroup(group)) {
      ASSERT_TRUE(IsLeft(group, piece) || IsPose(piece, cMgCrab::RightPose(group)));
      shown += IsLeft(group, piece) ? 'L' : 'R';
    }
  EXPECT_EQ(shown, drawn);
  Frame();
  cGameObject* part = crab->GetGroup(cMgCrab::kLeftParts)[0];
  EXPECT_TRUE(IsIdle(part)) << "posed, not moving";
  EXPECT_FLOAT_EQ(part->GetLocalMatrix().m[3][0], IsLeft(cMgCrab::kLeftParts, part) ? 148.0f : 172.0f)
      << "standing at the pose's end";
  SRand(1);
}

TEST_F(MgCrab, AClickFlipsTheNearerPieceAndPassesOverOneStillMoving) {
  cMgCrab* crab = StartOverlapping(-10, -20);
  ASSERT_NE(crab, nullptr);
  cGameObject* left = crab->GetGroup(cMgCrab::kLeftParts)[0];
  cGameObject* right = crab->GetGroup(cMgCrab::kRightParts)[0];
  const bool leftWas = IsLeft(cMgCrab::kLeftParts, left);
  const bool rightWas = IsLeft(cMgCrab::kRightParts, right);
  PointAt(200, 380);  // below the inner pieces
  Click();
  EXPECT_NE(IsLeft(cMgCrab::kRightParts, right), rightWas) << "the right part lies nearer";
  EXPECT_EQ(IsLeft(cMgCrab::kLeftParts, left), leftWas);
  ASSERT_FALSE(IsIdle(right));
  Click();
  EXPECT_NE(IsLeft(cMgCrab::kLeftParts, left), leftWas) << "the moving one is not hit: the one behind flips";
  EXPECT_NE(IsLeft(cMgCrab::kRightParts, right), rightWas);
  EXPECT_EQ(EffectPlays("metal_rustle"), 2);
}

TEST_F(MgCrab, OfPiecesAsNearTheOneMetFirstFlips) {
  cMgCrab* crab = StartOverlapping(-10, -10);
  ASSERT_NE(crab, nullptr);
  cGameObject* left = crab->GetGroup(cMgCrab::kLeftParts)[0];
  cGameObject* right = crab->GetGroup(cMgCrab::kRightParts)[0];
  const bool rightWas = IsLeft(cMgCrab::kRightParts, right);
  const bool leftWas = IsLeft(cMgCrab::kLeftParts, left);
  PointAt(200, 380);
  Click();
  EXPECT_NE(IsLeft(cMgCrab::kLeftParts, left), leftWas) << "the left parts come first";
  EXPECT_EQ(IsLeft(cMgCrab::kRightParts, right), rightWas);
}

TEST_F(MgCrab, APartIsMovingWhileItsInnerPieceFlips) {
  cMgCrab* crab = StartCrab();
  ASSERT_NE(crab, nullptr);
  cGameObject* part = crab->GetGroup(cMgCrab::kLeftParts)[1];
  cGameObject* inner = crab->GetGroup(cMgCrab::kLeftInner)[1];
  const bool partWas = IsLeft(cMgCrab::kLeftParts, part);
  const bool innerWas = IsLeft(cMgCrab::kLeftInner, inner);
  ClickOn(inner);
  EXPECT_NE(IsLeft(cMgCrab::kLeftInner, inner), innerWas) << "the inner piece lies nearer than its part";
  EXPECT_EQ(IsLeft(cMgCrab::kLeftParts, part), partWas);
  ASSERT_FALSE(IsIdle(part));
  ClickOn(part);
  EXPECT_EQ(IsLeft(cMgCrab::kLeftParts, part), partWas);
  EXPECT_EQ(EffectPlays("metal_rustle"), 1) << "nothing flipped, nothing sounds";
}

TEST_F(MgCrab, AStartInThePatternWaitsForAClickThatBreaksIt) {
  cMgCrab* crab = StartCrab();
  ASSERT_NE(crab, nullptr);
  PoseInThePattern(crab);
  EXPECT_FALSE(crab->IsWon());
  cGameObject* piece = crab->GetGroup(cMgCrab::kRightInner)[3];
  ClickOn(piece);
  EXPECT_FALSE(crab->IsSolved()) << "broken";
  Settle(piece);
  ClickOn(piece);
  EXPECT_TRUE(crab->IsSolved());
  EXPECT_EQ(EffectPlays("metal_rustle"), 2) << "the winning flip sounds too";
}

// The flip that completes the pattern solves it and the board takes no more flips; the
// win, and with it "Solved!", waits until that piece has reached its pose.
TEST_F(MgCrab, TheWinWaitsUntilTheLastPieceHasStoppedMoving) {
  cMgCrab* crab = StartCrab();
  ASSERT_NE(crab, nullptr);
  PoseInThePattern(crab);
  cGameObject* piece = crab->GetGroup(cMgCrab::kRightInner)[3];
  ClickOn(piece);
  Settle(piece);
  ClickOn(piece);
  ASSERT_TRUE(crab->IsSolved());
  int movingFrames = 0;
  for (int i = 0; i < 20 && !crab->IsWon(); ++i) {
    movingFrames += IsIdle(piece) ? 0 : 1;
    ClickOn(crab->GetGroup(cMgCrab::kLeftParts)[0]);
  }
  ASSERT_TRUE(crab->IsWon());
  EXPECT_GT(movingFrames, 0) << "the last piece was still moving after the flip";
  EXPECT_TRUE(IsIdle(piece)) << "still moving at the win";
  EXPECT_EQ(EffectPlays("metal_rustle"), 2) << "a solved board flips nothing";
  EXPECT_TRUE(IsPose(crab->GetGroup(cMgCrab::kLeftParts)[0], cMgCrab::TargetPose(cMgCrab::kLeftParts, 0)));
}

// The pattern is on the board: above each part stands its copy in "pattern", on the side
// the part's target pose puts it, and with its piece to the side the piece's pose puts it.
TEST_F(MgCrab, ThePatternAboveShowsEveryPieceInItsTargetPose) {
  cMgCrab* crab = StartCrab();
  ASSERT_NE(crab, nullptr);
  PoseInThePattern(crab);
  cGameObject* pattern = crab->FindChild("pattern");
  ASSERT_NE(pattern, nullptr);
  ASSERT_TRUE(pattern->IsVisibleInTree());
  for (const auto& [parts, inner] : {std::pair{cMgCrab::kLeftParts, cMgCrab::kLeftInner},
                                     std::pair{cMgCrab::kRightParts, cMgCrab::kRightInner}}) {
    for (std::size_t k = 0; k < cMgCrab::kPartsPerSide; ++k) {
      cGameObject* part = crab->GetGroup(parts)[k];
      cGameObject* piece = crab->GetGroup(inner)[k];
      const std::string name = part->GetName().GetString();
      cGameObject* shown = pattern->FindChild(name);
      ASSERT_NE(shown, nullptr) << name << " has no copy in the pattern";
      ASSERT_FALSE(shown->GetChildren().empty()) << name;
      cGameObject* shownPiece = shown->GetChildren().front();
      const cVector3 at = WorldPosition(part), copy = WorldPosition(shown);
      EXPECT_GT(copy.y, at.y + 100.0f) << name << ": the copy stands above the part";
      // A flip moves a part 24 units: the copy stands nearer than half of that.
      EXPECT_NEAR(copy.x, at.x, 12.0f) << name << " is shown in its other pose";
      const bool pieceLeft = WorldPosition(piece).x < at.x;
      EXPECT_EQ(WorldPosition(shownPiece).x < copy.x, pieceLeft) << name << "'s piece is shown in its other pose";
    }
  }
}

}  // namespace
