// The "text" object type: a plain object that shows a text through its cTextVisual
// ("text", "text_id", "font_id", "alignment", ... on its own properties).
#pragma once

#include "game_scene/source/object/cGameObject.h"
#include "graphics/source/directx/cVector3.h"

class cTextVisual;

class cText : public cGameObject {
 public:
  cText(cNameId name, cGameObject* parent);
  cNameId GetTypeId() const override;

  // The size of the laid-out text's bounds (maximum minus minimum corner); 0 for no glyph.
  cVector3 GetTextSize() const;
  // The visual made by the constructor.
  cTextVisual* GetTextVisual() const;
};
