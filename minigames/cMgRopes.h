// The rope over the pegs: the player lays a rope from peg to peg by clicking them; a
// stretch the figure does not draw, or a line run over twice, shows red. Solved when the
// rope passes 25 pegs with nothing wrong: the whole figure of 24 lines in one stroke.
// A right click takes back the last peg; "reset", or a double click whose second press
// laid no peg, clears the rope.
// Owned by its parent; the rope is its child cMgRope.
#pragma once

#include <vector>

#include "minigames/cMgRope.h"
#include "minigames/cMinigame.h"
#include "sound/source/dsound/cSoundResource.h"

class cMgRopes : public cMinigame {
 public:
  // The rope lies in front of the figure.
  static constexpr float kRopeDepth = -415.0f;

  cMgRopes(cNameId name, cGameObject* parent);

  bool OnInput() override;
  void UpdateBoard(float dt) override;

  cMgRope* GetRope() const { return mRope; }
  const std::vector<cGameObject*>& GetPegs() const { return mPegs; }

 private:
  cMgRope* mRope = nullptr;
  std::vector<cGameObject*> mPegs;
  cGameObject* mReset = nullptr;
  cSoundPtr mClickSound;
};
