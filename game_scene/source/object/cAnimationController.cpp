/*
 * Spreads animation requests over an object tree and gathers answers from it. Requests pass
 * through ForSubtree, which reaches hidden children too, while questions pass through AnyVisible,
 * which skips hidden branches and stops at the first match. Both recurse through the controllers
 * of the owner's children, so a controller without an owner deals only with its own list. Advance
 * stays on that list.
 */
#include "game_scene/source/object/cAnimationController.h"

#include <algorithm>

#include "game_scene/source/object/cAnimatable.h"
#include "game_scene/source/object/cGameObject.h"
#include "game_scene/source/object/cMotionPlayer.h"

void cAnimationController::Add(cAnimatable* animatable) {
  if (!animatable) return;
  if (std::find(mAnimatables.begin(), mAnimatables.end(), animatable) != mAnimatables.end()) return;
  // Asks for one more slot instead of leaving growth to push_back: with two slots full, a third
  // Add reserves three.
  if (mAnimatables.size() == mAnimatables.capacity()) mAnimatables.reserve(mAnimatables.size() + 1);
  mAnimatables.push_back(animatable);
}

// Order is not kept: removing A from A, B, C leaves C, B. This can change which animation
// CurrentAnimation finds first.
void cAnimationController::Remove(cAnimatable* animatable) {
  auto found = std::find(mAnimatables.begin(), mAnimatables.end(), animatable);
  if (found == mAnimatables.end()) return;
  *found = mAnimatables.back();
  mAnimatables.pop_back();
}

void cAnimationController::Advance(float dt) {
  // By index: an update may add or remove animatables of this object.
  for (size_t i = 0; i < mAnimatables.size(); ++i) mAnimatables[i]->Update(dt);
}

template <typename Visit>
void cAnimationController::ForSubtree(Visit visit) {
  for (size_t i = 0; i < mAnimatables.size(); ++i) visit(mAnimatables[i]);
  if (!mOwner) return;
  // By index: a handler may change the children list.
  const std::vector<cGameObject*>& children = mOwner->GetChildren();
  for (size_t i = 0; i < children.size(); ++i) children[i]->GetAnimationController().ForSubtree(visit);
}

template <typename Test>
bool cAnimationController::AnyVisible(Test test) const {
  for (const cAnimatable* animatable : mAnimatables) {
    if (test(animatable)) return true;
  }
  if (!mOwner) return false;
  for (cGameObject* child : mOwner->GetChildren()) {
    // A hidden child closes off its whole branch, even if descendants have their own visible bit
    // set. The starting owner's visibility is not tested.
    if (child->HasFlags(cGameObject::kVisible) && child->GetAnimationController().AnyVisible(test)) return true;
  }
  return false;
}

void cAnimationController::Play(cNameId id) {
  ForSubtree([id](cAnimatable* a) { a->Play(id); });
}

void cAnimationController::Stop(cNameId id) {
  ForSubtree([id](cAnimatable* a) {
    // Parts currently on another animation are left alone.
    if (a->GetCurrentId() == id) a->Stop();
  });
}

void cAnimationController::StopAll() {
  ForSubtree([](cAnimatable* a) { a->Stop(); });
}

void cAnimationController::Resume(cNameId id) {
  ForSubtree([id](cAnimatable* a) {
    if (a->GetCurrentId() == id) a->Resume();
  });
}

void cAnimationController::SetTime(cNameId id, float fraction) {
  ForSubtree([id, fraction](cAnimatable* a) {
    // The value is a fraction of the duration, not seconds: 0.5 on a four-second animation means
    // two seconds in.
    if (a->GetCurrentId() == id) a->SetPosition(fraction);
  });
}

void cAnimationController::SetReverse(cNameId id, bool reverse) {
  ForSubtree([id, reverse](cAnimatable* a) {
    if (a->GetCurrentId() == id) a->SetReverse(reverse);
  });
}

void cAnimationController::SetLoop(cNameId id, bool loop) {
  ForSubtree([id, loop](cAnimatable* a) { a->SetLoop(id, loop); });
}

void cAnimationController::SetSpeed(cNameId id, float value) {
  ForSubtree([id, value](cAnimatable* a) { a->SetSpeed(id, value); });
}

bool cAnimationController::IsAnyPlaying() const {
  return AnyVisible([](const cAnimatable* a) { return a->TestFlags(cAnimatable::kPlaying); });
}

bool cAnimationController::IsPlaying(cNameId id) const {
  // Both tests must hold for the same animatable; one part playing something else while another
  // rests on id does not count.
  return AnyVisible([id](const cAnimatable* a) { return a->TestFlags(cAnimatable::kPlaying) && a->GetCurrentId() == id; });
}

bool cAnimationController::Has(cNameId id) const {
  return AnyVisible([id](const cAnimatable* a) { return a->GetCurrentId() == id; });
}

cNameId cAnimationController::CurrentAnimation() const {
  for (const cAnimatable* a : mAnimatables) {
    if (a->GetCurrentId().Value() != -1) return a->GetCurrentId();
  }
  return DefaultNameId();
}

void ResetMotionOrigin(cGameObject* object, bool wholeSubtree) {
  if (!object) return;
  if (cMotionPlayer* player = object->GetMotionPlayer()) player->Rebase(object->GetLocalMatrix());
  if (!wholeSubtree) return;
  for (cGameObject* child : object->GetChildren()) ResetMotionOrigin(child, true);
}
