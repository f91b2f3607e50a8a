/*
 * Plays clips of one sample motion on a bare transform and checks the pose written into it after
 * each time step. The setup writes the sample scene file to a temporary folder and opens it as a
 * resource container, from which the player gets its motion. The player is created by the first
 * call to Player() and takes the owner's pose as the base that its keys are applied to, so a test
 * that wants another base must change the owner before that call.
 */
#include <gtest/gtest.h>

#include "basic/source/win32/Folders.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cService.h"
#include "game_scene/source/object/cMotionPlayer.h"
#include "game_scene/source/object/cTransform.h"
#include "graphics/source/scene/cGSceneResource.h"
#include "resource_man/source/cResourceManager.h"
#include "support/GSceneWriter.h"
#include "support/TempFolder.h"

namespace {

// The sample motion "window": key times 0, 1, 2; scale offsets (-1, -1, 0) then 0;
// translation 0, 0, (100, 0, 0); alpha 0, 1, 1. Clips "appear" (keys 0-1 in 0.5 s),
// "disappear" (1-0, backwards, 0.5 s) and "move" (1-2 in 1 s).
class MotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Services left over from an earlier test would keep their own containers and log folder, so
    // they go first.
    DestroyServices();
    ResetLog();
    SetLogFolder(mTemp.Path() + "/");
    RegisterGSceneResource();
    CreateDirectoryRecursive(mTemp.File("models/"));
    WriteFileText(mTemp.File("models/samples.gscene"), SampleGSceneBytes());
    ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(mTemp.File("models")));
    // A base position other than zero shows whether translation keys are added to the pose or
    // overwrite it.
    mOwner.local.SetTranslation(cVector3(10, 20, 0));
  }
  void TearDown() override { DestroyServices(); }

  cMotionPlayer* Player() {
    if (!mPlayer) mPlayer = std::make_unique<cMotionPlayer>(&mOwner, cNameIdPair(cNameId("samples"), cNameId("window")));
    return mPlayer.get();
  }
  // Row 0 holds the x scale as long as nothing rotates the owner, and row 3 holds the translation.
  float ScaleX() const { return mOwner.local.m[0][0]; }
  float X() const { return mOwner.local.m[3][0]; }
  float Alpha() const { return mOwner.color.a; }
  bool Playing() { return Player()->TestFlags(cAnimatable::kPlaying); }

  TempFolder mTemp;
  // Declared before the player, which keeps a pointer to it. Members are destroyed in reverse
  // order, so the transform outlives the player.
  cTransform mOwner;
  std::unique_ptr<cMotionPlayer> mPlayer;
};

TEST_F(MotionTest, AppearGrowsAndFadesInThenStopsOnItsLastKey) {
  ASSERT_TRUE(Player()->HasMotion());
  Player()->Play(cNameId("appear"));
  EXPECT_EQ(cNameId("appear"), Player()->GetCurrentId());
  EXPECT_FLOAT_EQ(0.5f, Player()->GetDuration());
  // Halfway through the 0.5 s the scale offset is -0.5, which leaves a scale of 1 - 0.5 = 0.5. The
  // last row runs 1 s past the end and must change nothing.
  const struct {
    float dt, scale, alpha;
    bool playing;
  } steps[] = {{0.0f, 0.0f, 0.0f, true}, {0.25f, 0.5f, 0.5f, true}, {0.25f, 1.0f, 1.0f, false}, {1.0f, 1.0f, 1.0f, false}};
  for (const auto& s : steps) {
    Player()->Update(s.dt);
    EXPECT_FLOAT_EQ(s.scale, ScaleX()) << Player()->GetTime();
    EXPECT_FLOAT_EQ(s.alpha, Alpha()) << Player()->GetTime();
    EXPECT_EQ(s.playing, Playing()) << Player()->GetTime();
    EXPECT_FLOAT_EQ(10.0f, X());  // relative to the pose it was rebased on
  }
  EXPECT_FLOAT_EQ(0.5f, Player()->GetTime());
  // Writing the pose has to mark the world matrix and the colour as out of date, or the change
  // would not reach what is computed from them.
  EXPECT_TRUE(mOwner.stale & cTransform::kWorldStale);
  EXPECT_TRUE(mOwner.stale & cTransform::kColorStale);
}

TEST_F(MotionTest, ClipWithEndBeforeStartPlaysBackwardsFromItsEnd) {
  Player()->Play(cNameId("disappear"));
  EXPECT_TRUE(Player()->TestFlags(cAnimatable::kBackwards));
  // Play alone already puts the clip at its end. Time then counts down: 0.25 s later it stands at
  // 0.25, halfway between the keys.
  EXPECT_FLOAT_EQ(0.5f, Player()->GetTime());
  EXPECT_FLOAT_EQ(1.0f, Alpha());
  Player()->Update(0.25f);
  EXPECT_FLOAT_EQ(0.5f, Alpha());
  EXPECT_FLOAT_EQ(0.5f, ScaleX());
  Player()->Update(0.25f);
  EXPECT_FLOAT_EQ(0.0f, Alpha());
  EXPECT_FLOAT_EQ(0.0f, Player()->GetTime());
  EXPECT_FALSE(Playing());
}

TEST_F(MotionTest, LoopingClipOfDurationTwoStandsAtOneAfterFiveSeconds) {
  Player()->SetLoop(cNameId("move"), true);
  Player()->SetSpeed(cNameId("move"), 2.0f);
  Player()->Play(cNameId("move"));
  // 5 s in a loop of 2 s: two full rounds are dropped and 1 s remains.
  Player()->Update(5.0f);
  EXPECT_FLOAT_EQ(1.0f, Player()->GetTime());
  EXPECT_TRUE(Playing());
  EXPECT_FLOAT_EQ(60.0f, X());  // halfway from 0 to 100, on top of the base 10
}

TEST_F(MotionTest, SpeedIsThePlayingTimeOfTheClip) {
  Player()->SetSpeed(cNameId("move"), 3.0f);
  EXPECT_FLOAT_EQ(3.0f, Player()->GetSpeed(cNameId("move")));
  // A clip whose speed was never set answers 0, not the 0.5 s it really takes.
  EXPECT_FLOAT_EQ(0.0f, Player()->GetSpeed(cNameId("appear")));
  Player()->Play(cNameId("move"));
  // Stretched to 3 s, the clip is halfway at 1.5 s: 10 + 50 = 60. At 3 s it is 10 + 100 = 110.
  Player()->Update(1.5f);
  EXPECT_FLOAT_EQ(60.0f, X());
  EXPECT_TRUE(Playing());
  Player()->Update(1.5f);
  EXPECT_FLOAT_EQ(110.0f, X());
  EXPECT_FALSE(Playing());
  // Setting the speed of the current clip changes its duration at once.
  Player()->SetSpeed(cNameId("move"), 4.0f);
  EXPECT_FLOAT_EQ(4.0f, Player()->GetDuration());
}

TEST_F(MotionTest, SetPositionShowsThePoseHalfwayThroughTheKeys) {
  Player()->Play(cNameId("move"));
  Player()->Update(2.0f);
  ASSERT_FALSE(Playing());
  // The position is a fraction of the clip, not seconds. It moves the pose of a stopped clip
  // without starting it.
  Player()->SetPosition(0.5f);
  EXPECT_FLOAT_EQ(60.0f, X());
  EXPECT_FALSE(Playing());
  Player()->Resume();
  // Resume goes on from the position that was set: 0.5 + 0.25 = 0.75 of the way, so 10 + 75 = 85.
  Player()->Update(0.25f);
  EXPECT_FLOAT_EQ(85.0f, X());
}

TEST_F(MotionTest, ReversedLoopAtPositionZeroStaysAtTheStart) {
  Player()->SetLoop(cNameId("disappear"), true);
  Player()->Play(cNameId("disappear"));
  ASSERT_TRUE(Player()->TestFlags(cAnimatable::kBackwards));
  // Position 0 is the start in clip time even when playing backwards, and the loop must not turn
  // it into the end.
  Player()->SetPosition(0.0f);
  EXPECT_FLOAT_EQ(0.0f, Player()->GetTime());
  EXPECT_FLOAT_EQ(0.0f, Alpha());
  // Playing on wraps backwards from the end.
  Player()->Update(0.125f);
  EXPECT_FLOAT_EQ(0.375f, Player()->GetTime());
  EXPECT_FLOAT_EQ(0.75f, Alpha());
}

TEST_F(MotionTest, PlayRestartsOnlyAClipThatDoesNotLoop) {
  Player()->SetLoop(cNameId("move"), true);
  Player()->Play(cNameId("move"));
  Player()->Update(0.3f);
  Player()->Play(cNameId("move"));
  EXPECT_FLOAT_EQ(0.3f, Player()->GetTime());
  Player()->SetLoop(cNameId("move"), false);
  EXPECT_FALSE(Player()->TestFlags(cAnimatable::kLooping));
  Player()->Play(cNameId("move"));
  EXPECT_FLOAT_EQ(0.0f, Player()->GetTime());
}

TEST_F(MotionTest, ZeroScaleKeysKeepTheScaleOfTheLastRebase) {
  mOwner.local.ScaleRows(cVector3(2, 2, 2));
  Player()->Play(cNameId("move"));
  Player()->Update(0.5f);
  // Scale keys are offsets relative to the base, so an offset of 0 keeps the 2.
  EXPECT_FLOAT_EQ(2.0f, ScaleX());
  EXPECT_FLOAT_EQ(2.0f, mOwner.local.m[1][1]);
  EXPECT_FLOAT_EQ(60.0f, X());  // translation keys are not scaled by the base
}

TEST_F(MotionTest, UnknownNamesLeaveThePlayerAsItWas) {
  Player()->Play(cNameId("appear"));
  Player()->Play(cNameId("no_such_clip"));
  Player()->Play(DefaultNameId());
  EXPECT_EQ(cNameId("appear"), Player()->GetCurrentId());

  cMotionPlayer none(&mOwner, cNameIdPair(cNameId("samples"), cNameId("no_such_motion")));
  EXPECT_FALSE(none.HasMotion());
  // A player without a motion still accepts calls, and its current id stays at -1.
  none.Play(cNameId("appear"));
  none.Update(1.0f);
  EXPECT_EQ(-1, none.GetCurrentId().Value());
  cMotionPlayer noScene(&mOwner, cNameIdPair(cNameId("no_such_scene"), cNameId("window")));
  EXPECT_FALSE(noScene.HasMotion());
}

}  // namespace
