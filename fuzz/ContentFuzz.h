// What the particles, PVR and font targets do with an input, shared with the tests that
// replay the inputs kept from fuzzing: the reader takes the bytes as a resource's data
// (or a texture's file), and what it accepts is used the way the game uses it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "graphics/source/default/cFontResource.h"
#include "graphics/source/directx/cPvrImage.h"
#include "graphics/source/scene/cParticleEffect.h"
#include "graphics/source/scene/cParticlesResource.h"

// The curve samples the effect's particles hold now.
inline std::uint64_t HeldSamples(const cParticleEffect& effect) {
  std::uint64_t samples = 0;
  for (const auto& system : effect.GetSystems())
    for (const auto& emitter : system->GetEmitters())
      samples += emitter->GetParticles().size() * static_cast<std::uint64_t>(emitter->GetDescription().steps);
  return samples;
}

// Every effect of the file, all played at once with their triggers and run for a few
// seconds of frames of different lengths (particles are simulated without a device too);
// the most curve samples they held together, which the file's budget bounds.
inline std::uint64_t PlayParticlesInput(const std::uint8_t* data, std::size_t size) {
  cNameId name("fuzz_particles");
  cParticlesResource resource(&name, new cInputSource(data, size));
  resource.AddRef();
  std::vector<std::unique_ptr<cParticleEffect>> effects;
  for (const auto& entry : resource.GetEffects()) {
    effects.push_back(std::make_unique<cParticleEffect>());
    effects.back()->SetEffect(cNameIdPair(name, entry.first));
    effects.back()->Play(entry.second.trigger);
  }
  std::uint64_t most = 0;
  for (float dt : {0.0f, 0.016f, 0.5f, 0.1f, 2.0f, 0.0f, 0.033f}) {
    std::uint64_t held = 0;
    for (auto& effect : effects) {
      effect->Update(dt);
      held += HeldSamples(*effect);
    }
    most = std::max(most, held);
  }
  for (auto& effect : effects) {
    effect->StopEmission();
    effect->Update(0.25f);
    effect->GetDuration();
  }
  effects.clear();
  resource.Release();
  return most;
}

inline void ReadPvrInput(const std::uint8_t* data, std::size_t size) {
  cPvrImage image;
  ReadPvr(data, size, image);
}

inline void ReadFontInput(const std::uint8_t* data, std::size_t size) {
  cNameId name("fuzz_font");
  cFontResource font(&name, new cInputSource(data, size));
  font.AddRef();
  font.GetGlyphs();
  font.Release();
}
