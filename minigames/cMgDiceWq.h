// The dice's levelled bonus variant: numbers from 3 to 15, each cleared number a level
// (the best kept in the progress record), nine new numbers once all nine are cleared, and
// a sum that matches nothing asks whether to end (Yes: the win) or start again (No).
#pragma once

#include "minigames/cLevelPanel.h"
#include "minigames/cMgDice.h"

class cMgDiceWq : public cMgDice {
 public:
  cMgDiceWq(cNameId name, cGameObject* parent);

  void Show() override;
  // "No": level 0, new numbers, a new throw.
  void Restart(cGameObject* = nullptr);
  std::int32_t GetLevel() const { return mLevel; }

 protected:
  void OnThirdPick() override;

 private:
  cLevelPanel mLevels;
  std::int32_t mLevel = 0;
};
