// The paper figures: a pile of figures, each taken away by a click unless another figure
// still on the pile lies over it (then it shakes). Won when the pile is empty. Owned by
// its parent; the pile is built once by the constructor (Show does not rebuild it).
#pragma once

#include <list>

#include "minigames/cMinigame.h"
#include "sound/source/dsound/cSoundResource.h"

class cMgPaper : public cMinigame {
 public:
  cMgPaper(cNameId name, cGameObject* parent);

  bool OnInput() override;

  // Whether the other figure lies over the figure: one of its boxes meets one of the
  // figure's in x and y (edges touching count) and it lies nearer the viewer. Never for
  // the same figure, nor for two at one depth.
  static bool Covers(cGameObject* figure, cGameObject* other);

  // Top first: the figures still to take, by depth, the nearest first.
  const std::list<cGameObject*>& GetPile() const { return mPile; }

 private:
  std::list<cGameObject*> mPile;
  cSoundPtr mShakeSound;
};
