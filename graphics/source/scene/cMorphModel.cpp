/*
 * Animates a node by blending vertex elements between two neighbouring keys. Play maps a clip to a
 * range of keys, Update advances the time and moves a pair of key cursors through that range, and
 * WriteVertices blends the channels into the model's own vertex copy. SetTime places the cursors
 * afresh and borrows Update to show the pose.
 */
#include "graphics/source/scene/cMorphModel.h"

#include <cmath>
#include <cstring>

#include "graphics/source/scene/cGScene.h"
#include "graphics/source/scene/cModelRef.h"
#include "graphics/source/scene/cVertexLayout.h"

// Rebuild makes any own vertex copy only after this constructor, so no pose can be written here.
cMorphModel::cMorphModel(cModelRef* model) : cModelInstance(model) {
  const cGScene* scene = model->GetScene();
  const GSceneNode* node = model->GetNode();
  const GSceneMorph& morph = scene->Records<GSceneMorph>(kGSceneMorphs)[node->kindRecord];
  const cGScene::VertexData& data = scene->Vertices(node->vertexBuffer);
  const cVertexLayout layout(data.format, data.elements);
  const auto* channels = scene->Records<GSceneMorphChannel>(kGSceneMorphChannels);
  for (std::uint32_t c = morph.channels.first; c < morph.channels.end; ++c) {
    std::uint32_t offset = 0;
    layout.FindElement(channels[c].usage, channels[c].usageIndex, &offset, nullptr);  // checked at load
    mOffsets.push_back(offset);
  }
  mKeyTimes = scene->KeyTimes() + node->keyTimes.first;
  mKeyCount = node->keyTimes.Count();
}

void cMorphModel::Play(cNameId clip) {
  // A looping clip that is already playing runs on; a clip that does not loop starts again.
  if (clip == mClipId && (mFlags & kLoop) && (mFlags & kPlaying)) return;
  const GSceneClip* found = FindClip(clip);
  if (!found) return;
  mClip = *found;
  mClipId = clip;
  // Without keys mHasKeys stays false, so Update and SetTime write no vertices.
  if (mKeyCount == 0) return;
  TakeFlags(clip);
  // A start after the last key time has no first key: the clip stands at the last key.
  mFirst = 0;
  while (mFirst + 1 < mKeyCount && KeyTime(mFirst) < found->start) ++mFirst;
  // Stops at the first key at or after the clip's end, or at the last key. With keys at 0, 1, 2
  // and 3, a clip from 1 to 2 uses the second and third.
  mLast = 0;
  while (mLast + 1 < mKeyCount && KeyTime(mLast) < found->end) ++mLast;
  if (mLast < mFirst) mLast = mFirst;
  mCurrent = mNext = mFirst;
  mHasKeys = true;
  mLength = LengthOf(clip, found->length);
  SetTime((mFlags & kReverse) ? mLength : 0.0f);
}

void cMorphModel::Update(float dt) {
  if (!mHasKeys || !(mFlags & kPlaying)) return;
  const bool reverse = (mFlags & kReverse) != 0;
  if (reverse) {
    mTime -= dt;
    if (mTime <= 0.0f) {
      if ((mFlags & kLoop) && mLength > 0.0f) {
        mTime += mLength;
      } else {
        mFlags &= ~kPlaying;
        mTime = 0.0f;
      }
      // The cursors only walk one way within a pass, so a wrap or stop sends them back to the end
      // where the pass begins.
      mCurrent = mNext = mLast;
    }
  } else {
    mTime += dt;
    if (mTime > mLength) {
      if ((mFlags & kLoop) && mLength > 0.0f) {
        mTime = std::fmod(mTime, mLength);
      } else {
        mFlags &= ~kPlaying;
        mTime = mLength;
      }
      mCurrent = mNext = mFirst;
    }
  }
  const float fraction = mLength > 0.0f ? mTime / mLength : 0.0f;
  // Play time is stretched over the key range: keys from 2 to 4 with a length of 1 give 2.5 at
  // time 0.25. Between keys at 2 and 3 the blend below is then 0.5.
  const float c = KeyTime(mFirst) + (KeyTime(mLast) - KeyTime(mFirst)) * fraction;
  if (reverse) {
    while (mCurrent > mFirst && c < KeyTime(mCurrent)) {
      mNext = mCurrent;
      --mCurrent;
    }
  } else {
    while (mNext < mLast && c > KeyTime(mNext)) {
      mCurrent = mNext;
      ++mNext;
    }
  }
  float t = 0.0f;
  const float span = KeyTime(mNext) - KeyTime(mCurrent);
  // Equal cursors or equal key times would divide by zero; the blend stays 0 and shows the current
  // key.
  if (mCurrent != mNext && span != 0.0f) t = 1.0f - (KeyTime(mNext) - c) / span;
  // Rounds to the nearer key: 0.4 gives 0 and 0.5 gives 1.
  if (mClip.flags == kClipSteppedKeys) t = std::trunc(t + 0.5f);
  WriteVertices(t);
}

void cMorphModel::WriteVertices(float t) {
  const cGScene* scene = mModel->GetScene();
  const GSceneNode* node = mModel->GetNode();
  const GSceneMorph& morph = scene->Records<GSceneMorph>(kGSceneMorphs)[node->kindRecord];
  const auto* channels = scene->Records<GSceneMorphChannel>(kGSceneMorphChannels);
  const auto* keys = scene->Records<GSceneMorphKey>(kGSceneMorphKeys);
  unsigned char* vertices = mModel->OwnVertices();
  const std::uint32_t stride = mModel->GetStride();
  const std::uint32_t count = node->vertices.Count();
  if (!vertices) return;
  for (std::uint32_t c = morph.channels.first; c < morph.channels.end; ++c) {
    const GSceneMorphChannel& channel = channels[c];
    const GSceneRange& from = keys[channel.firstKey + mCurrent].values;
    const GSceneRange& to = keys[channel.firstKey + mNext].values;
    // Offsets were stored from zero, while channel numbers run through the whole scene table.
    const std::uint32_t offset = mOffsets[c - morph.channels.first];
    const int n = channel.valueKind == 1 ? 2 : 3;
    const float* a = channel.valueKind == 1 ? &scene->Vec2s()[from.first].x : &scene->Vec3s()[from.first].x;
    const float* b = channel.valueKind == 1 ? &scene->Vec2s()[to.first].x : &scene->Vec3s()[to.first].x;
    for (std::uint32_t j = 0; j < count; ++j) {
      float value[3];
      for (int k = 0; k < n; ++k) value[k] = a[j * n + k] + t * (b[j * n + k] - a[j * n + k]);
      // Only this channel's element is overwritten; the rest of the vertex keeps its copied
      // values.
      std::memcpy(vertices + static_cast<std::size_t>(j) * stride + offset, value, sizeof(float) * n);
    }
  }
  mModel->MarkOwnVerticesChanged();
}

void cMorphModel::SetTime(float t) {
  mTime = t;
  if (!mHasKeys) return;
  // With a length of 2, a time of 5 becomes 1 when looping and 2 otherwise.
  if (mTime > mLength) mTime = ((mFlags & kLoop) && mLength > 0.0f) ? std::fmod(mTime, mLength) : mLength;
  const float fraction = mLength > 0.0f ? mTime / mLength : 0.0f;
  const float c = KeyTime(mFirst) + (KeyTime(mLast) - KeyTime(mFirst)) * fraction;
  mCurrent = mNext = mFirst;
  while (mNext < mLast && c > KeyTime(mNext)) {
    mCurrent = mNext;
    ++mNext;
  }
  // Update does nothing unless playing, so the bit is forced for one call; restoring the flags
  // keeps a paused clip paused.
  const std::uint32_t saved = mFlags;
  mFlags = (mFlags | kPlaying) & ~kReverse;
  // Update(0) shows the pose of this time; forwards so that a time of 0 stays at 0.
  Update(0.0f);
  mFlags = saved;
}
