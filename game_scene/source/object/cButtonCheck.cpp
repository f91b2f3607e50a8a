/*
 * Folds a checked flag and the button state into one texture offset on the model visual. Clicks
 * and writes to the "check" property both go through the virtual SetChecked, so an override there
 * governs both routes. OnStateChanged is the one place that picks the picture.
 */
#include "game_scene/source/object/cButtonCheck.h"

#include "game_scene/source/object/cModelVisual.h"

cNameId cButtonCheck::OnCheckId() {
  static const cNameId id("on_check");
  return id;
}

cButtonCheck::cButtonCheck(cNameId name, cGameObject* parent) : cButtonBase(name, parent) {
  SetVisual(new cModelVisual(this));
  Connect(OnCheckId(), cObjectDelegatePtr());
  static const cNameId checkId("check");
  GetProperties().AddBoolProperty(checkId, this, &cButtonCheck::GetCheckedProperty,
                                  &cButtonCheck::SetCheckedProperty);
}

cNameId cButtonCheck::GetClassTypeId() const {
  static const cNameId id("button_check");
  return id;
}

cModelVisual* cButtonCheck::GetModelVisual() const { return static_cast<cModelVisual*>(GetVisual()); }

void cButtonCheck::Click() {
  SetChecked(!GetChecked());
  FireEvent(OnClickId());
}

void cButtonCheck::SetChecked(bool checked) {
  mChecked = checked;
  // The flag is stored first because OnStateChanged reads it, and handlers of the event then find
  // flag and picture in step.
  OnStateChanged();
  FireEvent(OnCheckId());
}

void cButtonCheck::OnStateChanged() {
  // Rows: the button state; columns: unchecked / checked.
  static const float offsets[4][2][2] = {
      {{0.25f, 0.0f}, {0.0f, 0.5f}},    // over
      {{0.5f, 0.0f}, {0.25f, 0.5f}},    // pushed
      {{0.5f, 0.5f}, {0.75f, 0.5f}},    // disabled
      {{0.0f, 0.0f}, {0.75f, 0.0f}},    // any other
  };
  // Row 3 serves the normal and the not loaded state. A checked button being pushed takes row 1,
  // column 1: offset (0.25, 0.5).
  int row = 3;
  if (GetState() == kStateOver) row = 0;
  if (GetState() == kStatePushed) row = 1;
  if (GetState() == kStateDisabled) row = 2;
  const float* offset = offsets[row][mChecked ? 1 : 0];
  GetModelVisual()->SetTextureOffset(offset[0], offset[1]);
}
