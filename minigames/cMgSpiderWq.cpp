#include "minigames/cMgSpiderWq.h"

#include "minigames/MinigameRegistry.h"
#include "sources/cGameProfile.h"

REGISTER_MINIGAME(cMgSpiderWq, GetMgameL23SpiderWqId)

cMgSpiderWq::cMgSpiderWq(cNameId name, cGameObject* parent) : cMgSpider(name, parent, true) {
  if (!IsComplete()) return;
  mLevels.Attach(this, &cGameProfile::mSpiderBonusLevel, true);
}

cMgSpiderWq::~cMgSpiderWq() {
  // Closed during the last wave's last attack: the base counts the win, and the wave
  // counts towards the best as every other does.
  if (WinsWhenDeleted() && !IsWon()) KeepSolution();
}

void cMgSpiderWq::KeepSolution() { mLevels.Raise(mWavesToWin); }

void cMgSpiderWq::OnWrongFly() { mLevels.AskGameOver(MakeDelegate(this, &cMgSpiderWq::Restart)); }

void cMgSpiderWq::OnWaveDone() {
  // The last wave counts towards the best like every other.
  mLevels.ShowLevel(mLevel);
  mLevels.Raise(mLevel);
  if (mLevel == mWavesToWin) {
    Win();
    return;
  }
  Scatter();
}

void cMgSpiderWq::Restart(cGameObject*) {
  mLevels.ShowLevel(0);
  mLevel = 0;
  Scatter();
}
