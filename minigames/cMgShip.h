// The ship: while the player holds it, the ship sails towards the pointer at a fixed
// speed and never leaves the navigable water ("area"): a blocked move slides along the
// shore, and a ship stuck for half a second tries a sidestep. Won when it touches the
// "finish". Set up once by its layout (Show does not move it back). Owned by its parent.
#pragma once

#include "graphics/source/directx/cVector3.h"
#include "minigames/cMinigame.h"
#include "sound/source/dsound/cSoundResource.h"

class cMgShip : public cMinigame {
 public:
  static constexpr float kSpeed = 400.0f;  // units per second
  static constexpr float kStep = 3.5f;
  // The ship stops this close to the pointer.
  static constexpr float kNear = 10.0f;
  static constexpr float kStuckWait = 0.5f;  // seconds

  cMgShip(cNameId name, cGameObject* parent);

  bool OnInput() override;
  void UpdateBoard(float dt) override;

  // Whether the point (x and y; its z is the ship's) lies over the water.
  bool IsOverArea(const cVector3& point);
  bool IsHeld() const { return mHeld; }
  float GetBudget() const { return mBudget; }

 private:
  // Whether the ship at that point touches the finish's bounds.
  bool TouchesFinish(const cVector3& point);

  cGameObject* mShip = nullptr;
  cGameObject* mArea = nullptr;
  cGameObject* mFinish = nullptr;
  // Distance the ship may still travel, saved up frame by frame.
  float mBudget = 0.0f;
  bool mHeld = false;
  float mStuckTimer = 0.0f;  // seconds
  cSoundPtr mReleaseSound;
};
