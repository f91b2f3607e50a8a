// One running emitter of a particle system: its particles (live and dead ones, the dead
// reused), simulated in world space on the CPU and written as one coloured, textured
// quad each into its own dynamic vertex buffer, drawn with one indexed call. Main thread.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "basic/source/cColor.h"
#include "graphics/source/directx/cVector3.h"
#include "graphics/source/directx/cVertexBuffer.h"
#include "graphics/source/scene/cParticlesResource.h"

class cParticleSystem;

struct Particle {
  cVector3 position;
  cVector3 direction;  // the emitter's emission direction at spawn
  float samplesPerSecond = 0.0f;  // N / life
  float age = 0.0f;
  float life = 0.0f;
  float rotation = 0.0f;
  // N samples each; empty when the curve is (size 1, spin 0, no velocity, white).
  std::vector<cVector3> velocity;
  std::vector<float> size;
  std::vector<float> spin;
  std::vector<cColor> color;

  bool IsDead() const { return age >= life; }
};

// The N samples of a curve for one particle: each control point's value drawn from its
// range (with shared random, all from the one fraction), linear between the points and
// held before the first and after the last. Empty for an empty curve.
std::vector<float> SampleCurve(const std::vector<ParticleRangePoint>& points, std::int32_t steps, bool shared,
                               float fraction);

class cParticleEmitter {
 public:
  // Particles one emitter may hold: the shared quad indices reach 16,384 quads. The
  // description's capacity is the emitter's own bound, at most this.
  static constexpr std::uint32_t kMaxParticles = ParticleEmitterDesc::kMaxParticles;

  cParticleEmitter(const ParticleEmitterDesc& description, cParticleSystem* system);

  // Restarts the emission and grows the pool to its estimate.
  void Reset();
  void Update(float dt);
  void Draw();
  // Ends the emission; live particles go on and die out.
  void StopEmission();

  // The pool a start grows to: 80 % of the estimated population, at most kMaxParticles
  // (and at most the description's capacity, which Reset applies).
  static std::uint32_t PoolEstimate(const ParticleEmitterDesc& description);

  const ParticleEmitterDesc& GetDescription() const { return mDescription; }
  const std::vector<Particle>& GetParticles() const { return mParticles; }
  cVertexBuffer& GetVertexBuffer() { return mVertices; }
  float GetTime() const { return mTime; }
  bool IsLooping() const { return mLoop; }
  bool IsAlive() const { return mAlive; }
  const cVector3& GetDirection() const { return mDirection; }
  std::int32_t GetRate() const { return mRate; }

 private:
  std::uint32_t Capacity() const { return std::min(mDescription.capacity, kMaxParticles); }
  void Spawn(Particle& particle);
  void Emit(std::uint32_t count);
  void WriteQuads(float dt);

  const ParticleEmitterDesc& mDescription;
  cParticleSystem* mSystem;
  cVertexBuffer mVertices;
  std::vector<Particle> mParticles;
  float mCornerU[4], mCornerV[4];  // (left, bottom), (left, top), (right, top), (right, bottom)
  cVector3 mPreviousPosition;
  cVector3 mDirection;
  std::int32_t mRate = 0;  // particles per second
  float mCarry = 0.0f;     // the fraction of a particle not yet emitted
  float mTime = 0.0f;
  float mStepsPerSecond;
  std::int32_t mLastStep = -1;
  bool mLoop = false;
  bool mAlive = false;
  bool mHasPreviousPosition = false;
};
