// The "particles" object type: a plain object that plays a particle effect through its
// cParticleEffectVisual ("effect" on its own properties). Always collected for drawing.
#pragma once

#include "game_scene/source/object/cGameObject.h"

class cParticleEffectVisual;

class cParticles : public cGameObject {
 public:
  cParticles(cNameId name, cGameObject* parent);
  cNameId GetTypeId() const override;

  // The visual made by the constructor.
  cParticleEffectVisual* GetEffectVisual() const;
};
