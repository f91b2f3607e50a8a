/*
 * Keeps an integer value and the position of a thumb object in step. OnLoaded finds the thumb and
 * measures its travel; without one, SetCur and OnInput return at once. While dragging, OnInput
 * calls FollowCursor, which turns the pointer position into a value, and SetCur turns that value
 * into a thumb position.
 */
#include "game_scene/source/object/cSlider.h"

#include "basic/source/win32/cLog.h"
#include "game_scene/source/object/ControlInput.h"
#include "game_scene/source/object/cModelVisual.h"

static const char kLogSource[] = "..\\..\\game_scene\\source\\object\\cSlider.cpp";

namespace {

cNameId RollId() {
  static const cNameId id("roll");
  return id;
}

// An empty box (no model) counts as a point at the origin.
cBox PointIfEmpty(const cBox& box) { return box.IsEmpty() ? cBox(cVector3(), cVector3()) : box; }

}  // namespace

cNameId cSlider::OnChangeId() {
  static const cNameId id("on_change");
  return id;
}

cSlider::cSlider(cNameId name, cGameObject* parent) : cGameObject(name, parent) {
  Connect(OnChangeId(), cObjectDelegatePtr());
  SetVisual(new cModelVisual(this));
  cPropertyMap& map = GetProperties();
  map.AddBoolProperty(cNameId("vertical"), this, &cSlider::GetVerticalProperty, &cSlider::SetVerticalProperty);
  map.AddIntProperty(cNameId("min"), this, &cSlider::GetMinProperty, &cSlider::SetMinProperty);
  map.AddIntProperty(cNameId("max"), this, &cSlider::GetMaxProperty, &cSlider::SetMaxProperty);
  map.AddIntProperty(cNameId("cur"), this, &cSlider::GetCurProperty, &cSlider::SetCurProperty);
}

cNameId cSlider::GetTypeId() const {
  static const cNameId id("slider");
  return id;
}

// Runs the value through SetCur to clamp it to the new limit: with a thumb present, a value of 0
// becomes 10 when the minimum does. "on_change" fires even if the value stays the same.
void cSlider::SetMinProperty(const std::int32_t* value) {
  mMin = *value;
  SetCur(mCur);
}

void cSlider::SetMaxProperty(const std::int32_t* value) {
  mMax = *value;
  SetCur(mCur);
}

void cSlider::OnLoaded() {
  static const cNameId objectId("object");
  cBox track = PointIfEmpty(GetCollisionShape().localBounds);
  mThumb = nullptr;
  for (cGameObject* child : GetChildren()) {
    if (!child->GetProperties().Has(objectId)) continue;
    const std::string kind = child->GetProperties().Get(objectId).ToString();
    if (kind == "button") mThumb = child;
    if (kind == "track") track = PointIfEmpty(child->GetCollisionShape().localBounds);
  }
  if (!mThumb) {
    LOG(kLogLocated, "slider %s has no thumb (no child with object \"button\"); it does not move\n",
        GetName().GetString().c_str());
    return;
  }
  const cBox thumb = PointIfEmpty(mThumb->GetCollisionShape().localBounds);
  // For a track from 0 to 100 and a thumb from -5 to 5, the origin is 5 and the range 90. A
  // pointer at 50 is then 45 along, half way.
  mOrigin = track.min + thumb.max;
  mRange = track.max - track.min;
  mRange.x -= thumb.max.x - thumb.min.x;
  mRange.y -= thumb.max.y - thumb.min.y;
  GetAnimationController().Play(RollId());
  GetAnimationController().Stop(RollId());
}

void cSlider::SetCur(std::int32_t value) {
  if (!mThumb) return;
  if (value < mMin)
    value = mMin;
  else if (value > mMax)
    value = mMax;
  mCur = value;
  float fraction = 0.0f;
  if (mMax != mMin) {
    // The subtraction is done in double because the difference of two 32-bit integers may not fit
    // in one.
    fraction = static_cast<float>(static_cast<double>(mCur) - mMin) / static_cast<float>(static_cast<double>(mMax) - mMin);
  } else if (!mReportedEmptyRange) {
    mReportedEmptyRange = true;
    LOG(kLogLocated, "slider %s has min equal to max (%i); its thumb stays at the start\n",
        GetName().GetString().c_str(), mMin);
  }
  const cVector3 target = mVertical ? cVector3(0.0f, mRange.y * fraction, 0.0f) : cVector3(mRange.x * fraction, 0.0f, 0.0f);
  cMatrix move;
  // Moves by the difference from the offset already applied, since the world matrix contains it:
  // from 20 to a target of 45 the thumb moves 25.
  move.SetTranslation(cVector3(target.x - mThumbOffset.x, target.y - mThumbOffset.y, -mThumbOffset.z));
  mThumb->SetWorldMatrix(mThumb->GetWorldMatrix() * move);
  mThumbOffset = cVector3(target.x, target.y, 0.0f);
  GetAnimationController().SetTime(RollId(), fraction);
  FireEvent(OnChangeId());
}

bool cSlider::OnInput() {
  if (!mThumb) return false;
  // Judged where the press was made (a touch's pointer jumps there with the press): the
  // hover of the frame before says nothing about it.
  mHovering = IsPointedAt(this);
  // A drag starts only with a press on the slider. While the button stays down neither branch
  // runs, so leaving the slider does not end it.
  if (LeftButtonWentDown()) {
    mDragging = mHovering;
  } else if (!IsLeftButtonDown()) {
    mDragging = false;
  }
  if (mDragging != HasFlags(kModal)) SetModal(mDragging);
  if (mDragging) FollowCursor();
  return false;
}

void cSlider::FollowCursor() {
  const cMatrix& world = GetWorldMatrix();
  const cVector3 p = GetCursorPoint() - cVector3(world.m[3][0], world.m[3][1], world.m[3][2]) - mOrigin;
  const float along = mVertical ? p.y : p.x;
  const float range = mVertical ? mRange.y : mRange.x;
  // A thumb as long as the track has nowhere to go.
  if (range <= 0.0f) return;
  const float t = along < 0.0f ? 0.0f : (along > range ? range : along);
  const double span = static_cast<double>(mMax) - mMin;
  // The fraction is cut off: with a span of 100 and a range of 90, 45 gives 50 and 44 gives 48.
  // The sum is made in 64 bits because the span can exceed 32.
  const std::int32_t value = static_cast<std::int32_t>(mMin + static_cast<std::int64_t>(t * span / range));
  // SetCur fires "on_change" on each call, so a pointer resting on the same value must not reach
  // it.
  if (value != mCur) SetCur(value);
}
