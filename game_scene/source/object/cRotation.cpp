/*
 * Turns cursor movement into a position of the object's motion. A press claims the shared gDragged
 * pointer, each input pass with the button held recomputes the turn from the cursor, and release
 * plays the sound and clears the pointer. OnLoaded has to run first: it measures the offset from
 * the bounds centre to the origin, which gives a plain rotation its reference direction. Without a
 * motion of positive length, input is ignored.
 */
#include "game_scene/source/object/cRotation.h"

#include <algorithm>
#include <cmath>

#include "basic/source/win32/cLog.h"
#include "game_scene/source/object/ControlInput.h"
#include "game_scene/source/object/cModelVisual.h"
#include "game_scene/source/object/cMotionPlayer.h"
#include "game_scene/source/object/cSoundNameProperty.h"
#include "graphics/source/directx/Geometry.h"

static const char kLogSource[] = "..\\..\\game_scene\\source\\object\\cRotation.cpp";

namespace {

cRotation* gDragged = nullptr;

// One unit in the last place below 180 / pi in single precision.
constexpr float kDegreesPerRadian = 57.2957763671875f;

cNameId ReleaseSoundId() {
  static const cNameId id("release_snd");
  return id;
}

// Maps degrees into 0 to 360: -90 gives 270 and 450 gives 90. A negative whole turn gives 360, not
// 0, which puts the motion at its end.
float WrapDegrees(float a) {
  if (a < 0.0f) return 360.0f - std::fmod(-a, 360.0f);
  return std::fmod(a, 360.0f);
}

cVector3 WorldPosition(const cGameObject* object) {
  const cMatrix& world = object->GetWorldMatrix();
  return cVector3(world.m[3][0], world.m[3][1], world.m[3][2]);
}

}  // namespace

cRotation* cRotation::GetDragged() { return gDragged; }

cRotation::cRotation(cNameId name, cGameObject* parent) : cGameObject(name, parent) {
  SetVisual(new cModelVisual(this));
  cPropertyMap& map = GetProperties();
  map.AddFloatProperty(cNameId("angle"), this, &cRotation::GetAngleProperty, &cRotation::SetAngleProperty);
  map.AddBoolProperty(cNameId("ring"), this, &cRotation::GetRingProperty, &cRotation::SetRingProperty);
  map.Set(ReleaseSoundId(), cPropertyRef(new cSoundNameProperty(&mReleaseSound)));
  // A new rotation in the live scene ends any drag; one built apart by a loader thread
  // must not touch main-thread state.
  if (IsInLiveScene(this)) gDragged = nullptr;
}

cRotation::~cRotation() {
  if (gDragged == this) gDragged = nullptr;
  // The accessor points at mReleaseSound, so it leaves the properties before the sound goes.
  GetProperties().Set(ReleaseSoundId(), cPropertyRef());
  mReleaseSound.Reset();
}

cNameId cRotation::GetTypeId() const {
  static const cNameId id("rotation");
  return id;
}

bool cRotation::HasUsableMotion() const {
  const cMotionPlayer* motion = GetMotionPlayer();
  return motion && motion->GetDuration() > 0.0f;
}

void cRotation::OnLoaded() {
  static const cNameId rotateId("rotate");
  GetAnimationController().Play(rotateId);
  GetAnimationController().Stop(rotateId);
  // Brings the world matrix and bounds up to date for the offset measured below.
  UpdateHierarchy(false, false);
  const cBox& bounds = GetWorldBounds();
  const cVector3 centre = (bounds.min + bounds.max) * 0.5f;
  mPivotOffset = WorldPosition(this) - centre;
  mAngle = 0.0f;
  static const cNameId filterId("filter");
  const bool filtered = true;
  cPropertyRef filter = GetProperties().Get(filterId);
  if (filter) filter->SetBool(&filtered);
  if (!HasUsableMotion()) {
    LOG(kLogLocated, "rotation %s has no motion \"rotate\" of some length; it does not turn\n",
        GetName().GetString().c_str());
  }
}

bool cRotation::OnInput() {
  if (!HasUsableMotion()) return false;
  cMotionPlayer* motion = GetMotionPlayer();
  const cVector3 cursor = GetCursorPoint();
  const cVector3 position = WorldPosition(this);
  if (LeftButtonWentDown()) {
    // A nearer rotation takes the drag over from one that claimed the press before it; at equal z
    // the holder keeps it.
    if (IsPointedAt(this) && (!gDragged || position.z < WorldPosition(gDragged).z)) {
      mAngle = motion->GetTime() / motion->GetDuration() * 360.0f;
      mLastCursor = cursor;
      gDragged = this;
      // A ring measures from the press point instead of the bounds centre.
      if (mRing) mPivotOffset = position - cursor;
    } else if (gDragged == this) {
      gDragged = nullptr;
    }
    return false;
  }
  if (IsLeftButtonDown()) {
    if (gDragged != this) return false;
    // c points from the origin to the cursor, r from the origin to the reference point. With r =
    // (1, 0) and c = (0, 1), cross is 1 and d is 90, so a plain rotation gets -90, wrapped to 270,
    // and the motion goes to 0.75. A ring pressed at 30 gets -60, wrapped to 300.
    cVector3 c(cursor.x - position.x, cursor.y - position.y, 0.0f);
    cVector3 r(-mPivotOffset.x, -mPivotOffset.y, 0.0f);
    Vec3Normalize(c);
    Vec3Normalize(r);
    const float cross = c.y * r.x - c.x * r.y;
    // Rounding can carry the dot product just past 1, where acos would give NaN; hence the clamp.
    const float d = std::acos(std::clamp(c.Dot(r), -1.0f, 1.0f)) * kDegreesPerRadian;
    float turn;
    if (!mRing) {
      mAngle = WrapDegrees(cross >= 0.0f ? -d : d);
      turn = mAngle;
    } else {
      // The stored angle keeps its value from the press.
      turn = WrapDegrees(mAngle + (cross > 0.0f ? -d : d));
    }
    motion->SetPosition(std::clamp(turn / 360.0f, 0.0f, 1.0f));
    mLastCursor = cursor;
    return false;
  }
  if (gDragged == this) {
    PlayEffectSound(mReleaseSound);
    gDragged = nullptr;
  }
  return false;
}
