/*
 * Turns each state change reported by cButtonBase into a named animation, played through the
 * object's controller and so across its whole subtree.
 */
#include "game_scene/source/object/cButtonAnim.h"

#include "game_scene/source/object/cModelVisual.h"

cButtonAnim::cButtonAnim(cNameId name, cGameObject* parent) : cButtonBase(name, parent) {
  SetVisual(new cModelVisual(this));
}

cNameId cButtonAnim::GetClassTypeId() const {
  static const cNameId id("button_anim");
  return id;
}

void cButtonAnim::OnStateChanged() {
  static const cNameId normalId("normal");
  static const cNameId overId("mouse_over");
  static const cNameId pushedId("pushed");
  static const cNameId disabledId("disabled");
  cAnimationController& animation = GetAnimationController();
  // GetState follows only the button's own enabling, so an ancestor's is checked here: a hovered
  // button under a disabled parent plays "disabled", not "mouse_over".
  const int state = IsEnabledInTree() ? GetState() : kStateDisabled;
  switch (state) {
    case kStateOver:
      // Only hovering is kept from restarting while it runs.
      if (!animation.IsPlaying(overId)) animation.Play(overId);
      break;
    case kStatePushed:
      animation.Play(pushedId);
      break;
    case kStateDisabled:
      animation.Play(disabledId);
      break;
    default:
      animation.Play(normalId);
      break;
  }
}
