/*
 * Plays one named effect of a particles resource by passing time and draw calls down to the
 * emitters of its systems. SetEffect builds the systems, Play with the trigger name resets the
 * emitters and sets mRunning, and Update advances them until no system is alive, which clears it.
 * The systems refer to descriptions inside the resource, so they have to be gone before the
 * resource handle changes or is released.
 */
#include "graphics/source/scene/cParticleEffect.h"

#include <algorithm>

cParticleEffect::~cParticleEffect() {
  // The emitters point into the resource's descriptions: they go first.
  mSystems.clear();
}

void cParticleEffect::SetEffect(const cNameIdPair& resourceAndEffect) {
  mSystems.clear();
  mDescription = nullptr;
  mEffectName = cNameId();
  mResource.Set(resourceAndEffect.first);
  if (mResource) mDescription = mResource->FindEffect(resourceAndEffect.second);
  if (mDescription) {
    mEffectName = resourceAndEffect.second;
    for (const ParticleSystemDesc& system : mDescription->systems)
      mSystems.push_back(std::make_unique<cParticleSystem>(this, system));
  }
  // A newly set effect stays idle, whatever ran before, until Play gets its trigger.
  mRunning = false;
}

void cParticleEffect::Play(cNameId animation) {
  if (!mDescription || mDescription->trigger != animation) return;
  mTime = 0.0f;
  mRunning = true;
  for (const auto& system : mSystems)
    for (const auto& emitter : system->GetEmitters()) emitter->Reset();
}

bool cParticleEffect::AnySystemAlive() const {
  return std::any_of(mSystems.begin(), mSystems.end(), [](const auto& system) { return system->IsAlive(); });
}

void cParticleEffect::Update(float dt) {
  if (!mRunning) return;
  mTime += dt;
  // The emitters' own clocks start after the delay: with a delay of 0.5 and steps of 0.2, the
  // first two updates return here and the third passes its full 0.2 on.
  if (mTime < (mDescription ? mDescription->startDelay : 0.0f)) return;
  for (const auto& system : mSystems)
    for (const auto& emitter : system->GetEmitters()) emitter->Update(dt);
  mRunning = AnySystemAlive();
}

void cParticleEffect::Render() {
  if (!mDescription || mTime < mDescription->startDelay || !mRunning) return;
  for (const auto& system : mSystems)
    for (const auto& emitter : system->GetEmitters()) emitter->Draw();
}

// Emission still under way: particles left over after it ended do not count, so an
// object's animation ends with its emission while the last particles fade.
bool cParticleEffect::IsEmitting() const {
  if (!mDescription || !mRunning) return false;
  for (const auto& system : mSystems)
    for (const auto& emitter : system->GetEmitters())
      if (emitter->GetTime() < emitter->GetDescription().duration) return true;
  return false;
}

bool cParticleEffect::IsLooping() const {
  for (const auto& system : mSystems)
    for (const auto& emitter : system->GetEmitters())
      if (emitter->IsLooping()) return true;
  return false;
}

void cParticleEffect::StopEmission() {
  // Judged before the emitters stop, because stopping moves their clocks to the end of the
  // emission. The next Update past the delay then finds out whether live particles remain.
  mRunning = mDescription && mRunning && AnySystemAlive();
  for (const auto& system : mSystems)
    for (const auto& emitter : system->GetEmitters()) emitter->StopEmission();
}

// Emitters of 2 + 1 and 1 + 3 seconds give 4. The start delay is not part of it, and without
// emitters the result is 0.
float cParticleEffect::GetDuration() const {
  float longest = 0.0f;
  for (const auto& system : mSystems)
    for (const auto& emitter : system->GetEmitters())
      longest = std::max(longest, emitter->GetDescription().duration + emitter->GetDescription().maxLife);
  return longest;
}
