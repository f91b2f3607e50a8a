// The "button_check" object type: a button with a checked flag ("check"); the flag and
// the state pick one cell of a 4 x 2 sprite sheet. A click toggles the flag and fires
// "on_check", then "on_click".
#pragma once

#include "game_scene/source/object/cButtonBase.h"

class cModelVisual;

class cButtonCheck : public cButtonBase {
 public:
  cButtonCheck(cNameId name, cGameObject* parent);

  void Click() override;
  void OnStateChanged() override;
  virtual bool GetChecked() const { return mChecked; }
  // Stores the flag, shows it and fires "on_check", also when nothing changed.
  virtual void SetChecked(bool checked);
  cNameId GetClassTypeId() const override;

  cModelVisual* GetModelVisual() const;
  static cNameId OnCheckId();

 protected:
  void GetCheckedProperty(bool* value) const { *value = GetChecked(); }
  void SetCheckedProperty(const bool* value) { SetChecked(*value); }

 private:
  bool mChecked = false;
};
