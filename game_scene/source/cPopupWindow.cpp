/*
 * Runs a window's life as a small state machine driven by its animations. SetState enters a state
 * and starts its animation through Enter, and Update moves on once the matching Is... test reports
 * the end. SetState and the tests are virtual, so a deriving class can add to a step or decide
 * when it ends.
 */
#include "game_scene/source/cPopupWindow.h"

#include "sound/source/dsound/cSnd.h"

// Each of these ids is built on the first call and shared by every window afterwards.
cNameId cPopupWindow::AppearId() {
  static const cNameId id("appear");
  return id;
}
cNameId cPopupWindow::WorkingId() {
  static const cNameId id("working");
  return id;
}
cNameId cPopupWindow::DisappearId() {
  static const cNameId id("disappear");
  return id;
}
cNameId cPopupWindow::MainId() {
  static const cNameId id("main");
  return id;
}

cPopupWindow::cPopupWindow(cNameId name, cGameObject* parent) : cGameObject(name, parent) { SetVisible(false); }

cPopupWindow::~cPopupWindow() { mOpenSound.Reset(); }

bool cPopupWindow::OnInput() { return mState != kWorking; }

void cPopupWindow::Enter(cNameId animation) {
  if (!IsVisible()) SetVisible(true);
  cAnimationController& controller = GetAnimationController();
  controller.Play(animation);
  // "main" is left running if it already plays, so showing the window again doesn't restart it.
  if (animation == AppearId() && !controller.IsPlaying(MainId())) controller.Play(MainId());
  // Asked after Play, since an animation that didn't start would otherwise look like one that has
  // ended.
  mAnimationMissing = !controller.IsPlaying(animation);
}

void cPopupWindow::SetState(std::int32_t state) {
  // Entering the current state again restarts its animation, except on an object already marked
  // for deletion.
  if (state == mState && HasFlags(kDeleteLater)) return;
  mState = state;
  switch (state) {
    case kHidden:
      if (IsVisible()) SetVisible(false);
      break;
    case kAppearing: Enter(AppearId()); break;
    case kWorking: Enter(WorkingId()); break;
    case kDisappearing: Enter(DisappearId()); break;
    default: break;
  }
}

void cPopupWindow::Show() {
  SetState(kAppearing);
  if (mOpenSound) cSnd::Instance()->GetEffects().Play(mOpenSound, false);
}

void cPopupWindow::Hide() { SetState(kDisappearing); }

bool cPopupWindow::IsAppeared(float) {
  return mAnimationMissing || !GetAnimationController().IsPlaying(AppearId());
}

// Unlike the other two tests, a missing animation means not done: a window without "working" stays
// open until Hide, while one whose "working" ends closes by itself.
bool cPopupWindow::IsWorkDone(float) {
  return !mAnimationMissing && !GetAnimationController().IsPlaying(WorkingId());
}

bool cPopupWindow::IsDisappeared(float) {
  return mAnimationMissing || !GetAnimationController().IsPlaying(DisappearId());
}

void cPopupWindow::Update(float dt) {
  cGameObject::Update(dt);
  StepState(dt);
}

// The state is read once, so one call takes one step. With no animations at all, a shown window is
// working after the first update, and after Hide the next update hides it.
void cPopupWindow::StepState(float dt) {
  switch (mState) {
    case kAppearing:
      if (IsAppeared(dt)) SetState(kWorking);
      break;
    case kWorking:
      if (IsWorkDone(dt)) SetState(kDisappearing);
      break;
    case kDisappearing:
      if (IsDisappeared(dt)) {
        SetState(kHidden);
        if (mDeleteWhenHidden) SetFlags(kDeleteLater, true);
      }
      break;
    default: break;
  }
}

void cPopupWindow::ConnectChild(cNameId marker, cNameId event, const cObjectDelegatePtr& handler) {
  if (cGameObject* child = FindDescendantByMarkerId(marker)) child->Connect(event, handler);
}

// A closed nested window ends the walk, but the starting window itself is returned even when
// closed; null gives null.
cPopupWindow* cPopupWindow::GetTopChild(cPopupWindow* window) {
  while (window) {
    cPopupWindow* nested = window->GetNestedWindow();
    if (!nested || !nested->IsOpen()) break;
    window = nested;
  }
  return window;
}
