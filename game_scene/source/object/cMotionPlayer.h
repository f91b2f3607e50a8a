// Plays a key-framed motion of a "gscene" resource on an object's local matrix and
// colour, relative to the pose the object had when the player was last rebased. For a
// motion clip, the "speed" of a description is the clip's playing time in seconds.
// Main thread only.
#pragma once

#include <cstdint>
#include <map>

#include "basic/source/win32/cNameIdPair.h"
#include "game_scene/source/object/cAnimatable.h"
#include "graphics/source/directx/cMatrix.h"
#include "graphics/source/scene/cGSceneResource.h"
#include "resource_man/source/cResourcePtr.h"

class cTransform;

class cMotionPlayer : public cAnimatable {
 public:
  // {gscene resource id, motion name id}; a missing scene or motion leaves the player
  // without a motion, and every operation then does nothing.
  cMotionPlayer(cTransform* owner, const cNameIdPair& motion);

  cNameId GetCurrentId() const override { return mClipName; }
  bool TestFlags(std::uint32_t mask) const override { return (mState & mask) == mask; }
  float GetTime() const override { return mTime; }
  float GetSpeed(cNameId id) const override;
  float GetDuration() const override { return mDuration; }
  void SetSpeed(cNameId id, float value) override;
  void SetLoop(cNameId id, bool loop) override;
  void SetTime(float seconds) override;
  void SetPosition(float fraction) override { SetTime(fraction * mDuration); }
  void SetReverse(bool reverse) override;
  void Play(cNameId id) override;
  void Resume() override;
  void Stop() override { mState &= ~kPlaying; }
  void Update(float dt) override;

  // Takes the pose to animate from: the rotation and scale of the local matrix.
  void Rebase(const cMatrix& local);

  cTransform* GetOwner() const { return mOwner; }
  const cNameIdPair& GetMotion() const { return mMotionId; }
  bool HasMotion() const { return mMotion != nullptr; }
  std::uint32_t GetState() const { return mState; }

 private:
  float KeyTime(std::uint32_t key) const;
  void ApplyPose(float h);

  std::map<cNameId, float> mSpeeds;
  std::map<cNameId, bool> mLoops;
  cResourcePtr<cGSceneResource> mScene;
  const GSceneMotion* mMotion = nullptr;
  cNameIdPair mMotionId;
  cTransform* mOwner;
  cMatrix mBase;
  float mBaseScale[3] = {1, 1, 1};
  // The current clip.
  cNameId mClipName;
  float mStart = 0, mEnd = 0, mDuration = 0;
  // The key cursor, in key indices of the motion.
  std::uint32_t mFirstKey = 0, mNext = 0, mPrevious = 0, mLastKey = 0;
  float mFirstTime = 0, mLastTime = 0;
  std::uint32_t mState = 0;
  float mTime = 0;
};

