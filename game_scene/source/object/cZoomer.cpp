/*
 * Moves and scales a subtree between two fixed scales. ZoomIn and ZoomOut record a target, a speed
 * and a handler; Update then advances the scale and position each frame, Place bounds them and
 * writes the local matrix, and the last frame invokes the handler. mZoomedOut names the state
 * being headed for, so it flips when a zoom starts; comparing mScale with the two constants tells
 * whether the zoom has finished. Input is ignored while an animation runs.
 */
#include "game_scene/source/object/cZoomer.h"

#include <cmath>

#include "basic/source/win32/cWin32Input.h"
#include "game_scene/source/object/ControlInput.h"
#include "graphics/source/directx/Geometry.h"
#include "graphics/source/directx/cCamera.h"
#include "graphics/source/directx/cDirectGraphics.h"

// Sections: construction, zooming, the frame, input.

const cVector3 cZoomer::kFullScale(1.0f, 1.0f, 1.0f);
// 480 / 1024 and 320 / 768: the whole picture just fills the view.
const cVector3 cZoomer::kOverviewScale(0.46875f, 0.41666667f, 1.0f);

namespace {

constexpr float kPinchThreshold = 32.0f;

float Distance(const cVector3& a, const cVector3& b) {
  const cVector3 d = a - b;
  return std::sqrt(d.Dot(d));
}

}  // namespace

cZoomer::cZoomer(cNameId name, cGameObject* parent) : cGameObject(name, parent) {}

cZoomer::~cZoomer() { mHandler = cObjectDelegatePtr(); }

cNameId cZoomer::GetTypeId() const {
  static const cNameId id("zoomer");
  return id;
}

cVector3 cZoomer::GetPosition() const {
  const cMatrix& local = GetLocalMatrix();
  return cVector3(local.m[3][0], local.m[3][1], 0.0f);
}

cVector3 cZoomer::ToParentSpace(const cVector3& point) {
  cGameObject* parent = GetParent();
  return parent ? TransformPoint(point, parent->GetInverseWorldMatrix()) : point;
}

// --- Zooming ------------------------------------------------------------------------------

float cZoomer::StartMove(const cVector3& point, float duration) {
  // The inverse world matrix removes the current scale, so q is a point of the unscaled picture.
  const cVector3 q = TransformPoint(point, GetInverseWorldMatrix());
  mZoomedOut = false;
  mAnimating = true;
  // Computed for full scale, where q lands at q plus the position: q = (600, 400) gives (-360,
  // -240). A point near an edge may give a target beyond the limits; Place holds the picture at
  // its edge and the move still ends by time.
  mTarget = cVector3(kViewWidth / 2 - q.x, kViewHeight / 2 - q.y, 0.0f);
  mElapsed = 0.0f;
  mDuration = duration;
  // The duration must not be 0. From the origin to (-360, -240) in 0.25 seconds this is about 1731
  // units per second.
  mSpeed = Distance(GetPosition(), mTarget) / duration;
  return mSpeed;
}

bool cZoomer::ZoomIn(const cVector3& point, const cObjectDelegatePtr& handler) {
  mHandler = handler;
  if (mZoomedOut) {
    // A zoom-out still runs: the handler waits for its end.
    if (!(mScale == kOverviewScale)) return true;
    StartMove(point, kZoomTime);
    return false;
  }
  if (StartMove(point, kZoomTime / 2) > 0.0001f) return false;
  // Already there: the caller acts now, so a handler called later would act twice.
  mHandler = cObjectDelegatePtr();
  // The move begun by StartMove still runs its 0.125 seconds, without a handler.
  return true;
}

bool cZoomer::ZoomOut(const cObjectDelegatePtr& handler) {
  // Returns before the handler is stored, so one already waiting is kept.
  if (mZoomedOut) return true;
  mHandler = handler;
  // A zoom-in still runs: the handler waits for its end.
  if (!(mScale == kFullScale)) return false;
  mZoomedOut = true;
  mAnimating = true;
  mTarget = cVector3();
  mElapsed = 0.0f;
  mDuration = kZoomTime;
  mSpeed = Distance(GetPosition(), mTarget) / kZoomTime;
  return false;
}

// --- The frame ------------------------------------------------------------------------------

void cZoomer::Place(cVector3 position) {
  // The lowest position keeps the picture's far edge on the view's edge. At full scale x may run
  // from -544 to 0 and y from -448 to 0; at the overview scale both ends meet at 0. mScale must
  // therefore be up to date before Place is called.
  const float lowX = kViewWidth - kViewWidth * mScale.x / kOverviewScale.x;
  const float lowY = kViewHeight - kViewHeight * mScale.y / kOverviewScale.y;
  if (position.x > 0.0f) position.x = 0.0f;
  if (position.x < lowX) position.x = lowX;
  if (position.y > 0.0f) position.y = 0.0f;
  if (position.y < lowY) position.y = lowY;
  cMatrix local;
  local.m[0][0] = mScale.x;
  local.m[1][1] = mScale.y;
  local.m[2][2] = mScale.z;
  local.m[3][0] = position.x;
  local.m[3][1] = position.y;
  // The position's z is not used; the matrix keeps its own, since the draw order sorts by depth.
  local.m[3][2] = GetLocalMatrix().m[3][2];
  SetLocalMatrix(local);
}

void cZoomer::Update(float dt) {
  cGameObject::Update(dt);
  if (!mAnimating) return;
  mElapsed += dt;
  cVector3 position = GetPosition();
  // The initial animation has no length; skipping this block avoids dividing by zero and goes
  // straight to the end state.
  if (mDuration > 0.0001f) {
    // Progress runs from 0 at the overview to 1 at full scale, so a zoom-out counts down. Halfway,
    // at 0.125 of 0.25 seconds, the x scale is 0.734375.
    const float progress = mZoomedOut ? 1.0f - mElapsed / mDuration : mElapsed / mDuration;
    const cVector3& settled = mZoomedOut ? kOverviewScale : kFullScale;
    // A pan starts with the scale already settled; without this test its progress of nearly 0
    // would throw the picture back to the overview.
    if (!(mScale == settled)) mScale = kOverviewScale + (kFullScale - kOverviewScale) * progress;
    const float remaining = Distance(position, mTarget);
    // Limiting the step to the remaining distance prevents overshooting the target on a long
    // frame.
    const float step = std::fmin(mSpeed * dt, remaining);
    if (remaining > 0.0f) position = position + (mTarget - position) * (step / remaining);
  }
  const bool ended = mElapsed >= mDuration;
  if (ended) {
    if (mZoomedOut) {
      position = cVector3();
      // The exact constant is assigned because ZoomIn compares with ==, which an interpolated
      // value could fail.
      mScale = kOverviewScale;
    } else {
      mScale = kFullScale;
    }
    mAnimating = false;
  }
  Place(position);
  if (!ended || !mHandler) return;
  // The handler may zoom again; the world matrix it reads is this frame's.
  UpdateHierarchy(false, false);
  // The member is cleared before the call, so a handler that starts another zoom can store a new
  // one without losing it.
  cObjectDelegatePtr handler = mHandler;
  mHandler = cObjectDelegatePtr();
  handler->Invoke(this);
}

// --- Input ------------------------------------------------------------------------------------

bool cZoomer::OnInput() {
  if (mGate && !mGate->AllowInput()) return false;
  if (mAnimating) return false;
  // The drag moves the position, which lies in the parent's space; the zoom takes the
  // world point.
  const cVector3 cursor = GetCursorPoint();
  const cVector3 dragPoint = ToParentSpace(cursor);
  if (!mZoomedOut) {
    if (LeftButtonWentDown()) {
      mDragAnchor = dragPoint;
    } else if (IsLeftButtonDown()) {
      const cVector3 position = GetPosition();
      Place(cVector3(position.x + dragPoint.x - mDragAnchor.x, position.y + dragPoint.y - mDragAnchor.y, 0.0f));
      // The anchor follows the cursor even when Place stops the picture at an edge, so dragging
      // back moves it at once.
      mDragAnchor = dragPoint;
    }
  }
  if (IsLeftButtonDown() && IsInputDown(kRightMouseButton)) {
    // Two pointers; a mouse gives the one cursor twice, so the distance stays 0.
    const cPosition& mouse = cWin32Input::Instance()->GetMousePosition();
    const float first[2] = {mouse.x, mouse.y};
    const float second[2] = {mouse.x, mouse.y};
    const float distance = std::hypot(first[0] - second[0], first[1] - second[1]);
    if (mPinchDistance < 0.001f) {
      mPinchCentre[0] = (first[0] + second[0]) / 2;
      mPinchCentre[1] = (first[1] + second[1]) / 2;
      mPinchDistance = distance;
    }
    if (mZoomedOut && distance > mPinchDistance + kPinchThreshold) {
      cCamera* camera = cDirectGraphics::Instance()->GetCurrentCamera();
      mPinchDistance = 0.0f;
      if (camera) ZoomIn(camera->GetPickRay(mPinchCentre[0], mPinchCentre[1], 0.0f).origin, cObjectDelegatePtr());
    } else if (!mZoomedOut && mPinchDistance > distance + kPinchThreshold) {
      mPinchDistance = 0.0f;
      ZoomOut(cObjectDelegatePtr());
    }
  } else if (IsInputDown(kLeftDoubleClick)) {
    mPinchDistance = 0.0f;
    if (mZoomedOut)
      ZoomIn(cursor, cObjectDelegatePtr());
    else
      ZoomOut(cObjectDelegatePtr());
  } else {
    mPinchDistance = 0.0f;
  }
  return false;
}
