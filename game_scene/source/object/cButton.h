// The "button" object type: a model visual whose 2 x 2 sprite sheet shows the state
// (normal top left, over bottom left, pushed top right, disabled bottom right).
#pragma once

#include "game_scene/source/object/cButtonBase.h"

class cModelVisual;

class cButton : public cButtonBase {
 public:
  cButton(cNameId name, cGameObject* parent);
  void OnStateChanged() override;
  cNameId GetClassTypeId() const override;

  cModelVisual* GetModelVisual() const;
};
