// The "particles" resource (".ee" files): named effects, each a list of particle systems
// with an emission shape, each system a list of emitter descriptions whose key-framed
// curves fix everything about their particles. The runtime (cParticleEffect) points into
// these descriptions while it holds the resource.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "basic/source/win32/cNameId.h"
#include "graphics/source/directx/ShaderHandle.h"
#include "graphics/source/directx/cTextureResource.h"
#include "graphics/source/directx/cVector3.h"
#include "resource_man/source/cRegisteredResource.h"
#include "resource_man/source/cResourcePtr.h"

// Control points; step and sample indices run from 0 to N - 1.
struct ParticleCountPoint {
  std::int32_t step;
  std::int32_t minimum, maximum;  // particles per step
};
struct ParticleRangePoint {
  std::int32_t sample;
  float minimum, maximum;
};
struct ParticleAlphaPoint {
  std::int32_t sample;
  float alpha;
};
struct ParticleColorPoint {
  std::int32_t sample;
  float r, g, b, a;  // a is not used
};

struct ParticleEmitterDesc {
  // Blend modes: 0 keeps the current blend, 1 additive, 2-4 normal alpha.
  static constexpr std::int32_t kBlendCurrent = 0;
  static constexpr std::int32_t kBlendAdditive = 1;
  // Curve resolution accepted: every particle holds four arrays of N samples.
  static constexpr std::int32_t kMaxSteps = 1024;
  // Particles one emitter may hold: the shared quad indices reach 16,384 quads.
  static constexpr std::uint32_t kMaxParticles = 16384;
  // Curve samples (N for each particle an emitter may hold) the effects of one file may
  // ask for together: a sample is at most 36 bytes, so a file's effects, all playing,
  // stay within about 38 MB (the sample effects ask for a few thousand).
  static constexpr std::uint64_t kSampleBudget = std::uint64_t{1} << 20;

  std::int32_t steps = 1;  // N
  float duration = 1.0f;   // emission seconds
  bool loop = false;
  bool sharedRandom = false;
  std::int32_t blend = kBlendCurrent;
  float unused = 0.0f;
  float minLife = 0.0f, maxLife = 0.0f;
  std::vector<ParticleCountPoint> emission;
  std::vector<ParticleRangePoint> velocityX, velocityY, velocityZ;
  std::vector<ParticleRangePoint> size;  // half the side of the quad
  std::vector<ParticleRangePoint> spin;  // radians per second
  std::vector<ParticleAlphaPoint> alpha;
  std::vector<ParticleColorPoint> color;
  float left = 0.0f, top = 0.0f, right = 1.0f, bottom = 1.0f;  // texture rectangle
  cResourcePtr<cTextureResource> texture;
  ShaderHandle effect;  // only for shaders, which are never on here
  std::int32_t unused2 = 0;
  // Particles the emitter may hold at once, from its peak rate and longest life; set
  // when the file is read, and never exceeded by the runtime.
  std::uint32_t capacity = kMaxParticles;
};

struct ParticleSystemDesc {
  // Emission shapes; any other value emits at the effect's own position.
  static constexpr std::uint32_t kPoint = 0;
  static constexpr std::uint32_t kRing = 1;
  static constexpr std::uint32_t kSegment = 2;
  static constexpr std::uint32_t kSegmentToo = 3;

  std::uint32_t shape = kPoint;
  cVector3 a;  // the point, or the segment's start
  cVector3 b;  // the segment's end; for the ring: radius bounds x and y, angle bound z (degrees)
  float angle = 0.0f;  // the ring's other angle bound, degrees
  std::vector<ParticleEmitterDesc> emitters;
};

struct ParticleEffectDesc {
  cNameId trigger;  // the animation name that starts the effect
  float startDelay = 0.0f;
  std::vector<ParticleSystemDesc> systems;
};

cResourceRegistry& GetParticlesRegistry();

class cParticlesResource : public cRegisteredResource<&GetParticlesRegistry> {
 public:
  cParticlesResource(const cNameId* name, cDataSource* source);

  // True in every case: unreadable data loads empty; a damaged file loads empty and an
  // emitter that cannot run is left out, each with a log line.
  bool Load() override;
  bool Unload() override;
  cNameId GetTypeId() const override { return TypeId(); }
  static cNameId TypeId();

  const ParticleEffectDesc* FindEffect(cNameId name) const;
  const std::map<cNameId, ParticleEffectDesc>& GetEffects() const { return mEffects; }

 private:
  bool Read(cStream& stream);

  std::map<cNameId, ParticleEffectDesc> mEffects;
};

// A counted handle to a "particles" resource; null when none.
class ParticlesHandle : public cResourcePtr<cParticlesResource> {
 public:
  void Set(cNameId name) { SetById(name); }
};

// The type "particles" and the extension "ee".
void RegisterParticlesResource();
