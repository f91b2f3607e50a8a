// The spider's levelled bonus variant: flies deeper in the picture, caught anywhere from
// 250 units out, won after fourteen waves; each wave is a level (the best kept in the
// progress record), and a wrong fly asks whether to end (Yes: the win) or start again
// (No); the flies stay caught while the box is open.
#pragma once

#include "minigames/cLevelPanel.h"
#include "minigames/cMgSpider.h"

class cMgSpiderWq : public cMgSpider {
 public:
  cMgSpiderWq(cNameId name, cGameObject* parent);
  ~cMgSpiderWq() override;

  // "No": level 0 and a new first wave.
  void Restart(cGameObject* = nullptr);

 protected:
  void OnWrongFly() override;
  void OnWaveDone() override;
  // The last wave counts towards the best.
  void KeepSolution() override;

 private:
  cLevelPanel mLevels;
};
