/*
 * Gives a game object a particle visual at construction; the accessor's unchecked cast relies on
 * that visual not being replaced by another kind.
 */
#include "game_scene/source/object/cParticles.h"

#include "game_scene/source/object/cParticleEffectVisual.h"

cParticles::cParticles(cNameId name, cGameObject* parent) : cGameObject(name, parent) {
  SetVisual(new cParticleEffectVisual(this));
}

cNameId cParticles::GetTypeId() const {
  static const cNameId id("particles");
  return id;
}

cParticleEffectVisual* cParticles::GetEffectVisual() const { return static_cast<cParticleEffectVisual*>(GetVisual()); }
