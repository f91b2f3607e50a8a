// The scales: a small glass of 3 units and a big one of 5, a sink that fills an empty
// glass or empties any other, a table to put a glass back on and scales that weigh the
// big glass. The player carries one glass at a time by the pointer, pours it into the
// other (what fits), and wins with exactly 4 units weighed. A water sound loops while it
// is open. Owned by its parent; set up once by the constructor (Show resets nothing).
#pragma once

#include <cstdint>

#include "graphics/source/directx/cVector3.h"
#include "minigames/cMgScalesPan.h"
#include "minigames/cMgVessel.h"
#include "minigames/cMinigame.h"
#include "sound/source/dsound/cSoundResource.h"

class cMgScales : public cMinigame {
 public:
  static constexpr std::int32_t kPans = 3;
  static constexpr std::int32_t kSmall = 0;
  static constexpr std::int32_t kBig = 1;
  // The units on the scales that win.
  static constexpr std::int32_t kWinningWeight = 4;

  cMgScales(cNameId name, cGameObject* parent);
  ~cMgScales() override;

  bool OnInput() override;
  void UpdateBoard(float dt) override;
  void Hide() override;

  // Glass i into the hand (off the scales when it stands there).
  void PickUp(std::int32_t glass);
  // The held glass's weight shown on the scales: the pan of its range, the glass standing on it.
  void ShowOnScales();
  // The held glass onto the scales when a shown pan's calix is under the pointer.
  void PlaceOnScales();
  // The held glass follows the pointer's movement since the last click or frame (the
  // scene's cursor point), kept on the board, in its pouring pose or its shake.
  void MoveHeld();

  // A refused click shakes the glass in the hand for this long.
  static constexpr float kShakeTime = 0.4f;
  // Where the pointer carries the held glass, before the board's edge and the poses.
  const cVector3& GetHandPosition() const { return mHand; }
  float GetShakeLeft() const { return mShakeLeft; }
  const cMgVessel* GetPouredInto() const { return mPourInto; }

  const cMgScalesPan& GetPan(std::int32_t i) const { return mPans[i]; }
  cMgVessel& GetGlass(std::int32_t i) { return mGlasses[i]; }
  const cMgVessel* GetHeld() const { return mHeld; }
  const cMgScalesPan* GetCurrentPan() const { return mCurrentPan; }
  bool IsEmptying() const { return mEmptying; }
  bool IsPouring() const { return mPouring; }
  const cSoundPtr& GetBackgroundSound() const { return mBackgroundSound; }

 private:
  // The click of a held glass: pour, table, sink, scales, in that order; false when it
  // changed nothing.
  bool ClickWithGlass();
  // The held glass over the other once it has poured: raised beside it and tipped
  // towards it, so that both levels show, until the pointer leaves the other.
  void TakePouringPose(const cMgVessel& into);
  // The cursor over the glasses, set only when the choice changes, so that a shape set by
  // someone else (the exit's) stays; none while the pointer is over the exit.
  void FollowCursor();
  // What Hide and the destructor both give back: the loop stopped, the cursor shown.
  void StopLoopAndShowCursor();

  cMgScalesPan mPans[kPans];
  cMgVessel mGlasses[2];
  cMgVessel* mHeld = nullptr;
  cMgScalesPan* mCurrentPan = nullptr;
  cGameObject* mTable = nullptr;
  cGameObject* mSink = nullptr;
  cVector3 mLastCursor;
  cVector3 mHand;
  // The glass poured into, and the held glass's turn and shift beside it; none otherwise.
  const cMgVessel* mPourInto = nullptr;
  float mPourTilt = 0.0f;
  cVector3 mPourShift;
  float mShakeLeft = 0.0f;
  bool mEmptying = false;
  bool mPouring = false;
  // The shape FollowCursor chose last; none after the exit had the pointer.
  cNameId mCursorChoice;
  cSoundPtr mBackgroundSound;
};
