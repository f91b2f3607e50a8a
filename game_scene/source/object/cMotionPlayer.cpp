/*
 * Advances a clip time, maps it onto the motion's key times and blends the two surrounding keys
 * into the owner's matrix and colour. Play() picks the clip and its range, SetTime() rebuilds the
 * key cursor for an arbitrary time, and Update() moves that cursor along the direction of play
 * before ApplyPose() writes the result. Poses are computed from the base stored by Rebase(), not
 * from the previous frame, so rounding errors do not build up.
 */
#include "game_scene/source/object/cMotionPlayer.h"

#include <algorithm>
#include <cmath>

#include "game_scene/source/object/cTransform.h"
#include "platform/gfx/gfx_math.h"

using platform::GfxQuaternion;

cMotionPlayer::cMotionPlayer(cTransform* owner, const cNameIdPair& motion) : mMotionId(motion), mOwner(owner) {
  platform::MatrixIdentity(&mBase);
  mScene.SetById(motion.first);
  // mMotion points into the scene's data, so it is usable only while mScene holds that scene.
  if (mScene && mScene->GetScene()) mMotion = mScene->GetScene()->FindMotion(motion.second);
  if (mOwner) Rebase(mOwner->local);
}

float cMotionPlayer::GetSpeed(cNameId id) const {
  auto found = mSpeeds.find(id);
  return found == mSpeeds.end() ? 0.0f : found->second;
}

void cMotionPlayer::SetSpeed(cNameId id, float value) {
  mSpeeds[id] = value;
  // The elapsed time is kept, so the fraction played shifts: 1 second of 2 is half, but a quarter
  // once the duration is 4.
  if (id == mClipName && id.Value() != -1) mDuration = value;
}

void cMotionPlayer::SetLoop(cNameId id, bool loop) {
  mLoops[id] = loop;
  if (id == mClipName && id.Value() != -1) mState = loop ? (mState | kLooping) : (mState & ~kLooping);
}

// Play() builds the state anew, so a direction set before it is lost.
void cMotionPlayer::SetReverse(bool reverse) { mState = reverse ? (mState | kBackwards) : (mState & ~kBackwards); }

void cMotionPlayer::Resume() {
  if (mClipName.Value() != -1) mState |= kPlaying;
}

// Splits the matrix into row lengths, kept as the base scale, and a rotation with translation,
// kept in mBase. A row (0, 2, 0) gives scale 2 and direction (0, 1, 0). Scale stays apart because
// scale keys are added to it.
void cMotionPlayer::Rebase(const cMatrix& local) {
  float rows[3][3];
  bool degenerate = false;
  for (int r = 0; r < 3; ++r) {
    const float length = std::sqrt(local.m[r][0] * local.m[r][0] + local.m[r][1] * local.m[r][1] + local.m[r][2] * local.m[r][2]);
    mBaseScale[r] = length;
    if (length == 0.0f) degenerate = true;
    for (int c = 0; c < 3; ++c) rows[r][c] = length != 0.0f ? local.m[r][c] / length : 0.0f;
  }
  platform::GfxMatrix rotation;
  platform::MatrixIdentity(&rotation);
  // A row of zero length has no direction, so the whole rotation falls back to identity.
  if (!degenerate) {
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) rotation.m[r][c] = rows[r][c];
    }
  }
  GfxQuaternion q;
  platform::QuaternionRotationMatrix(&q, &rotation);
  const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (length >= 0.0001f) q = {q.x / length, q.y / length, q.z / length, q.w / length};
  platform::MatrixRotationQuaternion(&mBase, &q);
  for (int c = 0; c < 3; ++c) mBase.m[3][c] = local.m[3][c];
}

float cMotionPlayer::KeyTime(std::uint32_t key) const {
  return mScene->GetScene()->KeyTimes()[mMotion->keyTimes.first + key];
}

void cMotionPlayer::Play(cNameId id) {
  // Asking again for a loop already running must not restart it; a clip that does not loop starts
  // over.
  if (id == mClipName && TestFlags(kLooping | kPlaying)) return;
  if (!mMotion) return;
  if (id == DefaultNameId() || id.Value() == -1) return;
  const cGScene* scene = mScene->GetScene();
  const GSceneClip* clip = nullptr;
  for (std::uint32_t c = mMotion->clips.first; c < mMotion->clips.end && !clip; ++c) {
    if (scene->Name(scene->Clips()[c].name) == id) clip = &scene->Clips()[c];
  }
  if (!clip) return;
  mClipName = id;
  mStart = clip->start;
  mEnd = clip->end;
  auto loop = mLoops.find(id);
  mState = kPlaying | (loop != mLoops.end() && loop->second ? kLooping : 0);
  auto speed = mSpeeds.find(id);
  mDuration = speed != mSpeeds.end() ? speed->second : clip->length;
  // A clip whose end lies before its start plays backwards: 3 to 1 becomes the range 1 to 3,
  // entered at its full duration.
  if (mEnd >= mStart) {
    SetTime(0.0f);
  } else {
    mState |= kBackwards;
    std::swap(mStart, mEnd);
    SetTime(mDuration);
  }
}

void cMotionPlayer::SetTime(float t) {
  if (!mMotion) return;
  // With a duration of 2, time 5 wraps to 1 in a loop and otherwise stops at 2.
  if (t > mDuration) t = (TestFlags(kLooping) && mDuration > 0.0f) ? std::fmod(t, mDuration) : mDuration;
  mTime = t;
  const std::uint32_t keys = mMotion->keyTimes.Count();
  if (keys == 0) return;
  const float lo = std::min(mStart, mEnd), hi = std::max(mStart, mEnd);
  const float f = mDuration != 0.0f ? t / mDuration : 1.0f;
  const float h = lo + (hi - lo) * f;
  // Narrows the keys to those inside the clip: with keys at 0, 1, 2, 3 and 4, a clip from 1 to 3
  // uses the keys at 1 and 3 as its limits.
  mFirstKey = 0;
  while (mFirstKey + 1 < keys && KeyTime(mFirstKey) < lo) ++mFirstKey;
  mLastKey = keys - 1;
  while (mLastKey > mFirstKey && KeyTime(mLastKey) > hi) --mLastKey;
  mFirstTime = KeyTime(mFirstKey);
  mLastTime = KeyTime(mLastKey);
  mPrevious = mNext = mFirstKey;
  while (mNext < mLastKey && h > KeyTime(mNext)) {
    mPrevious = mNext;
    ++mNext;
  }
  // Update() poses only while playing, so the flag is forced on for a step of zero length.
  // Restoring the state keeps a stopped player stopped.
  const std::uint32_t saved = mState;
  // Forwards for the pose, as morph clips do: a reversed loop at 0 must not wrap to its end.
  mState = (mState | kPlaying) & ~kBackwards;
  Update(0.0f);
  mState = saved;
}

void cMotionPlayer::Update(float dt) {
  if (!(mState & kPlaying) || !mMotion) return;
  const bool loop = (mState & kLooping) != 0;
  if (!(mState & kBackwards)) {
    mTime += dt;
    if (mDuration == 0.0f) {
      if (!loop) mState &= ~kPlaying;
    } else if (mTime >= mDuration) {
      if (!loop) {
        mTime = mDuration;
        mState &= ~kPlaying;
      } else {
        mTime = std::fmod(mTime, mDuration);
        // The search below only moves forwards, so a wrapped time must start again from the first
        // key.
        mPrevious = mNext = mFirstKey;
      }
    }
  } else {
    mTime -= dt;
    if (mDuration == 0.0f) mState &= ~kPlaying;
    if (mTime <= 0.0f) {
      if (!loop || mDuration <= 0.0f) {
        mTime = 0.0f;
        mState &= ~kPlaying;
      } else {
        // With a duration of 2, a time of -0.2 becomes 1.8.
        mTime = mDuration - std::fmod(-mTime, mDuration);
        mPrevious = mNext = mLastKey;
      }
    }
  }
  if (mMotion->keyTimes.Count() == 0) return;
  const float f = mDuration != 0.0f ? mTime / mDuration : 1.0f;
  const float h = mFirstTime + (mLastTime - mFirstTime) * f;
  if (!(mState & kBackwards)) {
    while (h > KeyTime(mNext) && mNext < mLastKey) {
      mPrevious = mNext;
      ++mNext;
    }
  } else {
    while (KeyTime(mPrevious) > h && mPrevious > mFirstKey) {
      mNext = mPrevious;
      --mPrevious;
    }
  }
  ApplyPose(h);
}

void cMotionPlayer::ApplyPose(float h) {
  if (!mOwner) return;
  const cGScene* scene = mScene->GetScene();
  const float span = KeyTime(mNext) - KeyTime(mPrevious);
  // A single key or two keys at the same time would divide by zero; the earlier key is used as it
  // is.
  const float u = (mPrevious == mNext || span == 0.0f) ? 0.0f : (h - KeyTime(mPrevious)) / span;
  // A track may hold fewer keys than there are key times; it is skipped while the cursor is past
  // its end.
  auto reaches = [this](const GSceneRange& track) { return mNext < track.Count(); };
  auto lerp = [u](float a, float b) { return a + u * (b - a); };

  cMatrix pose;
  platform::MatrixIdentity(&pose);
  bool posed = false;
  if (reaches(mMotion->rotationKeys)) {
    const GSceneVec4& a = scene->Vec4s()[mMotion->rotationKeys.first + mPrevious];
    const GSceneVec4& b = scene->Vec4s()[mMotion->rotationKeys.first + mNext];
    const GfxQuaternion qa{a.x, a.y, a.z, a.w}, qb{b.x, b.y, b.z, b.w};
    GfxQuaternion q;
    platform::QuaternionSlerp(&q, &qa, &qb, u);
    platform::MatrixRotationQuaternion(&pose, &q);
    posed = true;
  }
  // Scale keys are offsets: base 2 with key 0.5 gives 2.5.
  float scale[3] = {mBaseScale[0], mBaseScale[1], mBaseScale[2]};
  if (reaches(mMotion->scaleKeys)) {
    const GSceneVec3& a = scene->Vec3s()[mMotion->scaleKeys.first + mPrevious];
    const GSceneVec3& b = scene->Vec3s()[mMotion->scaleKeys.first + mNext];
    scale[0] += lerp(a.x, b.x);
    scale[1] += lerp(a.y, b.y);
    scale[2] += lerp(a.z, b.z);
    posed = true;
  }
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) pose.m[r][c] *= scale[r];
  }
  if (reaches(mMotion->translationKeys)) {
    const GSceneVec3& a = scene->Vec3s()[mMotion->translationKeys.first + mPrevious];
    const GSceneVec3& b = scene->Vec3s()[mMotion->translationKeys.first + mNext];
    pose.m[3][0] = lerp(a.x, b.x);
    pose.m[3][1] = lerp(a.y, b.y);
    pose.m[3][2] = lerp(a.z, b.z);
    posed = true;
  }
  // If no track reached the cursor, the local matrix keeps its present value.
  if (posed) {
    platform::MatrixMultiply(&mOwner->local, &pose, &mBase);
    mOwner->MarkChanged();
  }
  if (reaches(mMotion->colorKeys)) {
    const GSceneVec4& a = scene->Vec4s()[mMotion->colorKeys.first + mPrevious];
    const GSceneVec4& b = scene->Vec4s()[mMotion->colorKeys.first + mNext];
    // Colour keys replace the owner's colour outright; no base colour is involved.
    mOwner->color = cColor(lerp(a.x, b.x), lerp(a.y, b.y), lerp(a.z, b.z), lerp(a.w, b.w));
    mOwner->stale |= cTransform::kColorStale;
  }
}

