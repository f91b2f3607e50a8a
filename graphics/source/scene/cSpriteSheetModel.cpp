#include "graphics/source/scene/cSpriteSheetModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/source/scene/cGScene.h"
#include "graphics/source/scene/cModelRef.h"

cSpriteSheetModel::cSpriteSheetModel(cModelRef* model) : cModelInstance(model) {
  mSheet = &model->GetScene()->Records<GSceneSpriteSheet>(kGSceneSpriteSheets)[model->GetNode()->kindRecord];
}

void cSpriteSheetModel::Play(cNameId clip) {
  const GSceneClip* found = FindClip(clip);
  if (!found) return;
  mClip = *found;
  mClipId = clip;
  TakeFlags(clip);
  mLength = LengthOf(clip, found->length);
  SetTime(0.0f);
}

int cSpriteSheetModel::FrameAt(float fraction) const {
  // Frame numbers come from the file: keep the conversion to int defined.
  const double frame = std::trunc(mClip.start + (static_cast<double>(mClip.end) - mClip.start) * fraction + 0.5);
  if (!(frame > -2147483648.0)) return 0;
  if (frame > 2147483647.0) return 2147483647;
  return static_cast<int>(frame);
}

void cSpriteSheetModel::Update(float dt) {
  if (!(mFlags & kPlaying)) return;
  if (mFlags & kReverse) {
    mTime -= dt;
    if (mTime <= 0.0f) {
      if ((mFlags & kLoop) && mLength > 0.0f) {
        mTime += mLength;
      } else {
        mFlags &= ~kPlaying;
        mTime = 0.0f;
      }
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
    }
  }
  const float fraction = mLength > 0.0f ? mTime / mLength : 0.0f;
  int frame = FrameAt(fraction);
  // The frame count is the file's 32-bit value: the last frame is kept within int.
  const std::uint32_t count = mSheet->frameCount;
  const int last = count > 0 ? static_cast<int>(std::min<std::uint32_t>(count - 1, INT32_MAX)) : 0;
  if (frame > last) frame = last;
  ShowFrame(frame);
}

void cSpriteSheetModel::SetTime(float t) {
  const float fraction = mLength > 0.0f ? std::fmin(t, mLength) / mLength : 0.0f;
  mTime = t;
  ShowFrame(FrameAt(fraction));
}

void cSpriteSheetModel::ShowFrame(int frame) {
  mFrame = frame;
  // The file's 32-bit column count (checked non-zero at load), divided in 64 bits so
  // that no count turns negative.
  const std::int64_t columns = mSheet->columns;
  mModel->SetTextureOffset(mSheet->cellWidth * static_cast<float>(frame % columns),
                           mSheet->cellHeight * static_cast<float>(frame / columns));
}
