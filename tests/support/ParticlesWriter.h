// Writes "particles" (.ee) files for tests and the sample effect, field by field as the
// reader expects. No checks: tests also use it to make broken files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ParticlesWriterEmitter {
  struct Count {
    std::int32_t step, minimum, maximum;
  };
  struct Range {
    std::int32_t sample;
    float minimum, maximum;
  };
  struct Alpha {
    std::int32_t sample;
    float alpha;
  };
  struct Color {
    std::int32_t sample;
    float r, g, b, a;
  };
  std::int32_t steps = 10;
  float duration = 1.0f;
  bool loop = false;
  bool sharedRandom = false;
  std::int32_t blend = 2;
  float minLife = 1.0f, maxLife = 1.0f;
  std::vector<Count> emission;
  std::vector<Range> velocityX, velocityY, velocityZ, size, spin;
  std::vector<Alpha> alpha;
  std::vector<Color> color;
  float left = 0.0f, top = 0.0f, right = 1.0f, bottom = 1.0f;
  std::string texture, effect, extra;
};

struct ParticlesWriterSystem {
  std::uint32_t shape = 0;
  float a[3] = {0, 0, 0};
  float b[3] = {0, 0, 0};
  float angle = 0.0f;
  std::vector<ParticlesWriterEmitter> emitters;
};

struct ParticlesWriterEffect {
  std::string name, trigger;
  float startDelay = 0.0f;
  std::vector<ParticlesWriterSystem> systems;
};

std::string ParticlesBytes(const std::vector<ParticlesWriterEffect>& effects);

// The sample effect "sparkle" (trigger "play"): a looping ring of rising sparks and a
// segment of slower, fading dots, both drawing "particle_dot".
ParticlesWriterEffect SampleSparkle();
// The trail behind a flying item: effect "object_trail" (trigger "main"), one point
// shedding small gold dots for as long as it is not stopped.
ParticlesWriterEffect SampleObjectTrail();
// The sample's dot: white, its alpha falling off from the centre; size x size pixels.
std::vector<std::uint32_t> ParticleDotImage(std::uint32_t size);
