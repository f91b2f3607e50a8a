/*
 * Keeps a run of throws going: a matched sum raises mLevel and shakes again, a miss hands the
 * outcome to the level panel, and Restart begins again from level 0.
 */
#include "minigames/cMgDiceWq.h"

#include <algorithm>

#include "minigames/MinigameRegistry.h"
#include "sources/cGameProfile.h"

REGISTER_MINIGAME(cMgDiceWq, GetMgameL05DiceWqId)

cMgDiceWq::cMgDiceWq(cNameId name, cGameObject* parent) : cMgDice(name, parent, true) {
  mLowest = 3;
  if (!IsComplete()) return;
  mLevels.Attach(this, &cGameProfile::mDiceBonusLevel, false);
}

void cMgDiceWq::Show() {
  cMgDice::Show();
  mLevel = 0;
}

void cMgDiceWq::OnThirdPick() {
  if (ClearMatch()) {
    StartShake();
    mDelay = 2.0f;
    ++mLevel;
    mLevels.ShowLevel(mLevel);
    mLevels.Raise(mLevel);
  } else {
    // The dice stay in the row until the answer.
    mLevels.AskGameOver(MakeDelegate(this, &cMgDiceWq::Restart));
  }
  // Nine zeros mean no number is left to match, so without a new set the next sum would miss.
  if (std::count(mTargetNumbers.begin(), mTargetNumbers.end(), 0) == static_cast<std::ptrdiff_t>(kTargets)) {
    HideMarks();
    NewTargets();
  }
}

void cMgDiceWq::Restart(cGameObject*) {
  HideMarks();
  mLevels.ShowLevel(0);
  mLevel = 0;
  NewTargets();
  StartShake();
  mDelay = 2.0f;
}
