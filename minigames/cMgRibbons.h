// The ribbons: three spheres and three ribbons each stand in one of three places
// ("move_1" to "move_3"); a click on one moves a fixed group of spheres or of ribbons on
// by one place, round again after the third. Solved at one combination of the six.
// Owned by its parent.
#pragma once

#include <vector>

#include "minigames/cMinigame.h"
#include "sound/source/dsound/cSoundResource.h"

class cMgRibbons : public cMinigame {
 public:
  cMgRibbons(cNameId name, cGameObject* parent);

  bool OnInput() override;
  // Spheres in the first place, ribbons in the third, at once.
  void Show() override;

  // "move_1" to "move_2" to "move_3" to "move_1"; any other animation goes to "move_1".
  static void CycleState(cGameObject* element);
  // Every sphere in the third place; the ribbons in the second, first and third.
  bool IsSolved();

  // "sfera_1", "sfera_2", ... and "lenta_1", ...; the rules use the first three of each.
  const std::vector<cGameObject*>& GetSpheres() const { return mSpheres; }
  const std::vector<cGameObject*>& GetRibbons() const { return mRibbons; }

 private:
  std::vector<cGameObject*> mSpheres;
  std::vector<cGameObject*> mRibbons;
  cSoundPtr mSphereSound;
  cSoundPtr mRibbonSound;
};
