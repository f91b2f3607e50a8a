// One clip of a skinned node, as the mixer plays it: the bone channels it drives, its
// fade state and weight, and its place in the node's key times.
#pragma once

#include <cstdint>
#include <vector>

#include "basic/source/cArray.h"
#include "graphics/source/scene/GSceneRecords.h"
#include "graphics/source/scene/cModelBone.h"

class cGScene;

class cAnimationTrack {
 public:
  enum State : std::uint32_t { kFadingIn = 0, kPlaying = 1, kFadingOut = 2, kFinished = 3 };
  struct Parameters {
    float maxWeight = 1.0f;
    float fadeTime = 0.0f;
    float fadeOutEnd = 0.0f;
    float length = 1.0f;
  };
  struct Channel {
    cModelBone* bone;
    const GSceneVec3* scaleKeys;  // null when the channel has none of the kind
    const GSceneVec4* rotationKeys;
    const GSceneVec3* translationKeys;
  };

  // Binds the skeleton's channels to the bones of the tree by name.
  cAnimationTrack(const cGScene& scene, const GSceneNode& node, const GSceneClip& clip,
                  std::vector<cModelBone>& roots);

  void Start(std::uint32_t layer, const Parameters& parameters);
  void Advance(float dt);
  // Adds this track's keys, scaled by its blend factor, to the bones' accumulators.
  void Apply();
  void StartFadeOut();

  State GetState() const { return mState; }
  std::uint32_t GetLayer() const { return mLayer; }
  float GetWeight() const { return mWeight; }
  float GetTime() const { return mTime; }
  float GetLength() const { return mLength; }
  void SetLength(float length) { mLength = length; }
  void SetBlendFactor(float factor) { mBlendFactor = factor; }
  std::uint32_t GetCurrentKey() const { return mCurrent; }
  std::uint32_t GetNextKey() const { return mNext; }
  std::uint32_t GetChannelCount() const { return static_cast<std::uint32_t>(mChannels.size()); }

 private:
  void KeySearch(float x);

  std::vector<Channel> mChannels;
  State mState = kFinished;
  std::uint32_t mLayer = 0;
  std::uint32_t mFirst = 0, mLast = 0, mCurrent = 0, mNext = 0;
  float mMaxWeight = 1.0f, mFadeTime = 0.0f, mFadeOutEnd = 0.0f, mLength = 1.0f;
  float mBlendFactor = 1.0f;
  float mWeight = 1.0f, mTime = 0.0f, mFadeTimer = 0.0f;
  const float* mKeyTimes = nullptr;
  std::uint32_t mKeyCount = 0;
};
