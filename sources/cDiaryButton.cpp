/*
 * Plays the button's look from its state: hovering runs one animation forward, leaving runs the
 * same one in reverse, and a shake holds both off until it ends. OnStateChanged picks the
 * animation, and Update calls it again after a shake, so a state change made meanwhile still takes
 * effect. Registration puts the factory function into the scene's creator table under the type's
 * id.
 */
#include "sources/cDiaryButton.h"

#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cAnimatable.h"
#include "game_scene/source/object/cModelVisual.h"
#include "game_scene/source/object/cSceneDescription.h"

cNameId cDiaryButton::TypeId() {
  static const cNameId id("diary_button");
  return id;
}
cNameId cDiaryButton::NormalId() {
  static const cNameId id("normal");
  return id;
}
cNameId cDiaryButton::MouseOverId() {
  static const cNameId id("mouse_over");
  return id;
}
cNameId cDiaryButton::ShakeId() {
  static const cNameId id("shake");
  return id;
}

cDiaryButton::cDiaryButton(cNameId name, cGameObject* parent) : cButtonBase(name, parent) {
  SetVisual(new cModelVisual(this));
}

void cDiaryButton::Update(float dt) {
  // Read before the base update so that the two readings can differ: only the frame in which the
  // shake stops refreshes the look.
  const bool shaking = GetAnimationController().IsPlaying(ShakeId());
  cButtonBase::Update(dt);
  // Back to the state's look once a shake has ended.
  if (shaking && !GetAnimationController().IsPlaying(ShakeId())) OnStateChanged();
}

void cDiaryButton::OnStateChanged() {
  cAnimationController& animation = GetAnimationController();
  if (animation.IsPlaying(ShakeId())) return;
  switch (GetState()) {
    case kStatePushed:
    case kStateDisabled:
      return;
    case kStateOver:
      // While the hover animation is still current, clearing reverse and resuming continues from
      // wherever a rollback had got to, where Play is used only after another animation.
      if (animation.CurrentAnimation() == MouseOverId()) {
        animation.SetReverse(MouseOverId(), false);
        animation.Resume(MouseOverId());
      } else {
        animation.Play(MouseOverId());
      }
      return;
    default:
      // Leaving rolls the hover back from where it stands.
      if (animation.CurrentAnimation() == MouseOverId()) {
        animation.SetReverse(MouseOverId(), true);
        animation.Resume(MouseOverId());
      } else {
        animation.Play(NormalId());
      }
      return;
  }
}

cGameObject* CreateDiaryButtonObject(const cSceneDescription* description, cGameObject* parent) {
  return description ? new cDiaryButton(description->name, parent) : nullptr;
}

void RegisterDiaryButtonType() { cGameScene::Instance()->GetCreators()[cDiaryButton::TypeId()] = &CreateDiaryButtonObject; }
