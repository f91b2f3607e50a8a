// The skulls' levelled bonus variant: the pattern shows for 4.6 s at the start of each
// level (its clock stands while the help is open, as every board does) and is covered for
// the rest of it; a solved grid is a level (the best kept in the progress record) and the
// next pattern follows at once. No end of its own: the "menu" button, the panel's skip or
// the cheat key end it.
#pragma once

#include "minigames/cLevelPanel.h"
#include "minigames/cMgSkulls.h"

class cMgSkullsWq : public cMgSkulls {
 public:
  static constexpr float kMemoriseTime = 4.6f;

  cMgSkullsWq(cNameId name, cGameObject* parent);

  void UpdateBoard(float dt) override;
  void Show() override;
  void StartLevel();
  std::int32_t GetLevel() const { return mLevel; }

 protected:
  void OnSolved() override;
  bool CoversFollowPointer() const override { return false; }

 private:
  cLevelPanel mLevels;
  float mMemoriseTimer = 0.0f;
  std::int32_t mLevel = 0;
};
