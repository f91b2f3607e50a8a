/*
 * Replaces the pointer-driven covers with a countdown and the win with a chain of levels: each
 * solved grid raises the level, reports it to mLevels and restarts both countdown and round.
 */
#include "minigames/cMgSkullsWq.h"

#include "minigames/MinigameRegistry.h"
#include "sources/cGameProfile.h"

REGISTER_MINIGAME(cMgSkullsWq, GetMgameL07SkullsWqId)

cMgSkullsWq::cMgSkullsWq(cNameId name, cGameObject* parent) : cMgSkulls(name, parent) {
  if (!IsComplete()) return;
  mLevels.Attach(this, &cGameProfile::mSkullsBonusLevel, false);
}

void cMgSkullsWq::StartLevel() {
  mMemoriseTimer = kMemoriseTime;
  NewRound();
}

void cMgSkullsWq::Show() {
  // The base cMinigame::Show is called directly because StartLevel already deals a round;
  // cMgSkulls::Show would deal one more.
  cMinigame::Show();
  mLevel = 0;
  StartLevel();
}

void cMgSkullsWq::UpdateBoard(float dt) {
  cMgSkulls::UpdateBoard(dt);
  // Once the pattern's time is up it stays covered, every frame, until the next level.
  if (mMemoriseTimer >= 0.0f) mMemoriseTimer -= dt;
  else SetCovers(true, false);
}

void cMgSkullsWq::OnSolved() {
  ++mLevel;
  mLevels.ShowLevel(mLevel);
  mLevels.Raise(mLevel);
  StartLevel();
}
