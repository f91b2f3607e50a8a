/*
 * Places new particles for an effect's emitters and tells whether the system still runs. Emitters
 * call SpawnPosition from Spawn, and the effect polls IsAlive after each update.
 */
#include "graphics/source/scene/cParticleSystem.h"

#include <cmath>

#include "basic/source/win32/Strings.h"
#include "graphics/source/scene/cParticleEffect.h"

cParticleSystem::cParticleSystem(cParticleEffect* effect, const ParticleSystemDesc& description)
    : mEffect(effect), mDescription(description) {
  for (const ParticleEmitterDesc& emitter : description.emitters)
    mEmitters.push_back(std::make_unique<cParticleEmitter>(emitter, this));
}

cParticleSystem::~cParticleSystem() = default;

cVector3 cParticleSystem::SpawnPosition() const {
  const cVector3& p = mEffect->GetPosition();
  const ParticleSystemDesc& d = mDescription;
  switch (d.shape) {
    case ParticleSystemDesc::kPoint: return p + d.a;
    case ParticleSystemDesc::kRing: {
      // The radius lies between b.y and b.x, and the angle between b.z and angle, in degrees
      // turned into radians. With b.x 5, b.y 3 and a draw of 0.5 the radius is 4.
      const float radius = d.b.y + (d.b.x - d.b.y) * RandomUnit();
      const float angle = (d.b.z + (d.angle - d.b.z) * RandomUnit()) * 0.017453292f;
      return p + cVector3(radius * std::cos(angle), radius * std::sin(angle), 0.0f);
    }
    case ParticleSystemDesc::kSegment:
    case ParticleSystemDesc::kSegmentToo: return p + d.a + (d.b - d.a) * RandomUnit();
    default: return p;
  }
}

// The time test covers an emitter just reset, whose alive flag is still false before its first
// update.
bool cParticleSystem::IsAlive() const {
  for (const auto& emitter : mEmitters)
    if (emitter->GetTime() < emitter->GetDescription().duration || emitter->IsAlive()) return true;
  return false;
}
