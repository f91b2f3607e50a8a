// The base of every clickable scene object: turns the left mouse button and the pick
// test into the four button states and the events "on_click", "on_select",
// "on_mouse_down" and "on_mouse_up", plays the hover and click sounds, and leaves the
// look of each state to the subclass (OnStateChanged). Main thread, except that a
// loader thread may construct and load one before its scene is attached.
#pragma once

#include "game_scene/source/object/cGameObject.h"
#include "sound/source/dsound/cSoundResource.h"

class cButtonBase : public cGameObject {
 public:
  static constexpr int kStateNone = 0;  // constructed, not loaded
  static constexpr int kStateNormal = 1;
  static constexpr int kStateOver = 2;  // "selected" in property names, "mouse_over" in animations
  static constexpr int kStatePushed = 3;
  static constexpr int kStateDisabled = 4;

  cButtonBase(cNameId name, cGameObject* parent);
  ~cButtonBase() override;

  void OnLoaded() override;
  bool OnInput() override;
  void SetEnabled(bool enabled) override;
  // Fires "on_click" with the button.
  virtual void Click();
  // Makes the current state visible.
  virtual void OnStateChanged() = 0;
  // The concrete type's own name; GetTypeId keeps answering "object".
  virtual cNameId GetClassTypeId() const { return GetTypeId(); }

  int GetState() const { return mState; }

  static cNameId OnClickId();
  static cNameId OnSelectId();
  static cNameId OnMouseDownId();
  static cNameId OnMouseUpId();

 protected:
  // Stores the state and shows it when it changed.
  void ChangeState(int state);
  // Sets the named bool property to false on every other child of the parent (a child
  // without it is not affected).
  void ClearSiblings(cNameId property);

 private:
  cSoundPtr mClickSound;
  cSoundPtr mSelectSound;
  int mState = kStateNone;
};
