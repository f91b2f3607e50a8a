// Particle descriptions (".ee"), played; no effect may hold more samples than the budget.
#include <cstdlib>

#include "ContentFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (PlayParticlesInput(data, size) > ParticleEmitterDesc::kEffectSampleBudget) std::abort();
  return 0;
}
