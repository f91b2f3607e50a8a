// The lock's levelled bonus variant: the same hooters without an end of its own; each
// correct stage is a level (the best kept in the progress record), a wrong click asks
// whether to end (Yes: the win) or to start again from level 0 (No).
#pragma once

#include "minigames/cLevelPanel.h"
#include "minigames/cMgLock.h"

class cMgLockWq : public cMgLock {
 public:
  static constexpr std::int32_t kStageLimit = 666;

  cMgLockWq(cNameId name, cGameObject* parent);

  // "No": level 0 and a new sequence of one colour.
  void Restart(cGameObject* = nullptr);
  const cLevelPanel& GetLevels() const { return mLevels; }

 protected:
  // The red lamps glow and the box is asked for again each time they go out; the box
  // shows once.
  void OnWrongEntry() override;
  void OnStageDone() override;
  std::int32_t WinningStage() const override { return kStageLimit; }

 private:
  cLevelPanel mLevels;
};
