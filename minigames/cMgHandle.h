// The handle rings: three rings turn at their own speeds; a push of the handle while the
// active ring stands in one of two short windows before a rest mark stops it there and
// makes the next ring active, a push outside them lets the last stopped ring go again.
// Won once the third ring has run on to its mark. Set up once by the constructor (Show
// keeps the rings where they stand). Owned by its parent.
#pragma once

#include <cstdint>
#include <vector>

#include "minigames/cMinigame.h"
#include "sound/source/dsound/cSoundResource.h"

class cMgHandle : public cMinigame {
 public:
  static constexpr std::int32_t kRings = 3;

  cMgHandle(cNameId name, cGameObject* parent);

  bool OnInput() override;
  void UpdateBoard(float dt) override;

  // Fractions of a turn, 0 to below 1.
  const std::vector<float>& GetPhases() const { return mPhases; }
  // Where each stopped ring rests (0.5 or 0); -1 before it ever stopped.
  const std::vector<float>& GetRestMarks() const { return mRestMarks; }
  // How many rings stand; the ring of that index is the active one.
  std::int32_t GetStep() const { return mStep; }
  // The phase of the active ring would make a push stop it.
  static bool IsInWindow(float phase);

 private:
  void TurnRing(std::size_t ring, float dt);
  // Whether the ring still runs on towards its rest mark this frame.
  bool RunsOn(std::size_t ring, float threshold) const;

  cGameObject* mHandle = nullptr;
  std::vector<cGameObject*> mRings;
  std::vector<float> mRestMarks;
  std::vector<float> mPhases;
  std::int32_t mStep = 0;
  cSoundPtr mPushSound;
};
