/*
 * Makes checking one-way for clicks and lets each newly checked button uncheck its siblings
 * through the "radio" property.
 */
#include "game_scene/source/object/cButtonRadio.h"

namespace {

cNameId RadioId() {
  static const cNameId id("radio");
  return id;
}

}  // namespace

cButtonRadio::cButtonRadio(cNameId name, cGameObject* parent) : cButtonCheck(name, parent) {
  GetProperties().AddBoolProperty(RadioId(), this, &cButtonRadio::GetCheckedProperty,
                                  &cButtonRadio::SetCheckedProperty);
}

cNameId cButtonRadio::GetClassTypeId() const {
  static const cNameId id("button_radio");
  return id;
}

void cButtonRadio::Click() {
  if (GetChecked()) return;
  SetChecked(true);
  FireEvent(OnClickId());
}

void cButtonRadio::SetChecked(bool checked) {
  // An equal value returns before any event. Radio siblings cleared below arrive here with false,
  // so they clear nobody in turn.
  if (checked == GetChecked()) return;
  cButtonCheck::SetChecked(checked);
  if (checked) ClearSiblings(RadioId());
}
