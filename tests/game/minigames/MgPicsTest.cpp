// The picture dials: won in the program by setting "3" and then "1" to zero and dragging
// "2" home; in a game fixture the coupling of the dials under real drags and set angles,
// the wrap below zero and the win at 0 and at 360 (a dial without a motion of some length
// is in the refused layouts' table).
#include <cmath>
#include <string>

#include "../MinigameSolutions.h"
#include "SampleMinigameFixture.h"
#include "minigames/cMgPics.h"

namespace {

cMgPics* Pics() { return dynamic_cast<cMgPics*>(cMinigame::GetRunning()); }

cGameObject* Dial(const char* name) { return Pics() ? Pics()->FindChild(name) : nullptr; }

// Each set angle is seen by the next update: "3" to zero turns "1" back, "1" to zero
// turns "2" back; "2" is set to a quarter turn and dragged home by the pointer, a quarter
// turn back round its centre (the sample dial "2" stands at (403, 420)).
void SolvePics(GameSession& session, const std::string& name) {
  session.Do([]() { cMgPics::SetAngle(Dial("3"), 0); });
  session.Frames(1);
  session.Do([]() { cMgPics::SetAngle(Dial("1"), 0); });
  session.Frames(1);
  session.Do([]() { cMgPics::SetAngle(Dial("2"), 90); });
  session.Frames(1);
  session.PointTo(403, 480);
  session.PressLeft();
  session.PointTo(403 - 42, 462);
  session.PointTo(403 - 60, 420);
  session.ReleaseLeft();
  (void)name;
}

const bool kRow = AddMinigameSolution({"mgame_l26_pics", &SolvePics, 200});

class PictureDials : public SampleMinigame {
 protected:
  cMgPics* Start() { return dynamic_cast<cMgPics*>(StartWorking("mgame_l26_pics", {"stay"})); }
  // A drag of the dial round its centre, from straight above it to the point at that
  // angle clockwise (degrees), 60 out.
  void DragRound(cGameObject* dial, float clockwise) {
    const cVector3 c = WorldPosition(dial);
    PointAt(c.x, c.y + 60);
    Press();
    const float a = clockwise * 3.14159265f / 180;
    PointAt(c.x + 60 * std::sin(a), c.y + 60 * std::cos(a));
    Frame(0.02f);
    Release();
  }
};

TEST_F(PictureDials, TurningOneTurnsTwoBackTurningThreeTurnsOneBackAndTwoTurnsAlone) {
  cMgPics* pics = Start();
  ASSERT_NE(pics, nullptr);
  cGameObject* one = pics->FindChild("1");
  cGameObject* two = pics->FindChild("2");
  cGameObject* three = pics->FindChild("3");
  // Away from every win: "3" and "1" at 100 (which turns "2"), then "2" at 200.
  cMgPics::SetAngle(three, 100);
  Frame(0.02f);
  cMgPics::SetAngle(one, 100);
  Frame(0.02f);
  cMgPics::SetAngle(two, 200);
  Frame(0.02f);

  DragRound(two, 30);
  const float twoTurned = cMgPics::Angle(two);
  EXPECT_NE(twoTurned, 200.0f) << "the drag turned it";
  EXPECT_FLOAT_EQ(cMgPics::Angle(one), 100.0f);
  EXPECT_FLOAT_EQ(cMgPics::Angle(three), 100.0f);
  EXPECT_TRUE(Playing("stay")) << "the press on a dial";

  DragRound(one, 30);
  const float d = cMgPics::Angle(one) - 100.0f;
  EXPECT_NE(d, 0.0f);
  EXPECT_NEAR(cMgPics::Angle(two), twoTurned - d, 1e-3f) << "the other way";
  EXPECT_FLOAT_EQ(cMgPics::Angle(three), 100.0f);

  const float oneBefore = cMgPics::Angle(one);
  const float twoBefore = cMgPics::Angle(two);
  cMgPics::SetAngle(three, 110);
  Frame(0.02f);
  EXPECT_NEAR(cMgPics::Angle(one), oneBefore - 10, 1e-3f);
  EXPECT_FLOAT_EQ(cMgPics::Angle(two), twoBefore) << "not in the same update";
  EXPECT_FALSE(pics->IsWon());
}

// How far the dial stands turned on screen, counter-clockwise in degrees (the scene's y
// points up): the direction of its x axis in the view plane.
float ScreenAngle(cGameObject* dial) {
  dial->UpdateHierarchy(false, false);
  const cMatrix& world = dial->GetWorldMatrix();
  return std::atan2(world.m[0][1], world.m[0][0]) * 180.0f / 3.14159265f;
}

// A pointer going round a dial in small steps, from straight above it, turns the dial the
// same way on screen and by as much: counter-clockwise, then clockwise, each dial.
TEST_F(PictureDials, EachDialFollowsThePointerGoingRoundIt) {
  cMgPics* pics = Start();
  ASSERT_NE(pics, nullptr);
  // Away from every win.
  for (const char* name : {"3", "1", "2"}) {
    cMgPics::SetAngle(pics->FindChild(name), 100);
    Frame(0.02f);
  }
  for (const char* name : {"1", "2", "3"}) {
    for (float sweep : {70.0f, -70.0f}) {
      SCOPED_TRACE(std::string(name) + (sweep > 0 ? " counter-clockwise" : " clockwise"));
      cGameObject* dial = pics->FindChild(name);
      const cVector3 c = WorldPosition(dial);
      const float before = ScreenAngle(dial);
      PointAt(c.x, c.y + 60);
      Press();
      constexpr int kSteps = 14;
      for (int step = 1; step <= kSteps; ++step) {
        const float a = (90.0f + sweep * static_cast<float>(step) / kSteps) * 3.14159265f / 180.0f;
        PointAt(c.x + 60 * std::cos(a), c.y + 60 * std::sin(a));
        Frame(0.02f);
      }
      Release();
      const float turned = std::remainder(ScreenAngle(dial) - before, 360.0f);
      EXPECT_NEAR(turned, sweep, 2.0f);
    }
  }
  EXPECT_FALSE(pics->IsWon());
}

TEST_F(PictureDials, ACorrectionBelowZeroWrapsToJustUnder360) {
  EXPECT_FLOAT_EQ(cMgPics::Normalised(-10), 350);
  EXPECT_FLOAT_EQ(cMgPics::Normalised(-720), 360) << "a negative multiple of a turn";
  EXPECT_FLOAT_EQ(cMgPics::Normalised(370), 10);
  cMgPics* pics = Start();
  ASSERT_NE(pics, nullptr);
  cGameObject* one = pics->FindChild("1");
  cMgPics::SetAngle(pics->FindChild("3"), 100);
  Frame(0.02f);
  cMgPics::SetAngle(one, 5);
  Frame(0.02f);
  cMgPics::SetAngle(pics->FindChild("3"), 110);
  Frame(0.02f);
  EXPECT_NEAR(cMgPics::Angle(one), 355, 1e-3f);
}

TEST_F(PictureDials, AllAtZeroOrAFullTurnWinsShowsThePictureAndLocksTheDials) {
  cMgPics* pics = Start();
  ASSERT_NE(pics, nullptr);
  cMgPics::SetAngle(pics->FindChild("3"), 360);
  Frame(0.02f);
  cMgPics::SetAngle(pics->FindChild("1"), 0);
  Frame(0.02f);
  cMgPics::SetAngle(pics->FindChild("2"), 0);
  Frame(0.02f);
  ASSERT_TRUE(pics->IsWon());
  EXPECT_TRUE(pics->GetAnimationController().IsPlaying(cNameId("show")));
  for (cGameObject* dial : pics->GetDials()) EXPECT_FALSE(dial->IsEnabled());
  EXPECT_FALSE(pics->FindChild("4")->IsEnabled()) << "never a dial of the puzzle";
  cMgPics::SetAngle(pics->FindChild("1"), 90);
  Frame(0.02f);
  EXPECT_FLOAT_EQ(cMgPics::Angle(pics->FindChild("2")), 0) << "nothing couples after the win";
}

}  // namespace
