/*
 * Turns each correct stage of the lock into a level and answers a wrong entry with the game-over
 * question.
 */
#include "minigames/cMgLockWq.h"

#include "minigames/MinigameRegistry.h"
#include "sources/cGameProfile.h"

REGISTER_MINIGAME(cMgLockWq, GetMgameL02LockWqId)

cMgLockWq::cMgLockWq(cNameId name, cGameObject* parent) : cMgLock(name, parent) {
  if (!IsComplete()) return;
  mLevels.Attach(this, &cGameProfile::mLockBonusLevel, true);
}

void cMgLockWq::OnWrongEntry() { mLevels.AskGameOver(MakeDelegate(this, &cMgLockWq::Restart)); }

void cMgLockWq::OnStageDone() {
  mLevels.ShowLevel(mStageLength);
  mLevels.Raise(mStageLength);
  ++mStageLength;
  if (mStageLength > WinningStage()) Win();
  else StartDemonstration();
}

void cMgLockWq::Restart(cGameObject*) {
  mLevels.ShowLevel(0);
  mStartDelay = kStartDelay;
  mStageLength = 1;
  // StartDemonstration only appends, so without this a sequence of five colours would be shown
  // whole at stage 1.
  mSequence.clear();
  StartDemonstration();
}
