#include "game_scene/source/object/cText.h"

#include "game_scene/source/object/cTextVisual.h"

cText::cText(cNameId name, cGameObject* parent) : cGameObject(name, parent) { SetVisual(new cTextVisual(this)); }

cNameId cText::GetTypeId() const {
  static const cNameId id("text");
  return id;
}

cTextVisual* cText::GetTextVisual() const { return static_cast<cTextVisual*>(GetVisual()); }

cVector3 cText::GetTextSize() const {
  const cBox& bounds = GetTextVisual()->GetLayout().GetBounds();
  // No glyph laid out (an empty or unknown text): nothing to measure.
  if (bounds.IsEmpty()) return cVector3();
  return bounds.max - bounds.min;
}
