/*
 * Lets the player sort a shuffled fan by dragging one blade at a time. mBlades keeps the numbered
 * order and mSlotOrder the present one, so the two lists being equal is the win, tested on
 * release. While a blade is held, Drag turns it after the pointer and moves its entry in
 * mSlotOrder, and PlaceInSlots shifts the others.
 */
#include "minigames/cMgFan.h"

#include <algorithm>
#include <cmath>

#include "game_scene/source/object/ControlInput.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/MinigameSupport.h"

REGISTER_MINIGAME(cMgFan, GetMgameL28VeerId)

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kDegreesPerRadian = 57.2957764f;

}  // namespace

cMgFan::cMgFan(cNameId name, cGameObject* parent) : cMinigame(name, parent) {
  FindNumberedChildren(mBlades, "l28_", 1);
  // The slots are spaced by 140 / (n - 1).
  NeedCount(mBlades, 2, static_cast<std::size_t>(-1), "l28_");
  if (!IsComplete()) return;
  // Taken once, before a blade is turned: PlaceBlade starts from it each time, so angles are
  // absolute and do not add up over a drag.
  mBaseMatrix = mBlades.front()->GetLocalMatrix();
  mSlotOrder.reserve(mBlades.size());
  mPickSound.SetByName("birka");
}

float cMgFan::Step() const { return 2.0f * kSpread / static_cast<float>(mBlades.size() - 1); }

// With 8 blades Step is 140 / 7 = 20, so slot 0 stands at 70, slot 1 at 50 and slot 7 at -70.
float cMgFan::SlotAngle(std::size_t slot) const { return kSpread - static_cast<float>(slot) * Step(); }

float cMgFan::PointerAngle(const cGameObject* blade) {
  const cVector3 at = WorldPosition(blade);
  const cVector3 cursor = GetCursorPoint();
  cVector3 d(cursor.x - at.x, cursor.y - at.y, 0.0f);
  const float length = std::sqrt(d.Dot(d));
  if (length > 0.0001f) d = d * (1.0f / length);
  // The clamp keeps rounding from pushing acos outside its domain. acos gives no side, so the sign
  // comes from d.x: a pointer straight towards +x is 90 degrees off, capped to 70.
  const float a = std::min(std::acos(std::clamp(Vec3Dot(d, cVector3(0, 1, 0)), -1.0f, 1.0f)), kSpread * kRadiansPerDegree);
  const float sign = d.x > 0.0f ? 1.0f : (d.x < 0.0f ? -1.0f : 0.0f);
  return sign * a * kDegreesPerRadian;
}

void cMgFan::PlaceBlade(cGameObject* blade, float degrees) {
  cMatrix base = mBaseMatrix;
  base.m[3][2] = blade->GetLocalMatrix().m[3][2];
  blade->SetWorldMatrix(base * blade->GetParent()->GetWorldMatrix());
  RotateAboutZ(blade, degrees * kRadiansPerDegree);
}

void cMgFan::PlaceInSlots(const cGameObject* except) {
  for (std::size_t slot = 0; slot < mSlotOrder.size(); ++slot)
    if (mSlotOrder[slot] != except) PlaceBlade(mSlotOrder[slot], SlotAngle(slot));
}

void cMgFan::Show() {
  cMinigame::Show();
  std::vector<std::size_t> order(mBlades.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  ShuffleWithRand(order);
  mSlotOrder.clear();
  for (std::size_t index : order) mSlotOrder.push_back(mBlades[index]);
  PlaceInSlots(nullptr);
  mPicked = nullptr;
}

void cMgFan::OnWin() {
  if (mPicked) {
    mPicked = nullptr;
    PlaceInSlots(nullptr);
  }
}

void cMgFan::Drag() {
  const float theta = PointerAngle(mPicked);
  // About the view axis by -theta: the pointer straight below the pivot leaves the blade
  // at its base angle, where a turn about the axis up x d would have no axis at all.
  PlaceBlade(mPicked, -theta);
  const auto at = std::find(mSlotOrder.begin(), mSlotOrder.end(), mPicked);
  // The blade's slot in the pointer's sense, the negative of SlotAngle. With 8 blades slot 3 gives
  // 60 - 70 = -10, and a pointer from about -16 to -4 leaves the order alone.
  const float rho = static_cast<float>(at - mSlotOrder.begin()) * Step() - kSpread;
  if (IsBetween(rho - theta, -0.3f * Step(), 0.3f * Step())) return;
  mSlotOrder.erase(at);
  const float nearest = std::floor((theta + kSpread) / Step() + 0.5f);
  // After the erase the size equals the last slot's index, so the cap still allows the end. With 8
  // blades theta 5 gives floor(75 / 20 + 0.5) = 4.
  const std::size_t slot = std::min(static_cast<std::size_t>(std::max(nearest, 0.0f)), mSlotOrder.size());
  mSlotOrder.insert(mSlotOrder.begin() + static_cast<std::ptrdiff_t>(slot), mPicked);
  PlaceInSlots(mPicked);
}

bool cMgFan::OnInput() {
  if (GetState() == kWorking && !IsWon()) {
    switch (CurrentDragPhase()) {
      case DragPhase::kPress:
        // The higher-numbered of overlapping blades.
        for (auto blade = mBlades.rbegin(); blade != mBlades.rend(); ++blade) {
          if (!HitTestObject(*blade)) continue;
          mPicked = *blade;
          PlayEffectSound(mPickSound);
          break;
        }
        break;
      case DragPhase::kHold:
        if (mPicked) Drag();
        break;
      // Phases other than press and hold all come here, so a set mPicked is what tells a release.
      default:
        if (mPicked) {
          mPicked = nullptr;
          PlaceInSlots(nullptr);
          if (mSlotOrder == mBlades) Win();
        }
        break;
    }
  }
  return cMinigame::OnInput();
}
