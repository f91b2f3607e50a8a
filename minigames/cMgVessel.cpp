/*
 * Keeps a water level as a unit count and mirrors it in the scene by swapping one level object for
 * another. Init must run first, since the other methods use the object and the level list it
 * stores. Add and Take both go through SetLevel and return the units really moved, so a caller can
 * pour by taking from one vessel exactly what another accepted.
 */
#include "minigames/cMgVessel.h"

#include <algorithm>

#include "basic/source/win32/Strings.h"
#include "game_scene/source/object/ControlInput.h"
#include "game_scene/source/object/cGameObject.h"
#include "graphics/source/directx/cMatrix.h"
#include "minigames/MinigameSupport.h"

cMgVessel::cMgVessel() : mShowId("show"), mHideId("hide"), mWaterId("water"), mFlowId("flow") {
  mPourSound.SetByName("transfusion");
}

void cMgVessel::Init(cGameObject* object, std::int32_t capacity, bool weighable, bool animated) {
  mObject = object;
  mWeighable = weighable;
  mAnimated = animated;
  mLevel = 0;
  mHome = WorldPosition(object);
  mOnTable = true;
  mWater = object->FindChild("water");
  // Entry 0 stays null so that the index equals the unit count; a level object that isn't found is
  // still pushed as null, which keeps the later ones aligned.
  mLevels.assign(1, nullptr);
  for (std::int32_t k = 1; k <= capacity; ++k) mLevels.push_back(object->FindChild("glass_water_" + IntToString(k)));
  if (!animated) {
    for (cGameObject* level : mLevels) ShowIfPresent(level, false);
  }
}

std::string cMgVessel::MissingPart(bool needWater) const {
  const std::string owner = mObject->GetName().GetString() + "\\";
  if (needWater && !mWater) return owner + "water";
  for (std::size_t k = 1; k < mLevels.size(); ++k) {
    if (!mLevels[k]) return owner + "glass_water_" + IntToString(static_cast<std::int32_t>(k));
  }
  return "";
}

void cMgVessel::ShowLevel(std::int32_t level, bool shown) {
  cGameObject* object = mLevels[static_cast<std::size_t>(level)];
  if (!object) return;
  if (mAnimated) object->GetAnimationController().Play(shown ? mShowId : mHideId);
  else object->SetVisible(shown);
}

void cMgVessel::SetLevel(std::int32_t level) {
  level = std::clamp(level, 0, GetCapacity());
  // An unchanged level returns here, so its show clip isn't started again.
  if (level == mLevel) return;
  if (mLevel != 0) ShowLevel(mLevel, false);
  // The level is stored in 8 bits, so the capacity must not exceed 127.
  mLevel = static_cast<std::int8_t>(level);
  if (mLevel != 0) ShowLevel(mLevel, true);
}

void cMgVessel::PlayPourSound() const { PlayEffectSound(mPourSound); }

std::int32_t cMgVessel::Add(std::int32_t amount) {
  if (amount == 0) return 0;
  // With capacity 5 and level 3, an amount of 4 adds 2.
  const std::int32_t added = std::min(amount, GetCapacity() - mLevel);
  if (added > 0) {
    PlayPourSound();
    SetLevel(mLevel + added);
  }
  return added;
}

std::int32_t cMgVessel::Take(std::int32_t amount) {
  // At level 3 an amount of 5 takes 3; a negative amount takes 0.
  const std::int32_t taken = std::max(0, std::min<std::int32_t>(amount, mLevel));
  SetLevel(mLevel - taken);
  return taken;
}

void cMgVessel::Empty() {
  // The tip starts from where the hand holds the glass, not from where it stood.
  mObject->ResetMotionOrigin(true);
  mObject->GetAnimationController().Play(mFlowId);
  if (mWater) mWater->GetAnimationController().Play(mWaterId);
  // SetLevel isn't used here, but the level object must still go before the level is cleared.
  if (mLevel != 0) ShowLevel(mLevel, false);
  mLevel = 0;
  PlayPourSound();
}

void cMgVessel::PlaceAtHome(float towardsViewer) {
  // Only the translation row is replaced, so the object keeps its rotation and scale.
  cMatrix world = mObject->GetWorldMatrix();
  world.m[3][0] = mHome.x;
  world.m[3][1] = mHome.y;
  world.m[3][2] = mHome.z - towardsViewer;
  mObject->SetWorldMatrix(world);
  mObject->ResetMotionOrigin(true);
}

void cMgVessel::Lift() {
  if (!mOnTable) return;
  PlaceAtHome(kLift);
  mOnTable = false;
}

void cMgVessel::PutDown() {
  if (mOnTable) return;
  PlaceAtHome(0.0f);
  mOnTable = true;
}
