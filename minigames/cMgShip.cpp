/*
 * Turns a press, the pointer's position and frame time into movement of one object across a
 * collision shape. OnInput only sets or clears the held flag; UpdateBoard converts elapsed time
 * into a distance budget and spends it in fixed steps, testing each with IsOverArea before taking
 * it. The object itself is moved once, after the loop, and the finish is tested at that final
 * place only.
 */
#include "minigames/cMgShip.h"

#include <cmath>

#include "game_scene/source/object/ControlInput.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "graphics/source/directx/Geometry.h"
#include "graphics/source/directx/cMatrix.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/MinigameSupport.h"

REGISTER_MINIGAME(cMgShip, GetMgameL40ShipId)

namespace {

// From the point straight along the view's depth, into the object's local space.
cSegment DownThrough(cGameObject* object, const cVector3& point) {
  const cMatrix& inverse = object->GetInverseWorldMatrix();
  cSegment segment;
  segment.origin = TransformPoint(point, inverse);
  // The far point is transformed and the origin subtracted, so the matrix's translation cancels
  // out of the direction.
  segment.vector = TransformPoint(point + cVector3(0, 0, 2000), inverse) - segment.origin;
  return segment;
}

}  // namespace

cMgShip::cMgShip(cNameId name, cGameObject* parent) : cMinigame(name, parent) {
  mShip = Need(FindChild("ship"), "ship");
  mArea = Need(FindChild("area"), "area");
  mFinish = Need(FindChild("finish"), "finish");
  // Without shapes the ship could never be taken, sail or arrive.
  for (cGameObject* part : {mShip, mArea, mFinish}) {
    if (part && part->GetCollisionShape().localBounds.IsEmpty()) Lack(part->GetName().GetString() + " collision");
  }
  if (!IsComplete()) return;
  mReleaseSound.SetByName("stay");
}

bool cMgShip::IsOverArea(const cVector3& point) { return mArea->GetCollisionShape().HitTest(DownThrough(mArea, point)); }

bool cMgShip::TouchesFinish(const cVector3& point) {
  return mFinish->GetCollisionShape().localBounds.IntersectsRay(DownThrough(mFinish, point));
}

bool cMgShip::OnInput() {
  if (GetState() == kWorking && !IsWon()) {
    const DragPhase phase = CurrentDragPhase();
    if (phase == DragPhase::kPress && HitTestObject(mShip)) mHeld = true;
    if (phase == DragPhase::kRelease && mHeld) {
      mHeld = false;
      PlayEffectSound(mReleaseSound);
    }
  }
  return cMinigame::OnInput();
}

void cMgShip::UpdateBoard(float dt) {
  cMinigame::UpdateBoard(dt);
  if (IsWon() || !mHeld) return;
  mStuckTimer += dt;
  // At 1/60 s a frame adds about 6.67 units; two steps of 3.5 leave about -0.33, and that debt
  // carries into the next frame.
  mBudget += dt * kSpeed;
  const cVector3 start = WorldPosition(mShip);
  cVector3 s = start;
  const cVector3 t = GetCursorPoint();
  cVector3 c(t.x - s.x, t.y - s.y, 0.0f);
  const float length = std::sqrt(c.Dot(c));
  if (length <= kNear) {
    // A ship waiting at the pointer must not save up distance, or it would leap once the pointer
    // moves off. Returning here also keeps the division below away from zero.
    mBudget = 0.0f;
    return;
  }
  c = c * (1.0f / length);
  const cVector3 step = c * kStep;
  // Each pass spends a step or empties the budget, so the loop ends.
  while (mBudget > 0.3f) {
    // Tried in order: the full step, then its x part alone, then its y part alone.
    const cVector3 candidates[3] = {{s.x + step.x, s.y + step.y, s.z}, {s.x + step.x, s.y, s.z}, {s.x, s.y + step.y, s.z}};
    bool moved = false;
    for (const cVector3& p : candidates) {
      if (IsOverArea(p)) {
        s = p;
        moved = true;
        break;
      }
    }
    if (!moved) {
      if (mStuckTimer < kStuckWait) {
        mBudget = 0.0f;
        break;
      }
      // Back along the smaller part of the way, a hair along the larger one.
      mStuckTimer = 0.0f;
      // With c at (0.8, 0.6) and x the larger distance, this moves about +0.23 in x and -2.1 in y.
      const cVector3 p = std::fabs(t.y - s.y) < std::fabs(t.x - s.x) ? cVector3(s.x + c.x / kStep, s.y - step.y, s.z)
                                                                       : cVector3(s.x - step.x, s.y + c.y / kStep, s.z);
      if (!IsOverArea(p)) {
        mBudget = 0.0f;
        break;
      }
      s = p;
    }
    mBudget -= kStep;
  }
  const cVector3 d = s - start;
  if (std::sqrt(d.Dot(d)) <= 0.008f) return;
  cMatrix world;
  world.SetTranslation(s);
  mShip->SetWorldMatrix(world);
  if (TouchesFinish(s)) Win();
}
