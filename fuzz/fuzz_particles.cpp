// Particle descriptions (".ee"), all played at once; together they hold no more samples
// than the budget.
#include <cstdlib>

#include "ContentFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (PlayParticlesInput(data, size) > ParticleEmitterDesc::kSampleBudget) std::abort();
  return 0;
}
