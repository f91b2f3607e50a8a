// The "button_radio" object type: a check button ("radio" is its flag too) of which at
// most one per parent is checked; checking one clears the others, each firing its own
// "on_check". A click on a checked one does nothing.
#pragma once

#include "game_scene/source/object/cButtonCheck.h"

class cButtonRadio : public cButtonCheck {
 public:
  cButtonRadio(cNameId name, cGameObject* parent);

  void Click() override;
  void SetChecked(bool checked) override;
  cNameId GetClassTypeId() const override;
};
