/*
 * Samples one clip's keys at the current time and adds the interpolated values to the bones it
 * drives. The constructor ties channels to bones and the clip to a key range; Start resets time
 * and fade, Advance moves both on, and Apply does the sampling. Apply scales by the blend factor
 * set from outside, not by the fade weight, so the caller has to turn weights into factors before
 * it.
 */
#include "graphics/source/scene/cAnimationTrack.h"

#include <algorithm>
#include <cmath>

#include "graphics/source/scene/cGScene.h"
#include "platform/gfx/gfx_math.h"

namespace {

// Searches depth first, a parent before its children, so the first bone met wins among equal
// names.
cModelBone* FindBone(std::vector<cModelBone>& bones, const cGScene& scene, cNameId name) {
  for (cModelBone& bone : bones) {
    if (scene.Name(bone.record.name) == name) return &bone;
    if (cModelBone* found = FindBone(bone.children, scene, name)) return found;
  }
  return nullptr;
}

}  // namespace

cAnimationTrack::cAnimationTrack(const cGScene& scene, const GSceneNode& node, const GSceneClip& clip,
                                 std::vector<cModelBone>& roots) {
  const GSceneSkeleton& skeleton = scene.Records<GSceneSkeleton>(kGSceneSkeletons)[node.kindRecord];
  const auto* channels = scene.Records<GSceneBoneChannel>(kGSceneBoneChannels);
  for (std::uint32_t c = skeleton.channels.first; c < skeleton.channels.end; ++c) {
    const GSceneBoneChannel& channel = channels[c];
    cModelBone* bone = FindBone(roots, scene, scene.Name(channel.bone));
    if (!bone) continue;
    // Holds raw pointers into the bone tree and the scene's key tables: both must outlive the
    // track, and the bone vectors must not reallocate.
    mChannels.push_back({bone, channel.scaleKeys.Count() ? scene.Vec3s() + channel.scaleKeys.first : nullptr,
                         channel.rotationKeys.Count() ? scene.Vec4s() + channel.rotationKeys.first : nullptr,
                         channel.translationKeys.Count() ? scene.Vec3s() + channel.translationKeys.first : nullptr});
  }
  mKeyTimes = scene.KeyTimes() + node.keyTimes.first;
  mKeyCount = node.keyTimes.Count();
  // Each end settles on the first key at or after the clip's bound, else on the last key: with
  // keys at 0, 1, 2, 3 a clip from 1 to 2.5 gives mFirst 1 and mLast 3.
  if (mKeyCount > 1) {
    while (mFirst + 1 < mKeyCount && clip.start > mKeyTimes[mFirst]) ++mFirst;
    while (mLast + 1 < mKeyCount && mKeyTimes[mLast] < clip.end) ++mLast;
  }
  mCurrent = mNext = mFirst;
}

void cAnimationTrack::Start(std::uint32_t layer, const Parameters& p) {
  mLayer = layer;
  mState = kFadingIn;
  mMaxWeight = p.maxWeight;
  mFadeTime = p.fadeTime;
  mFadeOutEnd = p.fadeOutEnd;
  mLength = p.length;
  mWeight = 0.0f;
  mTime = 0.0f;
  mFadeTimer = 0.0f;
  KeySearch(0.0f);
}

void cAnimationTrack::StartFadeOut() {
  mState = kFadingOut;
  mFadeTimer = 0.0f;
}

void cAnimationTrack::KeySearch(float x) {
  mTime = x;
  mCurrent = mNext = mFirst;
  while (mKeyCount > 0 && mNext < mLast && x > mKeyTimes[mNext]) {
    mCurrent = mNext;
    ++mNext;
  }
}

void cAnimationTrack::Advance(float dt) {
  mFadeTimer += dt;
  mTime += dt;
  if (mState == kFadingIn) {
    // A fade time of 0.5 and a step of 0.1 add 0.2 per call; a zero fade time jumps to the maximum
    // without dividing.
    mWeight = mFadeTime > 0.0f ? std::min(mWeight + dt / mFadeTime, mMaxWeight) : mMaxWeight;
    if (mFadeTimer >= mFadeTime) mState = kPlaying;
  } else if (mState == kFadingOut) {
    mWeight = mFadeTime > 0.0f ? std::max(mWeight - dt / mFadeTime, 0.0f) : 0.0f;
    // The timer alone ends the fade-out, so the track may finish before or after its weight
    // reaches zero.
    if (mFadeTimer >= mFadeOutEnd) mState = kFinished;
  }
}

void cAnimationTrack::Apply() {
  if (mKeyCount == 0) return;
  if (mLength > 0.0f && mTime >= mLength) KeySearch(std::fmod(mTime, mLength));
  // A clip of no length shows its start, as morphs and sprite sheets do.
  const float fraction = mLength > 0.0f ? mTime / mLength : 0.0f;
  // Stretches play time over the clip's key span: keys from 2 to 4, length 1 and mTime 0.25 give c
  // = 2.5.
  const float c = mKeyTimes[mFirst] + (mKeyTimes[mLast] - mKeyTimes[mFirst]) * fraction;
  while (mNext < mLast && c > mKeyTimes[mNext]) {
    mCurrent = mNext;
    ++mNext;
  }
  float t = 0.0f;
  const float span = mKeyTimes[mNext] - mKeyTimes[mCurrent];
  if (mCurrent != mNext && span != 0.0f) t = (c - mKeyTimes[mCurrent]) / span;
  const float w = mBlendFactor;
  for (const Channel& channel : mChannels) {
    cModelBone& bone = *channel.bone;
    if (channel.rotationKeys) {
      platform::GfxQuaternion q;
      const GSceneVec4& a = channel.rotationKeys[mCurrent];
      const GSceneVec4& b = channel.rotationKeys[mNext];
      const platform::GfxQuaternion qa{a.x, a.y, a.z, a.w}, qb{b.x, b.y, b.z, b.w};
      platform::QuaternionSlerp(&q, &qa, &qb, t);
      bone.rotation.x += w * q.x;
      bone.rotation.y += w * q.y;
      bone.rotation.z += w * q.z;
      bone.rotation.w += w * q.w;
      bone.rotationWeight += w;
      bone.dirty = true;
    }
    auto lerpInto = [&](const GSceneVec3* keys, GSceneVec3& sum, float& weight) {
      const GSceneVec3& a = keys[mCurrent];
      const GSceneVec3& b = keys[mNext];
      sum.x += w * (a.x + t * (b.x - a.x));
      sum.y += w * (a.y + t * (b.y - a.y));
      sum.z += w * (a.z + t * (b.z - a.z));
      weight += w;
      bone.dirty = true;
    };
    if (channel.scaleKeys) lerpInto(channel.scaleKeys, bone.scale, bone.scaleWeight);
    if (channel.translationKeys) lerpInto(channel.translationKeys, bone.translation, bone.translationWeight);
  }
}
