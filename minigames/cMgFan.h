// The fan: blades on one pivot stand in evenly spaced slots in a random order; the player
// drags a blade round, the others make room, and on release every blade snaps into its
// slot. Won when the blades stand in their numbered order. Owned by its parent.
#pragma once

#include <vector>

#include "graphics/source/directx/cMatrix.h"
#include "minigames/cMinigame.h"
#include "sound/source/dsound/cSoundResource.h"

class cMgFan : public cMinigame {
 public:
  // Slot 0 stands this far to one side of the base position, the last slot as far to the
  // other (degrees).
  static constexpr float kSpread = 70.0f;

  cMgFan(cNameId name, cGameObject* parent);

  bool OnInput() override;
  void Show() override;
  // A blade still in hand goes into its slot: once won, no input lets it go.
  void OnWin() override;

  // Degrees between neighbouring slots.
  float Step() const;
  // The slot's angle from the base position, counter-clockwise (degrees).
  float SlotAngle(std::size_t slot) const;
  // The pointer's angle about the blade's pivot: 0 straight along +y, positive towards
  // +x, at most kSpread either way (degrees).
  static float PointerAngle(const cGameObject* blade);
  const std::vector<cGameObject*>& GetBlades() const { return mBlades; }
  const std::vector<cGameObject*>& GetSlotOrder() const { return mSlotOrder; }
  cGameObject* GetPicked() const { return mPicked; }

 private:
  // The blade turned by that angle (degrees, counter-clockwise) about the pivot of the
  // first blade, at its own depth.
  void PlaceBlade(cGameObject* blade, float degrees);
  void PlaceInSlots(const cGameObject* except);
  void Drag();

  std::vector<cGameObject*> mBlades;
  std::vector<cGameObject*> mSlotOrder;
  cMatrix mBaseMatrix;
  cGameObject* mPicked = nullptr;
  cSoundPtr mPickSound;
};
