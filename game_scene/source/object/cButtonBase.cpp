/*
 * Runs the state machine shared by the buttons: OnInput compares the pointer and left button with
 * the stored state, plays sounds, fires events and passes the result to ChangeState. That in turn
 * calls OnStateChanged, where a derived class shows the new state. Loading and enabling go through
 * ChangeState as well.
 */
#include "game_scene/source/object/cButtonBase.h"

#include <vector>

#include "game_scene/source/object/ControlInput.h"
#include "game_scene/source/object/cSoundNameProperty.h"

cNameId cButtonBase::OnClickId() {
  static const cNameId id("on_click");
  return id;
}
cNameId cButtonBase::OnSelectId() {
  static const cNameId id("on_select");
  return id;
}
cNameId cButtonBase::OnMouseDownId() {
  static const cNameId id("on_mouse_down");
  return id;
}
cNameId cButtonBase::OnMouseUpId() {
  static const cNameId id("on_mouse_up");
  return id;
}

namespace {

cNameId ClickSoundId() {
  static const cNameId id("click_snd");
  return id;
}
cNameId SelectSoundId() {
  static const cNameId id("select_snd");
  return id;
}

}  // namespace

cButtonBase::cButtonBase(cNameId name, cGameObject* parent) : cGameObject(name, parent) {
  for (cNameId event : {OnClickId(), OnSelectId(), OnMouseDownId(), OnMouseUpId()})
    Connect(event, cObjectDelegatePtr());
  mClickSound.SetByName("button");
  GetProperties().Set(ClickSoundId(), cPropertyRef(new cSoundNameProperty(&mClickSound)));
  GetProperties().Set(SelectSoundId(), cPropertyRef(new cSoundNameProperty(&mSelectSound)));
}

cButtonBase::~cButtonBase() {
  // The two properties point at the holders: withdraw them before the holders go.
  GetProperties().Set(ClickSoundId(), cPropertyRef());
  GetProperties().Set(SelectSoundId(), cPropertyRef());
  mSelectSound.Reset();
  mClickSound.Reset();
}

// The state is stored before the hook runs, so OnStateChanged can read it with GetState; an
// unchanged state does not call the hook.
void cButtonBase::ChangeState(int state) {
  if (state == mState) return;
  mState = state;
  OnStateChanged();
}

void cButtonBase::OnLoaded() { ChangeState(IsEnabled() ? kStateNormal : kStateDisabled); }

void cButtonBase::SetEnabled(bool enabled) {
  // Enabling an enabled button must not throw a hovered or pushed state back to normal.
  if (enabled == IsEnabled()) return;
  cGameObject::SetEnabled(enabled);
  ChangeState(enabled ? kStateNormal : kStateDisabled);
}

void cButtonBase::Click() { FireEvent(OnClickId()); }

bool cButtonBase::OnInput() {
  const bool over = IsPointedAt(this);
  const bool wasOver = mState == kStateOver || mState == kStatePushed;
  // Changes are gathered here and applied once at the end: entering and pressing in one frame goes
  // from normal straight to pushed, with one OnStateChanged.
  int state = mState;
  if (over && !wasOver) {
    PlayEffectSound(mSelectSound);
    FireEvent(OnSelectId());
    state = kStateOver;
  } else if (!over && wasOver) {
    state = kStateNormal;
  }

  if (over && LeftButtonWentDown()) {
    PlayEffectSound(mClickSound);
    FireEvent(OnMouseDownId());
    state = kStatePushed;
  } else if (LeftButtonWentUp()) {
    // Judged by the state held before this frame: leaving and releasing at once still clicks.
    bool clicked = false;
    if (mState == kStatePushed) {
      // Asked before Click, because the handler may itself change the connections. Only a click
      // that had a handler makes this method return true.
      clicked = HasHandler(OnClickId());
      Click();
    }
    // The state is read again after Click: if the handler disabled the button, it stays disabled.
    if (mState != kStateDisabled && mState != kStateNormal) ChangeState(kStateNormal);
    FireEvent(OnMouseUpId());
    return clicked;
  }
  ChangeState(state);
  return false;
}

// Switches a boolean property off on every other child of the same parent. Siblings without that
// property are skipped, and a button without a parent has nothing to clear.
void cButtonBase::ClearSiblings(cNameId property) {
  cGameObject* parent = GetParent();
  if (!parent) return;
  // A copy: the siblings' handlers may change the list.
  const std::vector<cGameObject*> siblings = parent->GetChildren();
  const bool off = false;
  for (cGameObject* sibling : siblings) {
    if (sibling == this) continue;
    cPropertyRef slot = sibling->GetProperties().Get(property);
    if (slot) slot->SetBool(&off);
  }
}
