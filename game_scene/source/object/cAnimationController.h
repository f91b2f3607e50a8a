// The animatable parts of one object (not owned): the model visual's player, the particle
// effect, the motion player. Named requests go to every animatable of the object and of
// its whole subtree; questions are answered over the visible part of the subtree.
// Main thread only.
#pragma once

#include <vector>

#include "basic/source/win32/cNameId.h"

class cAnimatable;
class cGameObject;

class cAnimationController {
 public:
  explicit cAnimationController(cGameObject* owner) : mOwner(owner) { mAnimatables.reserve(2); }

  // Appends unless already present; a full list grows by exactly one.
  void Add(cAnimatable* animatable);
  // Removes it, moving the last element into its place.
  void Remove(cAnimatable* animatable);
  // Each own animatable's update; not recursive: every object advances its own.
  void Advance(float dt);
  void Clear() { mAnimatables.clear(); }

  // Recursive, own animatables first, then each child's controller in child order.
  void Play(cNameId id);
  void Stop(cNameId id);  // those whose current animation is id
  void StopAll();
  void Resume(cNameId id);
  void SetTime(cNameId id, float fraction);
  void SetReverse(cNameId id, bool reverse);
  void SetLoop(cNameId id, bool loop);  // stored for id whether or not it is current
  void SetSpeed(cNameId id, float value);

  // Over the own animatables and, recursively, the children whose own visible bit is set.
  bool IsAnyPlaying() const;
  bool IsPlaying(cNameId id) const;
  bool Has(cNameId id) const;
  // The first own animatable's current animation that is set, else the id of "default".
  cNameId CurrentAnimation() const;

  cGameObject* GetOwner() const { return mOwner; }
  const std::vector<cAnimatable*>& GetAnimatables() const { return mAnimatables; }

 private:
  template <typename Visit>
  void ForSubtree(Visit visit);
  template <typename Test>
  bool AnyVisible(Test test) const;

  cGameObject* mOwner;
  std::vector<cAnimatable*> mAnimatables;
};

// Rebases the object's motion player (if any) on its current local matrix; with true,
// every descendant's too.
void ResetMotionOrigin(cGameObject* object, bool wholeSubtree);
