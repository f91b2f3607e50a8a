/*
 * Drives cRotation controls through simulated mouse frames and checks the drag state, the angle
 * and the position of the motion that turns them. Each test places pointers with Pointer(),
 * presses on one with Frame(true, ...), moves the cursor with further pressed frames and lets go
 * with Frame(false, ...). The rotation being dragged is shared by the whole class through
 * GetDragged(), so tests that build several rotations in turn release or delete one before they
 * press the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "basic/source/win32/Folders.h"
#include "game_scene/ControlTestSupport.h"
#include "game_scene/source/object/cMotionPlayer.h"
#include "game_scene/source/object/cRotation.h"
#include "graphics/source/scene/cGSceneResource.h"
#include "resource_man/source/cResourceManager.h"
#include "support/ControlSamples.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

// A pointer from its origin at (300, 300) up to (300, 400), turned by the motion
// "controls.rotate" (a full clockwise turn over 1 s).
class Rotations : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    RegisterGSceneResource();
    // The folder must exist before the sample is written into it, and the sample before the
    // container is opened. If opening fails, the fatal assertion keeps the test body from running.
    CreateDirectoryRecursive(mTemp.File("models/"));
    WriteFileText(mTemp.File("models/controls.gscene"), ControlGSceneBytes());
    ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(mTemp.File("models")));
  }
  void TearDown() override {
    ControlTest::TearDown();
    DestroyServices();
  }
  // The local box spans 20 by 100 units, so in the scene it covers x 290 to 310 and y 300 to 400,
  // and a press at (300, 350) lands in its middle. The motion is set before OnLoaded(), which is
  // called by hand because the object is built in code.
  cRotation* Pointer(const char* name, float z = 0.0f, const char* motion = "rotate") {
    auto* rotation = new cRotation(cNameId(name), scene->GetRoot());
    cMatrix at;
    at.SetTranslation(cVector3(300, 300, z));
    rotation->SetLocalMatrix(at);
    rotation->GetCollisionShape().localBounds = cBox(cVector3(-10, 0, 0), cVector3(10, 100, 0));
    rotation->SetMotion(cNameIdPair(cNameId("controls"), cNameId(motion)));
    rotation->OnLoaded();
    return rotation;
  }
  // Fraction of the motion played: 0.25 is a quarter turn, or 90 degrees. It needs a motion with a
  // duration above zero.
  static float Position(cRotation* rotation) {
    const cMotionPlayer* motion = rotation->GetMotionPlayer();
    return motion->GetTime() / motion->GetDuration();
  }

  TempFolder mTemp;
};

TEST_F(Rotations, PlainRotationPointsItsBoundsAtTheCursor) {
  // Angles run clockwise from straight up, seen from (300, 300). The last two cases sit one unit
  // either side of the top, where the angle wraps: 359.427 / 360 gives 0.9984, close to the end of
  // the motion but still below 1.
  const struct {
    float x, y, angle;
  } cases[] = {{300, 400, 0}, {400, 300, 90}, {300, 200, 180}, {200, 300, 270}, {301, 400, 0.5729578f}, {299, 400, 359.4270f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    cRotation* rotation = Pointer("dial");
    Frame(true, 300, 350, {rotation});
    EXPECT_EQ(cRotation::GetDragged(), rotation);
    Frame(true, c.x, c.y, {rotation});
    EXPECT_NEAR(rotation->GetAngle(), c.angle, 0.01f);
    EXPECT_NEAR(Position(rotation), c.angle / 360.0f, 1e-4f);
    EXPECT_LT(Position(rotation), 1.0f);
    // Releasing before the delete shows that the button, not the destructor, ends the drag here.
    Frame(false, c.x, c.y, {rotation});
    EXPECT_EQ(cRotation::GetDragged(), nullptr);
    delete rotation;
  }
}

TEST_F(Rotations, TheMotionTurnsTheModelClockwise) {
  cRotation* rotation = Pointer("dial");
  Frame(true, 300, 350, {rotation});
  Frame(true, 400, 300, {rotation});
  // A quarter turn: the model's up now points along +x.
  const cMatrix& local = rotation->GetLocalMatrix();
  // Row 1 holds the up axis and row 3 the translation, so the turn must leave the pointer's origin
  // where it was placed.
  EXPECT_NEAR(local.m[1][0], 1.0f, 1e-4f);
  EXPECT_NEAR(local.m[1][1], 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(local.m[3][0], 300.0f);
}

TEST_F(Rotations, RingTurnsByTheAngleSweptSinceThePress) {
  cRotation* ring = Pointer("ring");
  ring->GetProperties().Get("ring").SetString("true");
  ring->GetMotionPlayer()->SetPosition(0.25f);
  // "angle" from code only stores; the press takes the motion's angle.
  ring->GetProperties().Get("angle").SetString("123");
  EXPECT_FLOAT_EQ(Position(ring), 0.25f);
  Frame(true, 300, 350, {ring});
  EXPECT_FLOAT_EQ(ring->GetAngle(), 90.0f);
  // The press was straight above the origin and the cursor is now to its right, a sweep of 90
  // degrees. Added to the 90 at the press this makes 180, or 0.5.
  Frame(true, 350, 300, {ring});
  EXPECT_NEAR(Position(ring), 0.5f, 1e-4f);
  // Left of the origin is 270 degrees from the press; 90 + 270 = 360 wraps to position 0.
  // GetAngle() still reports the 90 taken at the press.
  Frame(true, 250, 300, {ring});
  EXPECT_NEAR(Position(ring), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(ring->GetAngle(), 90.0f);
}

TEST_F(Rotations, NearerOfTwoOverlappingTakesThePressWhateverTheOrder) {
  for (bool nearFirst : {true, false}) {
    // The smaller z is the nearer one. Both boxes cover the same area, so depth alone can decide.
    cRotation* nearOne = Pointer("near", -5.0f);
    cRotation* farOne = Pointer("far", 5.0f);
    std::vector<cGameObject*> order = nearFirst ? std::vector<cGameObject*>{nearOne, farOne}
                                                : std::vector<cGameObject*>{farOne, nearOne};
    Frame(true, 300, 350, order);
    EXPECT_EQ(cRotation::GetDragged(), nearOne) << nearFirst;
    Frame(true, 400, 300, order);
    EXPECT_NEAR(Position(nearOne), 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(Position(farOne), 0.0f);
    Frame(false, 400, 300, order);
    delete nearOne;
    delete farOne;
  }
}

TEST_F(Rotations, DestroyingTheDraggedOneClearsTheReference) {
  cRotation* rotation = Pointer("dial");
  Frame(true, 300, 350, {rotation});
  EXPECT_EQ(cRotation::GetDragged(), rotation);
  delete rotation;
  EXPECT_EQ(cRotation::GetDragged(), nullptr);
  // A rotation built apart from the live scene leaves a running drag alone.
  cRotation* dragged = Pointer("dial");
  // The earlier press was never released, so a frame with the button up is needed for the next one
  // to count as a new press.
  Frame(false, 300, 350, {dragged});
  Frame(true, 300, 350, {dragged});
  cGameObject loose(cNameId("loose"), nullptr);
  new cRotation(cNameId("built_apart"), &loose);
  EXPECT_EQ(cRotation::GetDragged(), dragged);
}

TEST_F(Rotations, WithoutAMotionOfSomeLengthItLogsOnceAndNeverTurns) {
  LogCapture log;
  for (const char* motion : {"nothing", "states"}) {
    SCOPED_TRACE(motion);
    // Cleared for each motion, so the count of one covers a single rotation through loading,
    // press, drag and release.
    log.Clear();
    cRotation* rotation = Pointer("dial", 0.0f, motion);
    Frame(true, 300, 350, {rotation});
    Frame(true, 400, 300, {rotation});
    Frame(false, 400, 300, {rotation});
    EXPECT_EQ(cRotation::GetDragged(), nullptr);
    EXPECT_EQ(CountOf(log.Text(), "does not turn"), 1);
    // Dividing a zero time by a zero duration would give NaN, which would then spread into the
    // angle.
    EXPECT_FALSE(std::isnan(rotation->GetAngle()));
    delete rotation;
  }
}

}  // namespace
