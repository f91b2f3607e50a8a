/*
 * Turns effect descriptions into the bytes of a particles file, and builds two sample effects and
 * a dot image. ParticlesBytes walks effects, systems and emitters depth first, and all of it goes
 * through one cOut that only appends. Each list is preceded by its 32-bit count and no field
 * carries a tag, so the order of the calls is the format. The sample functions only fill in
 * structs, which a caller passes to ParticlesBytes.
 */
#include "support/ParticlesWriter.h"

#include <algorithm>
#include <cmath>

namespace {

class cOut {
 public:
  // Copies the value's memory as it lies on the host, so the argument's type sets the field's
  // width: a cast at the call is part of the format.
  template <typename Value>
  void Put(Value value) {
    mBytes.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  // Length first, then the characters with no terminator: "play" takes 4 + 4 bytes, an empty
  // string just the four bytes of its zero length.
  void String(const std::string& text) {
    Put(static_cast<std::uint32_t>(text.size()));
    mBytes += text;
  }
  void Ranges(const std::vector<ParticlesWriterEmitter::Range>& points) {
    Put(static_cast<std::uint32_t>(points.size()));
    for (const auto& p : points) {
      Put(p.sample);
      Put(p.minimum);
      Put(p.maximum);
    }
  }
  const std::string& Bytes() const { return mBytes; }

 private:
  std::string mBytes;
};

void PutEmitter(cOut& out, const ParticlesWriterEmitter& e) {
  out.Put(e.steps);
  out.Put(e.duration);
  out.Put(static_cast<std::uint8_t>(e.loop));
  out.Put(static_cast<std::uint8_t>(e.sharedRandom));
  out.Put(e.blend);
  // Four fixed bytes between the blend and the lifetimes; without them every later field would
  // move.
  out.Put(0.0f);
  out.Put(e.minLife);
  out.Put(e.maxLife);
  out.Put(static_cast<std::uint32_t>(e.emission.size()));
  for (const auto& p : e.emission) {
    out.Put(p.step);
    out.Put(p.minimum);
    out.Put(p.maximum);
  }
  // Nothing in the bytes tells the five curves apart but this order. An empty curve still writes
  // its zero count, which keeps the others in place.
  for (const auto* curve : {&e.velocityX, &e.velocityY, &e.velocityZ, &e.size, &e.spin}) out.Ranges(*curve);
  out.Put(static_cast<std::uint32_t>(e.alpha.size()));
  for (const auto& p : e.alpha) {
    out.Put(p.sample);
    out.Put(p.alpha);
  }
  out.Put(static_cast<std::uint32_t>(e.color.size()));
  for (const auto& p : e.color) {
    out.Put(p.sample);
    for (float v : {p.r, p.g, p.b, p.a}) out.Put(v);
  }
  for (float v : {e.left, e.top, e.right, e.bottom}) out.Put(v);
  out.String(e.texture);
  out.String(e.effect);
  out.String(e.extra);
  out.Put(std::int32_t{0});
}

}  // namespace

// An empty list gives four zero bytes. Counts come from the vectors' sizes, so they match what
// follows.
std::string ParticlesBytes(const std::vector<ParticlesWriterEffect>& effects) {
  cOut out;
  out.Put(static_cast<std::uint32_t>(effects.size()));
  for (const ParticlesWriterEffect& effect : effects) {
    out.String(effect.name);
    out.String(effect.trigger);
    out.Put(effect.startDelay);
    out.Put(static_cast<std::uint32_t>(effect.systems.size()));
    for (const ParticlesWriterSystem& system : effect.systems) {
      out.Put(system.shape);
      for (float v : system.a) out.Put(v);
      for (float v : system.b) out.Put(v);
      out.Put(system.angle);
      out.Put(static_cast<std::uint32_t>(system.emitters.size()));
      for (const ParticlesWriterEmitter& emitter : system.emitters) PutEmitter(out, emitter);
    }
  }
  return out.Bytes();
}

ParticlesWriterEffect SampleSparkle() {
  ParticlesWriterEmitter sparks;
  sparks.steps = 16;
  sparks.duration = 2.0f;
  sparks.loop = true;
  sparks.blend = 1;
  sparks.minLife = 0.8f;
  sparks.maxLife = 1.6f;
  sparks.emission = {{0, 20, 30}, {8, 10, 20}};
  sparks.velocityX = {{0, -30.0f, 30.0f}};
  sparks.velocityY = {{0, 60.0f, 120.0f}, {15, 10.0f, 20.0f}};
  sparks.size = {{0, 6.0f, 9.0f}, {15, 1.0f, 2.0f}};
  sparks.spin = {{0, -3.0f, 3.0f}};
  sparks.color = {{0, 1.0f, 0.9f, 0.4f, 0.0f}, {15, 1.0f, 0.3f, 0.1f, 0.0f}};
  // Samples count from 0, so with 16 steps the last one is 15.
  sparks.alpha = {{0, 1.0f}, {12, 0.8f}, {15, 0.0f}};
  sparks.texture = "particle_dot";

  // Starts as a copy: steps, duration, loop, spin and texture stay those of the sparks, and a
  // later change to them reaches the dots too.
  ParticlesWriterEmitter dots = sparks;
  dots.sharedRandom = true;
  dots.blend = 2;
  dots.minLife = 1.5f;
  dots.maxLife = 2.5f;
  dots.emission = {{0, 4, 8}};
  // Clears the copied curve, which is then written as a count of 0.
  dots.velocityX = {};
  dots.velocityY = {{0, 15.0f, 30.0f}};
  dots.size = {{0, 4.0f, 6.0f}};
  dots.color = {{0, 0.5f, 0.8f, 1.0f, 0.0f}};
  dots.alpha = {{0, 0.9f}, {15, 0.0f}};

  ParticlesWriterSystem ring;
  ring.shape = 1;
  ring.b[0] = 50.0f;  // radius 30..50, angles 0..360 degrees
  ring.b[1] = 30.0f;
  ring.b[2] = 0.0f;
  ring.angle = 360.0f;
  ring.emitters = {sparks};
  ParticlesWriterSystem segment;
  segment.shape = 2;
  segment.a[0] = -60.0f;
  segment.b[0] = 60.0f;
  segment.emitters = {dots};

  ParticlesWriterEffect effect;
  effect.name = "sparkle";
  effect.trigger = "play";
  effect.systems = {ring, segment};
  return effect;
}

ParticlesWriterEffect SampleObjectTrail() {
  ParticlesWriterEmitter dots;
  dots.steps = 8;
  dots.duration = 0.5f;
  dots.loop = true;
  dots.blend = 1;
  dots.minLife = 0.3f;
  dots.maxLife = 0.5f;
  dots.emission = {{0, 6, 10}};
  dots.velocityX = {{0, -20.0f, 20.0f}};
  dots.velocityY = {{0, -20.0f, 20.0f}};
  dots.size = {{0, 8.0f, 12.0f}, {7, 2.0f, 3.0f}};
  dots.color = {{0, 1.0f, 0.85f, 0.3f, 0.0f}};
  dots.alpha = {{0, 1.0f}, {7, 0.0f}};
  dots.texture = "particle_dot";

  ParticlesWriterSystem point;
  // Shape, corners and angle keep their zero defaults.
  point.emitters = {dots};
  ParticlesWriterEffect effect;
  effect.name = "object_trail";
  effect.trigger = "main";
  effect.systems = {point};
  return effect;
}

// For size 4 the centre is 1.5 and the divisor 2: an inner pixel has d = 0.707 / 2 = 0.354 and
// alpha 0.646, stored as 0.646² * 255 = 106. Size 0 gives an empty vector.
std::vector<std::uint32_t> ParticleDotImage(std::uint32_t size) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size);
  const float centre = (static_cast<float>(size) - 1.0f) * 0.5f;
  for (std::uint32_t y = 0; y < size; ++y)
    for (std::uint32_t x = 0; x < size; ++x) {
      // The added half keeps the divisor above zero for size 1, whose single pixel gets full
      // alpha.
      const float d = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre) / (centre + 0.5f);
      // Corners lie beyond distance 1; unclamped, their negative alpha would turn positive again
      // when squared.
      const float alpha = std::clamp(1.0f - d, 0.0f, 1.0f);
      pixels[y * size + x] = static_cast<std::uint32_t>(alpha * alpha * 255.0f) << 24 | 0x00FFFFFFu;
    }
  return pixels;
}
