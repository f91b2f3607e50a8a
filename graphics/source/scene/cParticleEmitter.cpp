/*
 * Simulates one emitter's particles on the CPU and draws them as quads. Update turns the emission
 * curve into a rate, passes the whole particles due to Emit, and then WriteQuads ages, moves and
 * writes the live ones; Draw only submits what was last written. Spawn samples a particle's curves
 * once, so later updates just interpolate between stored samples. Dead particles stay in
 * mParticles as free slots. The code relies on descriptions as the resource leaves them: at least
 * one step, a positive duration, a non-empty emission curve and sorted points.
 */
#include "graphics/source/scene/cParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "basic/source/win32/Strings.h"
#include "graphics/source/directx/Geometry.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "graphics/source/scene/cParticleEffect.h"

// Sections: curve sampling, construction and reset, update, spawning, drawing.

namespace {

// Laid out as kFormat tells Direct3D to read it: position, diffuse colour, one texture coordinate
// pair. Fields and format have to change together.
struct ParticleVertex {
  float x, y, z;
  std::uint32_t color;
  float u, v;
};
static_assert(sizeof(ParticleVertex) == 24, "x, y, z, colour, u, v");

constexpr std::uint32_t kFormat = platform::D3DFVF_XYZ | platform::D3DFVF_DIFFUSE | platform::D3DFVF_TEX1;

float Fraction() { return static_cast<float>(Rand()) / static_cast<float>(kRandMax); }

// The samples of control points with values already drawn: held before the first and
// after the last point, linear between two, the earlier value for equal indices.
template <typename Value, typename Index>
std::vector<Value> Interpolate(const std::vector<Index>& indices, const std::vector<Value>& values,
                               std::int32_t steps) {
  // Needs at least one point and one value per index, with the indices ascending. Points 2 and 6
  // with values 10 and 30 over 8 steps give 10, 10, 10, 15, 20, 25, 30, 30.
  std::vector<Value> out(static_cast<std::size_t>(steps));
  std::size_t j = 0;
  const std::size_t last = values.size() - 1;
  for (std::int32_t i = 0; i < steps; ++i) {
    if (i <= indices[0]) {
      out[i] = values[0];
      continue;
    }
    while (j < last && i > indices[j + 1]) ++j;
    if (j == last) {
      out[i] = values[last];
      continue;
    }
    // In a sorted list i is now above indices[j] and not above indices[j + 1]. With points at 0, 3
    // and 3, sample 3 therefore reaches the first value at 3, and sample 4 goes on from the
    // second.
    const std::int32_t span = indices[j + 1] - indices[j];
    if (span <= 0) {
      out[i] = values[j];
      continue;
    }
    const float f = static_cast<float>(i - indices[j]) / static_cast<float>(span);
    out[i] = values[j] + (values[j + 1] - values[j]) * f;
  }
  return out;
}

cColor Lerp(const cColor& a, const cColor& b, float f) {
  return cColor(a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f);
}

// Colour and alpha points are read from the file without a range check, so the components are
// brought into 0..1 before packing.
std::uint32_t PackClamped(const cColor& c) {
  return PackArgb(cColor(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
                         std::clamp(c.a, 0.0f, 1.0f)));
}

}  // namespace

// --- Curve sampling ------------------------------------------------------------------------------

std::vector<float> SampleCurve(const std::vector<ParticleRangePoint>& points, std::int32_t steps, bool shared,
                               float fraction) {
  if (points.empty() || steps < 1) return {};
  std::vector<std::int32_t> indices;
  std::vector<float> values;
  for (const ParticleRangePoint& p : points) {
    // A range of 2 to 6 at fraction 0.25 gives 3. With shared random a particle sits at the same
    // relative place in the range of each point; otherwise each point draws anew.
    const float r = shared ? fraction : Fraction();
    indices.push_back(p.sample);
    values.push_back(p.minimum + (p.maximum - p.minimum) * r);
  }
  return Interpolate(indices, values, steps);
}

namespace {

// Nothing is random here. The alpha curve alone decides the opacity: the alpha stored with a
// colour point is not used, and without an alpha curve the samples are opaque. With only an alpha
// curve, white samples are made to carry it.
std::vector<cColor> SampleColors(const ParticleEmitterDesc& d) {
  std::vector<cColor> out;
  if (d.color.empty() && d.alpha.empty()) return out;
  if (d.color.empty()) {
    out.assign(static_cast<std::size_t>(d.steps), cColor(1.0f, 1.0f, 1.0f, 1.0f));
  } else {
    std::vector<std::int32_t> indices;
    std::vector<cVector3> values;
    for (const ParticleColorPoint& p : d.color) {
      indices.push_back(p.sample);
      values.push_back(cVector3(p.r, p.g, p.b));
    }
    for (const cVector3& rgb : Interpolate(indices, values, d.steps)) out.push_back(cColor(rgb.x, rgb.y, rgb.z, 1.0f));
  }
  if (!d.alpha.empty()) {
    std::vector<std::int32_t> indices;
    std::vector<float> values;
    for (const ParticleAlphaPoint& p : d.alpha) {
      indices.push_back(p.sample);
      values.push_back(p.alpha);
    }
    const std::vector<float> alphas = Interpolate(indices, values, d.steps);
    for (std::size_t i = 0; i < out.size(); ++i) out[i].a = alphas[i];
  }
  return out;
}

}  // namespace

// --- Construction and reset ----------------------------------------------------------------------

cParticleEmitter::cParticleEmitter(const ParticleEmitterDesc& description, cParticleSystem* system)
    : mDescription(description),
      mSystem(system),
      mStepsPerSecond(static_cast<float>(description.steps) / description.duration) {
  // The corners follow the order of dx and dy in WriteQuads, which at rotation 0 are (-size,
  // -size), (-size, size), (size, size) and (size, -size). Changing one order without the other
  // distorts the texture.
  mCornerU[0] = mCornerU[1] = description.left;
  mCornerU[2] = mCornerU[3] = description.right;
  mCornerV[0] = mCornerV[3] = description.bottom;
  mCornerV[1] = mCornerV[2] = description.top;
  mVertices.SetFormat(static_cast<std::int32_t>(kFormat), nullptr, 0);
  mVertices.SetFlags(cVertexBuffer::kDynamic, true);
}

std::uint32_t cParticleEmitter::PoolEstimate(const ParticleEmitterDesc& d) {
  if (d.emission.empty() || !(d.duration > 0.0f)) return 0;
  // The particles emitted over the whole emission: each point's maximum until the next.
  double total = 0.0;
  for (std::size_t j = 1; j < d.emission.size(); ++j)
    total += static_cast<double>(d.emission[j - 1].maximum) * (d.emission[j].step - d.emission[j - 1].step);
  total += static_cast<double>(d.steps - d.emission.back().step) * d.emission.back().maximum;
  // Total over duration is the mean rate, and times the longest life it is the population. With 10
  // steps, one point of maximum 4, a duration of 2 and a life of 1 the total is 40 and the pool 40
  // * 1 * 0.8 / 2 = 16.
  const double pool = total * d.maxLife * 0.8 / d.duration;
  // Written as a negation so that a NaN also ends here; a negative maximum life gives a negative
  // pool, which must not reach the unsigned cast.
  if (!(pool > 0.0)) return 0;
  return pool >= kMaxParticles ? kMaxParticles : static_cast<std::uint32_t>(pool);
}

void cParticleEmitter::Reset() {
  mTime = 0.0f;
  mAlive = false;
  mCarry = 0.0f;
  mRate = 0;
  mLoop = mDescription.loop;
  const std::uint32_t pool = std::min(PoolEstimate(mDescription), Capacity());
  // A pool that is already large enough is kept as it is, so particles still alive from the
  // previous run go on through a restart.
  if (mParticles.size() >= pool) return;
  mParticles.resize(pool);
  for (Particle& particle : mParticles) {
    Spawn(particle);
    // Spawn leaves the particle at age 0, which would show the whole pool at once. An age past its
    // life makes it a free slot for Emit.
    particle.age = particle.life + 1.0f;
  }
}

// Both lines are needed: with mLoop still set, the next Update would wrap the time back into the
// emission.
void cParticleEmitter::StopEmission() {
  mLoop = false;
  mTime = mDescription.duration;
}

// --- Update --------------------------------------------------------------------------------------

void cParticleEmitter::Update(float dt) {
  const ParticleEmitterDesc& d = mDescription;
  // Worked out anew on each update: set by an emission under way here, or by a live particle in
  // WriteQuads.
  mAlive = false;
  mTime += dt;
  // The remainder keeps the phase after a long step: 5.3 seconds with a duration of 2 go on at
  // 1.3.
  if (mTime > d.duration && mLoop) mTime = std::fmod(mTime, d.duration);
  if (mTime <= d.duration) {
    mAlive = true;
    // With 10 steps over 2 seconds, time 0.5 is step 2. At exactly the duration the step equals
    // the step count, and the last control point applies.
    const auto step = static_cast<std::int32_t>(mTime * mStepsPerSecond);
    if (step != mLastStep) {
      // The last control point at or before the step, else the first.
      const ParticleCountPoint* point = &d.emission.front();
      for (const ParticleCountPoint& p : d.emission)
        if (p.step <= step) point = &p;
      // Equal ends are handled apart because a modulo by zero is undefined; the resource has
      // already ordered the two, so the divisor is otherwise positive.
      const std::int32_t u =
          point->minimum == point->maximum ? point->maximum : point->minimum + Rand() % (point->maximum - point->minimum);
      // The curve counts particles per step, so 4 at 5 steps per second makes 20 per second. The
      // limit keeps the value within the integer's range.
      const double rate = static_cast<double>(u) * mStepsPerSecond;
      mRate = rate >= 1e9 ? 1000000000 : static_cast<std::int32_t>(rate);
    }
    // The carry keeps low rates exact: 20 per second at 0.03 seconds gives 0.6, so nothing comes
    // out, and the next update reaches 1.2, emits one and carries 0.2.
    const double e = static_cast<double>(dt) * mRate + mCarry;
    const double k = std::floor(e);
    mCarry = static_cast<float>(e - k);
    if (k > 0) {
      // The step is noted only when particles come out, so a step that has emitted none yet draws
      // its rate again on the next update.
      mLastStep = step;
      const cVector3& position = mSystem->GetEffect()->GetPosition();
      // The first emission starts from where the effect stands (the pool of a start
      // already holds particles, so their presence cannot tell).
      if (!mHasPreviousPosition) mPreviousPosition = position;
      mHasPreviousPosition = true;
      // The direction is the effect's movement since the last emission, not since the last update.
      // It must be set before Emit, because Spawn copies it into the new particles.
      mDirection = position - mPreviousPosition;
      Vec3Normalize(mDirection);
      mPreviousPosition = position;
      // Limited before the cast, since k can exceed what the unsigned type holds.
      Emit(k >= kMaxParticles ? kMaxParticles : static_cast<std::uint32_t>(k));
    }
  }
  // Runs after the emission has ended too, because the remaining particles age and move only
  // there. Particles just emitted already receive this dt.
  WriteQuads(dt);
}

void cParticleEmitter::Emit(std::uint32_t count) {
  for (Particle& particle : mParticles) {
    if (count == 0) return;
    if (!particle.IsDead()) continue;
    Spawn(particle);
    --count;
  }
  // The rest grows the vector, up to the emitter's capacity.
  const std::size_t room = Capacity() - std::min<std::size_t>(mParticles.size(), Capacity());
  // What finds neither a dead slot nor room is dropped: with 90 live particles, a capacity of 100
  // and a count of 25, ten are added and 15 are lost.
  const std::size_t grow = std::min<std::size_t>(count, room);
  const std::size_t first = mParticles.size();
  mParticles.resize(first + grow);
  for (std::size_t i = first; i < mParticles.size(); ++i) Spawn(mParticles[i]);
}

void cParticleEmitter::WriteQuads(float dt) {
  // Ageing happens in the loop below, so without a device the particles stand still as well.
  if (mParticles.empty() || !GetD3DDevice()) return;
  // If the buffer cannot be resized or locked, out stays null and the loop still ages and moves
  // the particles; only the writing is skipped.
  ParticleVertex* out = nullptr;
  if (!platform::Failed(mVertices.SetCount(static_cast<std::uint32_t>(mParticles.size() * 4))))
    out = reinterpret_cast<ParticleVertex*>(mVertices.Lock(0, 0));
  const std::int32_t n = mDescription.steps;
  const cColor& tint = mSystem->GetEffect()->GetTint();
  std::uint32_t written = 0;
  float z = 0.0f;
  for (Particle& p : mParticles) {
    p.age += dt;
    if (p.IsDead()) continue;
    mAlive = true;
    // age < life keeps s below N, except by float rounding; a life too short for its
    // samples (not finite) holds the last one.
    const float s = p.samplesPerSecond * p.age;
    // With 5 samples over a life of 2, age 0.5 gives s = 1.25, a quarter of the way from sample 1
    // to 2; from s = 4 on the last sample holds. The negated test also sends a NaN to the held
    // case, before any cast to an index.
    const bool held = !(s < static_cast<float>(n - 1));
    const std::int32_t a = held ? n - 1 : static_cast<std::int32_t>(s);
    const std::int32_t b = held ? a : a + 1;
    const float f = held ? 0.0f : s - static_cast<float>(a);
    const float size = p.size.empty() ? 1.0f : p.size[a] + (p.size[b] - p.size[a]) * f;
    const float spin = p.spin.empty() ? 0.0f : p.spin[a] + (p.spin[b] - p.spin[a]) * f;
    const cVector3 velocity = p.velocity.empty() ? cVector3() : p.velocity[a] + (p.velocity[b] - p.velocity[a]) * f;
    const cColor color = p.color.empty() ? cColor(1.0f, 1.0f, 1.0f, 1.0f) : Lerp(p.color[a], p.color[b], f);
    p.rotation += dt * spin;
    // The particle's own speed is added again along the emission direction: velocity (3, 4, 0) has
    // speed 5, and with direction (1, 0, 0) the particle moves by (8, 4, 0) per second.
    const float speed = std::sqrt(velocity.Dot(velocity));
    if (speed > 0.0001f) p.position = p.position + (velocity + p.direction * speed) * dt;
    if (!out) continue;
    const std::uint32_t packed = PackClamped(ColorMin(color, tint));
    // The corners lie at plus and minus size, so size is half the quad's side. The rotation is in
    // radians, and a positive one turns the quad clockwise where y points up.
    const float o = size * std::sin(p.rotation), c = size * std::cos(p.rotation);
    const float dx[4] = {-o - c, o - c, o + c, c - o};
    const float dy[4] = {o - c, o + c, c - o, -o - c};
    for (int corner = 0; corner < 4; ++corner)
      out[written + corner] = {p.position.x + dx[corner], p.position.y + dy[corner], p.position.z + z, packed,
                               mCornerU[corner], mCornerV[corner]};
    written += 4;
    // Successive quads are set 0.5 apart in z, in the vertices only; the particle's own position
    // is not changed.
    z += 0.5f;
  }
  if (out) mVertices.Unlock();
  // The buffer was sized for the whole pool, but dead particles wrote nothing. The count is cut to
  // the vertices written, since Draw takes its count from the buffer.
  mVertices.SetCount(written);
}

// --- Spawning ------------------------------------------------------------------------------------

void cParticleEmitter::Spawn(Particle& p) {
  // Overwrites everything a reused slot held, so nothing of the dead particle carries over.
  const ParticleEmitterDesc& d = mDescription;
  p.direction = mDirection;
  p.position = mSystem->SpawnPosition();
  p.age = 0.0f;
  p.rotation = 0.0f;
  p.life = d.minLife + (d.maxLife - d.minLife) * Fraction();
  p.samplesPerSecond = static_cast<float>(d.steps) / p.life;
  const bool shared = d.sharedRandom;
  // Drawn once for all curves of the particle, so a fast one can also be a large one; the life has
  // its own draw.
  const float x = shared ? Fraction() : 0.0f;
  p.velocity.clear();
  if (!d.velocityX.empty() || !d.velocityY.empty() || !d.velocityZ.empty()) {
    const std::vector<float> vx = SampleCurve(d.velocityX, d.steps, shared, x);
    const std::vector<float> vy = SampleCurve(d.velocityY, d.steps, shared, x);
    const std::vector<float> vz = SampleCurve(d.velocityZ, d.steps, shared, x);
    p.velocity.resize(static_cast<std::size_t>(d.steps));
    // placeholder
    for (std::size_t i = 0; i < p.velocity.size(); ++i)
      p.velocity[i] = cVector3(vx.empty() ? 0.0f : vx[i], vy.empty() ? 0.0f : vy[i], vz.empty() ? 0.0f : vz[i]);
  }
  p.size = SampleCurve(d.size, d.steps, shared, x);
  p.spin = SampleCurve(d.spin, d.steps, shared, x);
  p.color = SampleColors(d);
}

// --- Drawing -------------------------------------------------------------------------------------

void cParticleEmitter::Draw() {
  platform::Device* device = GetD3DDevice();
  if (!device) return;
  cDirectGraphics* graphics = cDirectGraphics::Instance();
  // The vertices are already in world space, so no node transform may apply.
  graphics->SetWorldTransform(cMatrix::Identity());
  mVertices.Bind();
  device->SetIndices(graphics->GetQuadGeometry().GetIndexBuffer().GetD3DBuffer());
  const std::int32_t blend = mDescription.blend;
  // With kBlendCurrent the caller's blend state is left alone, here and at the end; the other
  // modes end with additive blending off.
  if (blend == ParticleEmitterDesc::kBlendAdditive) graphics->SetAdditiveBlend(true);
  else if (blend != ParticleEmitterDesc::kBlendCurrent) graphics->SetAdditiveBlend(false);
  const bool depth = graphics->GetDepthTest();
  graphics->SetDepthTest(false);
  graphics->SetTextureFilter(platform::D3DTEXF_LINEAR);
  cDirectGraphicsTexture* texture = mDescription.texture ? mDescription.texture->GetTexture() : nullptr;
  const std::uint32_t count = mVertices.GetCount();
  if (texture && count > 0) {
    texture->Bind(0);
    // Four vertices make two triangles: three live particles are 12 vertices and 6 triangles.
    graphics->DrawTriangles(count, count / 2);
  }
  graphics->SetDepthTest(depth);
  if (blend != ParticleEmitterDesc::kBlendCurrent) graphics->SetAdditiveBlend(false);
}
