// Writes the sample particle effect "sparks.ee" (effect "sparkle") and its dot texture
// "particle_dot.png". Run: make_particles data/game_pack/effects
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/gfx/gfx_image.h"
#include "support/ParticlesWriter.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_particles <output folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  const std::string bytes = ParticlesBytes({SampleSparkle()});
  std::ofstream out(folder + "/sparks.ee", std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  const std::uint32_t size = 32;
  const bool ok = static_cast<bool>(out) && platform::WritePng(folder + "/particle_dot.png", ParticleDotImage(size).data(), size, size);
  if (!ok) std::fprintf(stderr, "make_particles: could not write into %s\n", folder.c_str());
  return ok ? 0 : 1;
}
