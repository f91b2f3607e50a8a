// The fan: won in the program by dragging blade k to slot k, one after the other; in a
// game fixture the pointer straight below the pivot, the others making room and the
// snap on release (a fan of one blade is in the refused layouts' table).
#include <cmath>
#include <string>

#include "../MinigameSolutions.h"
#include "SampleMinigameFixture.h"
#include "minigames/cMgFan.h"

namespace {

// The sample fan: five blades on the pivot (512, 220).
constexpr int kBlades = 5;
constexpr float kPivotX = 512, kPivotY = 220;
constexpr float kPi = 3.14159265f;

// Where the pointer stands at that pointer angle (degrees), 250 from the pivot.
float PointX(float theta) { return kPivotX + 250 * std::sin(theta * kPi / 180); }
float PointY(float theta) { return kPivotY + 250 * std::cos(theta * kPi / 180); }

// Each drag leaves slots 0..k in order: blade k + 1 goes to slot k.
void SolveFan(GameSession& session, const std::string& name) {
  const float step = 140.0f / (kBlades - 1);
  for (int k = 0; k < kBlades; ++k) {
    session.HoverObject(name + "\\l28_" + std::to_string(k + 1));
    session.PressLeft();
    const float theta = k * step - 70;
    session.PointTo(PointX(theta), PointY(theta));
    session.PointTo(PointX(theta), PointY(theta));
    session.ReleaseLeft();
  }
}

const bool kRow = AddMinigameSolution({"mgame_l28_veer", &SolveFan, 300});

// The blade's turn from the base position, counter-clockwise (degrees), and the length
// of its x axis (1 for a turn, less for a blade shrunk).
float TurnOf(const cGameObject* blade) {
  const cMatrix& m = blade->GetWorldMatrix();
  return std::atan2(m.m[0][1], m.m[0][0]) * 180 / kPi;
}
float XAxisLength(const cGameObject* blade) {
  const cMatrix& m = blade->GetWorldMatrix();
  return std::sqrt(m.m[0][0] * m.m[0][0] + m.m[0][1] * m.m[0][1] + m.m[0][2] * m.m[0][2]);
}

class Fan : public SampleMinigame {
 protected:
  cMgFan* Start() { return dynamic_cast<cMgFan*>(StartWorking("mgame_l28_veer", {"birka"})); }
  // Presses on the blade standing in that slot, 200 out along it.
  cGameObject* PressOnSlot(cMgFan* fan, std::size_t slot) {
    const float theta = -fan->SlotAngle(slot);
    PointAt(kPivotX + 200 * std::sin(theta * kPi / 180), kPivotY + 200 * std::cos(theta * kPi / 180));
    Press();
    return fan->GetPicked();
  }
  void HoldAt(float x, float y) {
    PointAt(x, y);
    Frame(0.02f);
  }
};

TEST_F(Fan, APointerStraightBelowThePivotLeavesTheBladeWholeAtItsBaseAngle) {
  cMgFan* fan = Start();
  ASSERT_NE(fan, nullptr);
  cGameObject* blade = PressOnSlot(fan, 0);
  ASSERT_EQ(blade, fan->GetSlotOrder()[0]);
  EXPECT_TRUE(Playing("birka"));
  HoldAt(kPivotX, kPivotY - 150);
  EXPECT_EQ(cMgFan::PointerAngle(blade), 0.0f);
  EXPECT_NEAR(TurnOf(blade), 0.0f, 1e-3f);
  EXPECT_NEAR(XAxisLength(blade), 1.0f, 1e-4f) << "turned, not shrunk";
  EXPECT_EQ(fan->GetSlotOrder()[2], blade) << "the middle slot, theta 0";
}

TEST_F(Fan, TheOthersMakeRoomWhileItIsDraggedAndTheReleaseSnapsIt) {
  cMgFan* fan = Start();
  ASSERT_NE(fan, nullptr);
  const std::vector<cGameObject*> before = fan->GetSlotOrder();
  cGameObject* blade = PressOnSlot(fan, 0);
  ASSERT_EQ(blade, before[0]);
  HoldAt(PointX(0.3f * fan->Step() - 70 - 0.5f), PointY(0.3f * fan->Step() - 70 - 0.5f));
  EXPECT_EQ(fan->GetSlotOrder(), before) << "less than 0.3 of a step from its slot";
  // Between the last two slots, nearer the last.
  HoldAt(PointX(60), PointY(60));
  const std::vector<cGameObject*>& after = fan->GetSlotOrder();
  ASSERT_EQ(after.back(), blade);
  for (std::size_t slot = 0; slot + 1 < after.size(); ++slot) {
    EXPECT_EQ(after[slot], before[slot + 1]);
    EXPECT_NEAR(TurnOf(after[slot]), fan->SlotAngle(slot), 1e-3f) << "it made room at once";
  }
  EXPECT_NEAR(TurnOf(blade), -60.0f, 1e-3f) << "under the pointer";
  Release();
  EXPECT_EQ(fan->GetPicked(), nullptr);
  EXPECT_NEAR(TurnOf(blade), fan->SlotAngle(after.size() - 1), 1e-3f) << "snapped into its slot";
}

TEST_F(Fan, APressOnNoBladePicksNothing) {
  cMgFan* fan = Start();
  ASSERT_NE(fan, nullptr);
  PointAt(kPivotX, kPivotY - 100);
  Press();
  EXPECT_EQ(fan->GetPicked(), nullptr);
  EXPECT_FALSE(Playing("birka"));
}

// A skip while a blade is held: the win stops the input, so the blade is put down by it.
TEST_F(Fan, AWinWhileABladeIsHeldSnapsItIntoItsSlot) {
  cMgFan* fan = Start();
  ASSERT_NE(fan, nullptr);
  cGameObject* blade = PressOnSlot(fan, 0);
  ASSERT_NE(blade, nullptr);
  HoldAt(PointX(-60), PointY(-60));
  ASSERT_NEAR(TurnOf(blade), 60.0f, 1e-3f) << "between two slots";
  fan->OnSkip();
  Frame(0.02f);
  Release();
  EXPECT_TRUE(fan->IsWon());
  EXPECT_EQ(fan->GetPicked(), nullptr);
  for (std::size_t slot = 0; slot < fan->GetSlotOrder().size(); ++slot)
    EXPECT_NEAR(TurnOf(fan->GetSlotOrder()[slot]), fan->SlotAngle(slot), 1e-3f) << slot;
}

}  // namespace
