// The handle rings: won in the program by pushing the handle whenever the active ring
// stands early in a window; in a game fixture the push after the third ring, the stop,
// the miss and the windows' ends.
#include <memory>
#include <string>

#include "../MinigameSolutions.h"
#include "SampleMinigameFixture.h"
#include "minigames/cMgHandle.h"

namespace {

cMgHandle* Handle() { return dynamic_cast<cMgHandle*>(cMinigame::GetRunning()); }

// Early in a window: the push, a frame later, still falls inside it.
bool EarlyInWindow(float phase) { return IsBetween(phase, 0.425f, 0.47f) || IsBetween(phase, 0.925f, 0.97f); }

void SolveHandle(GameSession& session, const std::string&) {
  auto pressed = std::make_shared<bool>(false);
  session.WaitUntil("three rings stopped", [pressed]() {
    cMgHandle* handle = Handle();
    if (!handle) return false;
    if (*pressed) {
      GameSession::SetLeftButton(false);
      *pressed = false;
      return false;
    }
    if (handle->GetStep() == cMgHandle::kRings) return true;
    if (EarlyInWindow(handle->GetPhases()[static_cast<std::size_t>(handle->GetStep())])) {
      GameSession::AimAt(handle->FindDescendantByMarker("push"));
      GameSession::SetLeftButton(true);
      *pressed = true;
    }
    return false;
  }, 400);
}

const bool kRow = AddMinigameSolution({"mgame_l36_handle", &SolveHandle, 400});

class HandleRings : public SampleMinigame {
 protected:
  cMgHandle* Start() { return dynamic_cast<cMgHandle*>(StartWorking("mgame_l36_handle")); }
  static bool Playing(cMgHandle* handle, const std::string& clip) {
    return handle->GetAnimationController().IsPlaying(cNameId(clip));
  }
  float ActivePhase(cMgHandle* handle) { return handle->GetPhases()[static_cast<std::size_t>(handle->GetStep())]; }
  // Frames of 10 ms until the active ring stands in (from, to) and no stop is playing.
  bool WaitForPhase(cMgHandle* handle, float from, float to) {
    for (int i = 0; i < 1500; ++i) {
      const float x = ActivePhase(handle);
      if (x > from && x < to && !Playing(handle, "step_" + std::to_string(handle->GetStep()))) return true;
      Frame(0.01f);
    }
    return false;
  }
  void Push(cMgHandle* handle) {
    PointAt(handle->FindDescendantByMarker("push"));
    Click(0.01f);
  }
};

TEST_F(HandleRings, APushAfterTheThirdRingIsIgnoredAndTheRingRunsOnToTheWin) {
  cMgHandle* handle = Start();
  ASSERT_NE(handle, nullptr);
  for (std::int32_t ring = 0; ring < cMgHandle::kRings; ++ring) {
    ASSERT_TRUE(WaitForPhase(handle, 0.42f, 0.425f)) << "ring " << ring;
    Push(handle);
    ASSERT_EQ(handle->GetStep(), ring + 1);
  }
  while (Playing(handle, "step_3")) Frame(0.01f);
  ASSERT_FALSE(handle->IsWon()) << "the third ring is still on its way to the mark";
  Push(handle);
  EXPECT_EQ(handle->GetStep(), 3) << "no fourth ring to judge";
  EXPECT_FALSE(Playing(handle, "back_3"));
  for (int i = 0; i < 100 && !handle->IsWon(); ++i) Frame(0.01f);
  EXPECT_TRUE(handle->IsWon()) << "won from the update, once the ring reached its mark";
  for (std::size_t ring = 0; ring < 3; ++ring) {
    EXPECT_EQ(handle->GetRestMarks()[ring], 0.5f);
    EXPECT_NEAR(handle->GetPhases()[ring], 0.5f, 0.01f) << ring;
  }
}

TEST_F(HandleRings, AStopNearTheEndRunsThroughZeroAMissLetsTheRingGoAndAPushDuringTheStopIsIgnored) {
  cMgHandle* handle = Start();
  ASSERT_NE(handle, nullptr);
  ASSERT_TRUE(WaitForPhase(handle, 0.92f, 0.925f));
  Push(handle);
  ASSERT_EQ(handle->GetStep(), 1);
  Push(handle);
  EXPECT_EQ(handle->GetStep(), 1) << "the stop still plays";
  EXPECT_FALSE(Playing(handle, "back_1"));
  for (int i = 0; i < 50; ++i) Frame(0.01f);
  EXPECT_EQ(handle->GetRestMarks()[0], 0.0f);
  EXPECT_LT(handle->GetPhases()[0], 0.01f) << "stopped just past its mark";
  ASSERT_TRUE(WaitForPhase(handle, 0.6f, 0.8f)) << "the second ring outside its windows";
  const float stood = handle->GetPhases()[0];
  Push(handle);
  EXPECT_EQ(handle->GetStep(), 0);
  EXPECT_TRUE(Playing(handle, "back_1"));
  EXPECT_EQ(handle->GetPhases()[0], stood) << "it stands while it is let go";
  while (Playing(handle, "back_1")) Frame(0.01f);
  Frame(0.1f);
  EXPECT_GT(handle->GetPhases()[0], stood) << "then it turns again";
}

TEST(HandleRingsWindows, AreOpenAtBothEnds) {
  const struct {
    float phase;
    bool hits;
  } cases[] = {{0.42f, false}, {0.421f, true}, {0.499f, true}, {0.5f, false},
               {0.92f, false}, {0.95f, true},  {1.0f, false},  {0.0f, false}};
  for (const auto& c : cases) EXPECT_EQ(cMgHandle::IsInWindow(c.phase), c.hits) << c.phase;
}

}  // namespace
