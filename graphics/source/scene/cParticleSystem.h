// A running particle system of an effect: its emission shape and one emitter per
// description. Owned by its cParticleEffect.
#pragma once

#include <memory>
#include <vector>

#include "graphics/source/scene/cParticleEmitter.h"

class cParticleEffect;

class cParticleSystem {
 public:
  cParticleSystem(cParticleEffect* effect, const ParticleSystemDesc& description);
  virtual ~cParticleSystem();
  cParticleSystem(const cParticleSystem&) = delete;
  cParticleSystem& operator=(const cParticleSystem&) = delete;

  // Where a new particle starts, from the effect's position and the shape.
  cVector3 SpawnPosition() const;
  // One emitter still emitting or with live particles.
  bool IsAlive() const;

  cParticleEffect* GetEffect() const { return mEffect; }
  const ParticleSystemDesc& GetDescription() const { return mDescription; }
  std::vector<std::unique_ptr<cParticleEmitter>>& GetEmitters() { return mEmitters; }
  const std::vector<std::unique_ptr<cParticleEmitter>>& GetEmitters() const { return mEmitters; }

 private:
  cParticleEffect* mEffect;
  const ParticleSystemDesc& mDescription;
  std::vector<std::unique_ptr<cParticleEmitter>> mEmitters;
};
