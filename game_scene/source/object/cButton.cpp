/*
 * Shows the state that cButtonBase decides by shifting the visual's texture by half the sheet
 * along either axis.
 */
#include "game_scene/source/object/cButton.h"

#include "game_scene/source/object/cModelVisual.h"

cButton::cButton(cNameId name, cGameObject* parent) : cButtonBase(name, parent) {
  SetVisual(new cModelVisual(this));
}

cNameId cButton::GetClassTypeId() const {
  static const cNameId id("button");
  return id;
}

// The unchecked cast relies on the visual still being the cModelVisual set in the constructor.
cModelVisual* cButton::GetModelVisual() const { return static_cast<cModelVisual*>(GetVisual()); }

void cButton::OnStateChanged() {
  switch (GetState()) {
    case kStateOver:
      GetModelVisual()->SetTextureOffset(0.0f, 0.5f);
      break;
    case kStatePushed:
      GetModelVisual()->SetTextureOffset(0.5f, 0.0f);
      break;
    case kStateDisabled:
      GetModelVisual()->SetTextureOffset(0.5f, 0.5f);
      break;
    default:
      GetModelVisual()->SetTextureOffset(0.0f, 0.0f);
      break;
  }
}
