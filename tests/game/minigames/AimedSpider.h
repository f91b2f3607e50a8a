// A spider (or its levelled variant) set straight into an attack, so that a test can send
// it at a caught fly from anywhere, at any wave, without flying the waves before.
#pragma once

#include <cstdint>

#include "minigames/cMgSpider.h"

template <typename Spider>
class cAimed : public Spider {
 public:
  using Spider::Spider;
  // The flies called in, one caught, and the spider on its way to it in that wave (counted
  // from 0): that fly is the wave's last.
  void AttackTowards(const cVector3& direction, std::int32_t wave = 0) {
    this->mLevel = wave;
    this->mAirborne.clear();
    this->mCaughtOrder.assign(1, this->mFlies.front());
    this->mEaten = 0;
    this->mAttackDirection = direction;
    this->mAttacking = true;
  }
  // Already facing it: only the shot is left to play.
  void ShootLastFly(std::int32_t wave) { AttackTowards(this->Facing(), wave); }
  // That wave's flies called in at once (counted from 0), none caught yet.
  void StartWave(std::int32_t wave) {
    this->mLevel = wave;
    this->Scatter();
  }
  bool IsAttacking() const { return this->mAttacking; }
  std::int32_t WavesToWin() const { return this->mWavesToWin; }
};
