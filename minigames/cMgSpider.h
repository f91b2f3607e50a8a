// The spider: in each wave flies come in from outside the screen and are caught in the
// web one after the other, at least a second apart; then the player clicks them in the
// order they were caught, and for each the spider turns, shoots and eats it. A wrong
// click lets them all go and the wave starts again. Wave k has k + 3 flies; won after
// four waves. Owned by its parent; the levelled variant is cMgSpiderWq.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/source/directx/cBox.h"
#include "graphics/source/directx/cVector3.h"
#include "minigames/cMinigame.h"
#include "sound/source/dsound/cSoundResource.h"

class cMgSpider : public cMinigame {
 public:
  static constexpr float kFlightSpeed = 100.0f;
  static constexpr float kCatchInner = 250.0f;
  static constexpr float kCatchPause = 1.0f;

  cMgSpider(cNameId name, cGameObject* parent) : cMgSpider(name, parent, false) {}

  bool OnInput() override;
  void UpdateBoard(float dt) override;
  void Show() override;

  // A gap between two caught flies, so that each shows whole.
  static constexpr float kCatchGap = 4.0f;

  // Sends the fly in from a random region outside the screen towards a point of the web.
  void PlaceFly(cGameObject* fly);
  // A new wave of level + 3 flies.
  void Scatter();

  const std::vector<cGameObject*>& GetFlies() const { return mFlies; }
  const std::vector<cGameObject*>& GetCaughtOrder() const { return mCaughtOrder; }
  std::size_t GetAirborneCount() const { return mAirborne.size(); }
  std::int32_t GetLevel() const { return mLevel; }
  std::int32_t GetEaten() const { return mEaten; }
  // Idle: no fly in the air, no attack, no growth to wait for.
  bool IsWaitingForClick();
  // Minus the spider's world Y axis, in the view plane.
  cVector3 Facing() const;

 protected:
  cMgSpider(cNameId name, cGameObject* parent, bool levelled);
  // A click on a caught fly that is not the next one due.
  virtual void OnWrongFly();
  // The last fly of the wave eaten (the level already counted).
  virtual void OnWaveDone();
  // False when no place of the ring is left for a catch that shows whole.
  bool NewRingTarget(cVector3& target) const;
  // A fly caught there shows inside the web, clear of the flies caught before.
  bool IsFreeCatch(const cVector3& place) const;

  struct Airborne {
    cGameObject* fly;
    cVector3 target;
    // The web is full: the fly takes the ring as it comes and may be caught over another.
    bool crowded = false;
  };
  std::vector<cGameObject*> mFlies;
  std::vector<Airborne> mAirborne;
  std::vector<cGameObject*> mCaughtOrder;
  cGameObject* mSpider = nullptr;
  // Where a fly's middle may stand with all of it on the drawn web (the layout's "web";
  // the web box where there is none); x and y only.
  cBox mWebArea;
  // Half the width and height of a fly's pictures, in flight or caught.
  float mFlyHalfWidth = 0.0f, mFlyHalfHeight = 0.0f;
  cVector3 mAttackDirection;
  float mWebTimer = 0.0f;
  std::string mGrowAnimation;
  std::int32_t mEaten = 0;
  std::int32_t mLevel = 0;
  bool mTurning = false;
  bool mShooting = false;
  bool mAttacking = false;
  cSoundPtr mShotSound;
  // The variant's flies fly deeper, are caught further out and face more exactly.
  float mPlaneZ = -500.0f;
  float mCatchOuter = 300.0f;
  float mFacingLimit = 0.9499f;
  std::int32_t mWavesToWin = 4;
};
