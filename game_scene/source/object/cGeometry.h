// The "geometry" object type: a plain object that shows one model through its
// cModelVisual ("model", "filter", "shader", "color_op", "alpha" on its own properties).
#pragma once

#include "game_scene/source/object/cGameObject.h"

class cModelVisual;

class cGeometry : public cGameObject {
 public:
  cGeometry(cNameId name, cGameObject* parent);
  cNameId GetTypeId() const override;

  // The visual made by the constructor.
  cModelVisual* GetModelVisual() const;
};
