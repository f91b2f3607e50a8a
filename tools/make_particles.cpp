// Writes the sample particle effect "sparks.ee" (effect "sparkle"), the item trail
// "object_trail.ee" and their dot texture "particle_dot.png".
// Run: make_particles data/game_pack/effects
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

#include "platform/gfx/gfx_image.h"
#include "support/ParticlesWriter.h"

// Serialises two sample effects, each into a file of its own, then adds the dot texture. Failures
// gather in one flag instead of ending the run, so the second effect is still written when the
// first fails, and one message covers them all.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_particles <output folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  bool ok = true;
  for (const auto& [file, effect] : {std::pair{"sparks.ee", SampleSparkle()}, std::pair{"object_trail.ee", SampleObjectTrail()}}) {
    const std::string bytes = ParticlesBytes({effect});
    std::ofstream out(folder + "/" + file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ok = ok && static_cast<bool>(out);
  }
  const std::uint32_t size = 32;
  // The flag is tested first, so the texture is skipped once an effect file has failed.
  ok = ok && platform::WritePng(folder + "/particle_dot.png", ParticleDotImage(size).data(), size, size);
  if (!ok) std::fprintf(stderr, "make_particles: could not write into %s\n", folder.c_str());
  return ok ? 0 : 1;
}
