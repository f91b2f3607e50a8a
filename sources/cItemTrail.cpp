/*
 * Moves an item's model from its start matrix to the target object and hands the item over. The
 * constructor fixes the flight time from the distance. Step then counts down the start delay,
 * flies the arc and fades the model, and its result tells the caller whether the trail still has
 * something to show. Delivery stands apart from the flight: it depends on the item name alone,
 * which is emptied once the item is given.
 */
#include "sources/cItemTrail.h"

#include <algorithm>
#include <cmath>

#include "basic/source/win32/cLog.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cGameObject.h"
#include "graphics/source/directx/Geometry.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "sources/cGameProfile.h"
#include "sources/cInventory.h"

namespace {

constexpr float kPi = 3.14159265358979f;
// The model waits in front of everything before it leaves.
constexpr float kWaitZ = -1700.0f;
constexpr float kArcHeight = 100.0f;
constexpr float kShrinkRate = 0.8f;
constexpr float kSmallestScale = 0.3f;

}  // namespace

// A shrinking trail starts with a delay of 0, so its first step with a positive dt already flies.
cItemTrail::cItemTrail(const std::string& item, std::int32_t count, const cModelRefEx& model, const cMatrix& start,
                       cGameObject* target, bool shrink)
    : mItemName(item),
      mCount(count),
      mItemModel(model),
      mStartX(start.m[3][0]),
      mStartY(start.m[3][1]),
      mStartZ(start.m[3][2]),
      mModelMatrix(start),
      mTarget(target),
      mStartDelay(shrink ? 0.0f : kStartDelay),
      mShrink(shrink ? 1 : 0) {
  if (mTarget) {
    // Distance in x and y over the speed: a target 300 across and 400 up is 500 units away, which
    // gives 0.5 s. Step reads the target's position again, so a moving target bends the path but
    // keeps this time.
    const cMatrix& to = mTarget->GetWorldMatrix();
    mDuration = std::hypot(to.m[3][0] - mStartX, to.m[3][1] - mStartY) / kSpeed;
  }
}

cItemTrail::~cItemTrail() = default;

void cItemTrail::StartParticles() {
  if (IsLowQuality()) return;
  static const cNameIdPair effect(cNameId("object_trail"), cNameId("object_trail"));
  static const cNameId trigger("main");
  SetEffect(effect);
  Play(trigger);
}

void cItemTrail::PlaceModel(const cVector3& position, float scale) {
  // Normalising first makes the scale absolute: placing twice at 0.8 leaves 0.8, not 0.64.
  for (int row = 0; row < 3; ++row) {
    cVector3 axis(mModelMatrix.m[row][0], mModelMatrix.m[row][1], mModelMatrix.m[row][2]);
    Vec3Normalize(axis);
    mModelMatrix.m[row][0] = axis.x * scale;
    mModelMatrix.m[row][1] = axis.y * scale;
    mModelMatrix.m[row][2] = axis.z * scale;
  }
  mModelMatrix.m[3][0] = position.x;
  mModelMatrix.m[3][1] = position.y;
  mModelMatrix.m[3][2] = position.z;
}

bool cItemTrail::Step(float dt) {
  if (!mTarget) {
    mElapsed = mDuration;
    mFade = 0.0f;
    StopEmission();
    return false;
  }
  mStartDelay -= dt;
  // The delay goes on falling below 0, and Draw takes a negative value as the sign to show the
  // particles.
  if (mStartDelay >= 0.0f) {
    // u runs from 1 down to 0, one full sine wave: the scale is 1.2 with 0.6 s left and 0.8 with
    // 0.2 s left.
    const float u = std::clamp(mStartDelay / kStartDelay, 0.0f, 1.0f);
    PlaceModel(cVector3(mStartX, mStartY, kWaitZ), 1.0f - 0.2f * std::sin(2.0f * kPi * u));
    return mFade > 0.0f || IsEmitting();
  }
  const cMatrix& to = mTarget->GetWorldMatrix();
  const cVector3 d(to.m[3][0] - mStartX, to.m[3][1] - mStartY, 0.0f);
  mElapsed += dt;
  if (mDuration <= mElapsed) {
    // Stays where it arrived while it fades.
    mDuration = mElapsed;
    mFade = std::max(0.0f, mFade - dt);
    if (mFade == 0.0f) StopEmission();
  } else {
    // The scale is read back from the matrix: from 1.0 it reaches the floor of 0.3 after 0.875 s.
    const float k = mShrink ? std::max(kSmallestScale, GetMatrixScale(mModelMatrix).x - kShrinkRate * dt) : 1.0f;
    const float t = mElapsed / mDuration;
    cVector3 v = d;
    Vec3Normalize(v);
    const float sign = d.x > 0.0f ? 1.0f : (d.x < 0.0f ? -1.0f : 0.0f);
    // Perpendicular to the flight, with the sign chosen so that y is not negative: flights to the
    // left and to the right both bulge towards +y, by 100 at t = 0.5. A vertical flight has sign 0
    // and goes straight.
    const cVector3 side(-sign * v.y, sign * v.x, 0.0f);
    cVector3 position = cVector3(mStartX, mStartY, mStartZ) + d * t + side * (kArcHeight * std::sin(kPi * t));
    position.z = mStartZ;
    PlaceModel(position, k);
  }
  SetPosition(cVector3(mModelMatrix.m[3][0], mModelMatrix.m[3][1], mModelMatrix.m[3][2]));
  Update(dt);
  return mFade > 0.0f || IsEmitting();
}

void cItemTrail::Draw() {
  cDirectGraphics* graphics = cDirectGraphics::Instance();
  const bool depth = graphics->GetDepthTest();
  graphics->SetDepthTest(false);
  if (mStartDelay < 0.0f) Render();
  graphics->SetWorldTransform(mModelMatrix);
  mItemModel.Draw(cColor(1.0f, 1.0f, 1.0f, mFade / kFadeSeconds));
  graphics->SetDepthTest(depth);
}

bool cItemTrail::Deliver(cInventoryModel* inventory) {
  if (mItemName.empty()) return false;
  GiveItem(mItemName, mCount, inventory);
  mItemName.clear();
  return true;
}

void GiveItem(const std::string& item, std::int32_t count, cInventoryModel* inventory) {
  if (inventory) {
    inventory->AddItem(item, count);
    return;
  }
  cGameProfile* record = cGameProfile::Current();
  if (!record) {
    LogMessage("No progress record: %s not given\n", item.c_str());
    return;
  }
  // The record takes the new total, not the difference: 2 held and 1 given passes 3.
  std::int32_t total = count;
  for (const cInventoryRecord& entry : record->mInventory) {
    if (entry.itemName == item) total += entry.count;
  }
  record->UpdateInventory(item, total, total <= 0);
}
