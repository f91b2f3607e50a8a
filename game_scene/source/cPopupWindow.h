// The base of every window: a scene object that opens and closes through four states,
// each carried by an animation of its own description ("appear", "working",
// "disappear"; "main" starts with "appear"). Created hidden; main thread only.
#pragma once

#include "game_scene/source/object/cGameObject.h"
#include "sound/source/dsound/cSoundResource.h"

class cPopupWindow : public cGameObject {
 public:
  enum State : std::int32_t { kHidden = 0, kAppearing = 1, kWorking = 2, kDisappearing = 3 };

  cPopupWindow(cNameId name, cGameObject* parent);
  ~cPopupWindow() override;

  // Consumes the input unless working, so that only a working window's buttons get it.
  bool OnInput() override;
  // The object update, then at most one state step.
  void Update(float dt) override;

  virtual bool IsAppeared(float dt);
  virtual bool IsWorkDone(float dt);
  virtual bool IsDisappeared(float dt);
  // Runs the state's steps again also when it is the current one.
  virtual void SetState(std::int32_t state);
  // Appearing, then the open sound (every call).
  virtual void Show();
  // Disappearing, whatever the state (a hidden window plays "disappear" again).
  virtual void Hide();

  // Sets the handler of the event on the first descendant bearing the marker.
  void ConnectChild(cNameId marker, cNameId event, const cObjectDelegatePtr& handler);
  // The innermost open window along the nested-window links, starting at the window.
  static cPopupWindow* GetTopChild(cPopupWindow* window);
  // The nested window a deriving class keeps open, if any.
  virtual cPopupWindow* GetNestedWindow() const { return nullptr; }

  // Visible and appearing or working.
  bool IsOpen() const { return IsVisible() && (mState == kAppearing || mState == kWorking); }
  std::int32_t GetState() const { return mState; }
  cSoundPtr& GetOpenSound() { return mOpenSound; }
  bool IsAnimationMissing() const { return mAnimationMissing; }
  void SetAnimationMissing(bool missing) { mAnimationMissing = missing; }
  bool IsDeleteWhenHidden() const { return mDeleteWhenHidden; }
  void SetDeleteWhenHidden(bool on) { mDeleteWhenHidden = on; }

  static cNameId AppearId();
  static cNameId WorkingId();
  static cNameId DisappearId();
  static cNameId MainId();

 protected:
  // At most one state step, as Update takes it after the object's own update: for a
  // window that runs only part of its subtree in a frame (a minigame under its help).
  void StepState(float dt);

 private:
  // Makes the window visible and starts the animation; notes whether it plays.
  void Enter(cNameId animation);

  std::int32_t mState = kHidden;
  cSoundPtr mOpenSound;
  bool mAnimationMissing = false;
  bool mDeleteWhenHidden = false;
};
