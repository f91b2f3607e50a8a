// One running effect of a "particles" resource: its systems, the effect's position in
// world space and its tint, both set by the owner. Idle until Play with its trigger
// name; runs while a system is alive. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "basic/source/cColor.h"
#include "basic/source/win32/cNameIdPair.h"
#include "graphics/source/directx/cVector3.h"
#include "graphics/source/scene/cParticleSystem.h"
#include "graphics/source/scene/cParticlesResource.h"

class cParticleEffect {
 public:
  cParticleEffect() = default;
  virtual ~cParticleEffect();
  cParticleEffect(const cParticleEffect&) = delete;
  cParticleEffect& operator=(const cParticleEffect&) = delete;

  // {particles resource, effect name}: rebuilds the systems; a name that names nothing
  // leaves no description (the effect never runs).
  void SetEffect(const cNameIdPair& resourceAndEffect);
  // Restarts the effect when the name is its trigger.
  void Play(cNameId animation);
  void Update(float dt);
  void Render();
  // Running with an emitter still inside its emission time.
  bool IsEmitting() const;
  bool IsLooping() const;
  void StopEmission();
  // The longest emission duration plus maximum life over all emitters.
  float GetDuration() const;

  void SetPosition(const cVector3& position) { mPosition = position; }
  const cVector3& GetPosition() const { return mPosition; }
  void SetTint(const cColor& tint) { mTint = tint; }
  const cColor& GetTint() const { return mTint; }
  const ParticleEffectDesc* GetDescription() const { return mDescription; }
  cNameId GetEffectName() const { return mEffectName; }
  bool IsRunning() const { return mRunning; }
  float GetTime() const { return mTime; }
  const std::vector<std::unique_ptr<cParticleSystem>>& GetSystems() const { return mSystems; }

 private:
  bool AnySystemAlive() const;

  float mTime = 0.0f;
  cVector3 mPosition;
  ParticlesHandle mResource;
  std::vector<std::unique_ptr<cParticleSystem>> mSystems;
  const ParticleEffectDesc* mDescription = nullptr;
  cNameId mEffectName;  // of the description, unset without one
  bool mRunning = false;
  cColor mTint{1.0f, 1.0f, 1.0f, 1.0f};
};
