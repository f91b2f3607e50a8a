// One container of water units in the scales minigame: a glass or the picture of a glass
// on the scales, showing its level by one level object per unit count ("glass_water_1"
// up to its capacity). Carried glasses are lifted towards the viewer and put back on
// their home spot. Owned by cMgScales (the glasses) or cMgScalesPan; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "basic/source/win32/cNameId.h"
#include "graphics/source/directx/cVector3.h"
#include "sound/source/dsound/cSoundResource.h"

class cGameObject;

class cMgVessel {
 public:
  // How far towards the viewer a lifted glass comes, so it passes in front of the rest.
  static constexpr float kLift = 1000.0f;

  cMgVessel();

  // The object and its level objects; level 0, on the table at the object's place.
  // Without animation the level objects are shown and hidden by visibility and start hidden.
  void Init(cGameObject* object, std::int32_t capacity, bool weighable, bool animated);
  // The level clamped to 0 .. capacity; the old level's object goes, the new one's comes.
  void SetLevel(std::int32_t level);
  // Adds what fits of the amount (with the pour sound when anything does); the units added.
  std::int32_t Add(std::int32_t amount);
  // Removes what there is of the amount; the units removed.
  std::int32_t Take(std::int32_t amount);
  // Pours everything out: the glass tips ("flow"), its stream runs ("water").
  void Empty();
  // From the table into the hand: towards the viewer over its home spot.
  void Lift();
  // Back onto its home spot on the table.
  void PutDown();
  void PlayPourSound() const;

  std::int32_t GetLevel() const { return mLevel; }
  std::int32_t GetCapacity() const { return static_cast<std::int32_t>(mLevels.size()) - 1; }
  cGameObject* GetObject() const { return mObject; }
  cGameObject* GetWater() const { return mWater; }
  bool IsWeighable() const { return mWeighable; }
  bool IsOnTable() const { return mOnTable; }
  const cVector3& GetHomePosition() const { return mHome; }
  // Entry 0 is none; entry k shows k units (none where the layout lacks it).
  const std::vector<cGameObject*>& GetLevelObjects() const { return mLevels; }
  // The first part Init did not find ("" when it found them all); "water" only when asked.
  std::string MissingPart(bool needWater) const;

 private:
  void ShowLevel(std::int32_t level, bool shown);
  // Moves the object to the home spot, that far towards the viewer, and re-bases its motion there.
  void PlaceAtHome(float towardsViewer);

  std::int8_t mLevel = 0;
  cGameObject* mObject = nullptr;
  cNameId mShowId;
  cNameId mHideId;
  cNameId mWaterId;
  cNameId mFlowId;
  cGameObject* mWater = nullptr;
  std::vector<cGameObject*> mLevels;
  bool mAnimated = false;
  bool mWeighable = false;
  bool mOnTable = false;
  cVector3 mHome;
  cSoundPtr mPourSound;
};
