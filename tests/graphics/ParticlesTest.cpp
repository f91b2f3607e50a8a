/*
 * Follows particle effects from file bytes to drawn pixels. Writer structs are turned into bytes,
 * saved as "effects.ee" in a fresh folder and opened as a container, then either the loaded
 * descriptions are examined or a cParticleEffect is given the effect's name pair, played with its
 * trigger and stepped with Update. The results are read from the emitters' particles, their vertex
 * buffers or the frame. A resource's effects are there while something refers to it, so tests that
 * look into it hold a ParticlesHandle meanwhile.
 */
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "basic/source/win32/Folders.h"
#include "basic/source/win32/Strings.h"
#include "graphics/source/scene/cParticleEffect.h"
#include "graphics/source/scene/cParticlesResource.h"
#include "resource_man/source/cResourceManager.h"
#include "support/ParticlesWriter.h"

namespace {

// One emitter at the effect's position: N 10, emission 1 s, a steady 5 particles per
// step (50 a second), life 1 s, white, no movement.
ParticlesWriterEmitter SteadyEmitter() {
  ParticlesWriterEmitter e;
  e.steps = 10;
  e.duration = 1.0f;
  e.blend = 2;
  e.minLife = e.maxLife = 1.0f;
  // A point is a step, a minimum and a maximum. With both at 5 there is no chance in the particle
  // counts, which the tests below calculate with.
  e.emission = {{0, 5, 5}};
  e.texture = "dot";
  return e;
}
// The trigger is fixed to "play", so an effect built here starts with that name and ignores
// others.
ParticlesWriterEffect OneEmitter(const ParticlesWriterEmitter& emitter, const char* name = "fx",
                                 std::uint32_t shape = 0) {
  ParticlesWriterSystem system;
  system.shape = shape;
  system.emitters = {emitter};
  ParticlesWriterEffect effect;
  effect.name = name;
  effect.trigger = "play";
  effect.systems = {system};
  return effect;
}

class Particles : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    ASSERT_TRUE(CreateDevice());
    // A fixed seed makes the random draws the same in each run.
    SRand(7);
  }
  // "effects.ee" from the effects and a white "dot" texture in a fresh folder, opened.
  cParticlesResource* Open(const std::vector<ParticlesWriterEffect>& effects) { return OpenBytes(ParticlesBytes(effects)); }
  // The folder is new on each call while the file name stays "effects", so a test can open one
  // version after another and look up the same name. The returned pointer belongs to the registry;
  // set a handle before reading its effects.
  cParticlesResource* OpenBytes(const std::string& bytes) {
    const std::string folder = mTemp.File("fx" + std::to_string(mFolders++));
    CreateDirectoryRecursive(folder + "/");
    WriteFileText(folder + "/effects.ee", bytes);
    // Opaque white texels leave the particle colour as it is, so colours can be checked exactly.
    WriteFileText(folder + "/dot.png", PngBytes(std::vector<std::uint32_t>(16, 0xFFFFFFFFu), 4, 4));
    // A function that returns a value can't use the ASSERT macros, so callers check the pointer
    // where they need to.
    EXPECT_TRUE(cResourceManager::Instance()->OpenContainer(folder));
    return static_cast<cParticlesResource*>(GetParticlesRegistry().Find(cNameId("effects")));
  }
  // Takes the front of both lists unchecked, so SetEffect must have found an effect with at least
  // one emitter.
  static cParticleEmitter& FirstEmitter(cParticleEffect& effect) {
    return *effect.GetSystems().front()->GetEmitters().front();
  }
  // Dead particles stay in the list to be used again, so its size says nothing about how many are
  // alive.
  static int LiveCount(const cParticleEmitter& emitter) {
    int live = 0;
    for (const Particle& p : emitter.GetParticles()) live += !p.IsDead();
    return live;
  }

  TempFolder mTemp;
  LogCapture mLog;
  int mFolders = 0;
};

TEST_F(Particles, ReadsEffectsSystemsAndEmittersFirstNameWins) {
  ParticlesWriterEffect sparkle = SampleSparkle();
  sparkle.startDelay = 0.25f;
  // This record has one system and the sample has two, so the number of systems shows which of the
  // equal names was kept.
  ParticlesWriterEffect duplicate = OneEmitter(SteadyEmitter(), "sparkle");
  cParticlesResource* resource = Open({sparkle, duplicate});
  ASSERT_NE(resource, nullptr);
  ParticlesHandle handle;
  handle.Set(cNameId("effects"));
  ASSERT_EQ(handle.Get(), resource);
  ASSERT_EQ(resource->GetEffects().size(), 1u);
  const ParticleEffectDesc* effect = resource->FindEffect(cNameId("sparkle"));
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->trigger, cNameId("play"));
  EXPECT_EQ(effect->startDelay, 0.25f);
  ASSERT_EQ(effect->systems.size(), 2u);  // the first record's two systems
  const ParticleSystemDesc& ring = effect->systems[0];
  EXPECT_EQ(ring.shape, ParticleSystemDesc::kRing);
  EXPECT_EQ(ring.b.x, 50.0f);
  EXPECT_EQ(ring.angle, 360.0f);
  ASSERT_EQ(ring.emitters.size(), 1u);
  const ParticleEmitterDesc& sparks = ring.emitters[0];
  EXPECT_EQ(sparks.steps, 16);
  EXPECT_TRUE(sparks.loop);
  EXPECT_EQ(sparks.blend, 1);
  EXPECT_EQ(sparks.emission.size(), 2u);
  EXPECT_EQ(sparks.velocityY[1].sample, 15);
  EXPECT_EQ(sparks.alpha.size(), 3u);
  EXPECT_EQ(sparks.color[1].g, 0.3f);
  EXPECT_FALSE(sparks.texture);  // "particle_dot" is not in this folder
  EXPECT_FALSE(sparks.effect);
  // The raw pointer is still usable after this, but the descriptions taken from it above are gone.
  handle.Reset();
  EXPECT_TRUE(resource->GetEffects().empty());  // unloaded with the last reference
}

TEST_F(Particles, DamagedFilesLoadEmptyWithoutCrashing) {
  const std::string good = ParticlesBytes({SampleSparkle()});
  std::string hugeEffects = good;
  const std::uint32_t huge = 0x40000000u;
  // The first four bytes become a number far larger than the file could fill, so the reader has to
  // compare it with the bytes left before it reserves or loops.
  std::memcpy(&hugeEffects[0], &huge, 4);
  std::vector<std::string> cases = {hugeEffects};
  // Steps of 7 from 1 cut at 1, 8, 15, 22 and so on, which covers each position within a four-byte
  // value, not just the borders between values.
  for (std::size_t cut = 1; cut < good.size(); cut += 7) cases.push_back(good.substr(0, cut));
  for (const std::string& bytes : cases) {
    // Without this the message of an earlier case would satisfy the search below.
    mLog.Clear();
    cParticlesResource* resource = OpenBytes(bytes);
    ASSERT_NE(resource, nullptr);
    ParticlesHandle handle;
    handle.Set(cNameId("effects"));
    EXPECT_TRUE(resource->GetEffects().empty()) << bytes.size();
    EXPECT_NE(mLog.Text().find("Particles \"effects\" are damaged"), std::string::npos) << bytes.size();
  }
}

TEST_F(Particles, EmittersThatCannotRunAreLeftOutOthersMended) {
  struct Case {
    const char* why;
    void (*change)(ParticlesWriterEmitter&);
  };
  // Each entry spoils one field of a steady emitter. In the last one 10 / 1e-40 is 1e41, above the
  // largest float of about 3.4e38, so testing the duration alone would not catch it.
  const Case refused[] = {
      {"its step count is out of range", [](ParticlesWriterEmitter& e) { e.steps = 0; }},
      {"its step count is out of range", [](ParticlesWriterEmitter& e) { e.steps = 5000; }},
      {"its emission duration is not positive", [](ParticlesWriterEmitter& e) { e.duration = 0.0f; }},
      {"its emission duration is not positive", [](ParticlesWriterEmitter& e) { e.duration = -1.0f; }},
      {"its emission curve is empty", [](ParticlesWriterEmitter& e) { e.emission.clear(); }},
      {"its life range is not valid", [](ParticlesWriterEmitter& e) { e.maxLife = NAN; }},
      {"its life range is not valid", [](ParticlesWriterEmitter& e) { e.minLife = 2.0f; }},
      // Positive and finite, yet N / duration is infinite.
      {"its steps per second are not finite", [](ParticlesWriterEmitter& e) { e.duration = 1e-40f; }},
  };
  for (const Case& c : refused) {
    ParticlesWriterEmitter bad = SteadyEmitter();
    c.change(bad);
    mLog.Clear();
    cParticlesResource* resource = Open({OneEmitter(bad), OneEmitter(SteadyEmitter(), "kept")});
    ParticlesHandle handle;
    handle.Set(cNameId("effects"));
    // The effect and its system stay, with an empty emitter list, so code that walks the systems
    // must cope with having no emitters.
    ASSERT_NE(resource->FindEffect(cNameId("fx")), nullptr) << c.why;
    EXPECT_TRUE(resource->FindEffect(cNameId("fx"))->systems[0].emitters.empty()) << c.why;
    EXPECT_EQ(resource->FindEffect(cNameId("kept"))->systems[0].emitters.size(), 1u) << c.why;
    EXPECT_NE(mLog.Text().find(std::string("an emitter of effect \"fx\" is left out: ") + c.why), std::string::npos);
  }

  // These values can be repaired, so the emitter is kept. The step 30 becomes 9 and -4 becomes 0,
  // which puts the second point first; its -5 is raised to 0 and its 2000000000 lowered to
  // 1000000. The size points swap places in the same way.
  ParticlesWriterEmitter odd = SteadyEmitter();
  odd.blend = 9;
  odd.emission = {{30, 9, 3}, {-4, -5, 2000000000}};
  odd.size = {{12, 1.0f, 1.0f}, {-1, 2.0f, 2.0f}};
  Open({OneEmitter(odd)});
  ParticlesHandle handle;
  handle.Set(cNameId("effects"));
  const ParticleEmitterDesc& e = handle->FindEffect(cNameId("fx"))->systems[0].emitters[0];
  EXPECT_EQ(e.blend, 0);
  ASSERT_EQ(e.emission.size(), 2u);
  EXPECT_EQ(e.emission[0].step, 0);  // clamped to 0..N-1 and sorted
  EXPECT_EQ(e.emission[0].minimum, 0);
  EXPECT_EQ(e.emission[0].maximum, 1000000);
  EXPECT_EQ(e.emission[1].step, 9);
  EXPECT_EQ(e.emission[1].minimum, 3);  // min and max in order
  EXPECT_EQ(e.emission[1].maximum, 9);
  EXPECT_EQ(e.size[0].sample, 0);
  EXPECT_EQ(e.size[0].minimum, 2.0f);
  EXPECT_EQ(e.size[1].sample, 9);
}

TEST(ParticleCurves, SamplesHoldInterpolateAndShareTheRandomFraction) {
  const std::vector<ParticleRangePoint> one = {{4, 3.0f, 3.0f}};
  EXPECT_EQ(SampleCurve(one, 5, false, 0.0f), std::vector<float>(5, 3.0f));
  const std::vector<ParticleRangePoint> two = {{2, 0.0f, 0.0f}, {6, 8.0f, 8.0f}};
  // Before the first point and after the last the value is held. In between it rises by 8 / 4 = 2
  // a sample, so samples 3, 4 and 5 are 2, 4 and 6.
  EXPECT_EQ(SampleCurve(two, 9, false, 0.0f), (std::vector<float>{0, 0, 0, 2, 4, 6, 8, 8, 8}));
  // Two points on sample 3 make a jump: sample 3 itself takes the first value, 1, and the way to 9
  // starts from the second, 5, so sample 4 is 7. The zero distance between them must never be
  // divided by.
  const std::vector<ParticleRangePoint> same = {{3, 1.0f, 1.0f}, {3, 5.0f, 5.0f}, {5, 9.0f, 9.0f}};
  EXPECT_EQ(SampleCurve(same, 6, false, 0.0f), (std::vector<float>{1, 1, 1, 1, 7, 9}));
  EXPECT_TRUE(SampleCurve({}, 6, false, 0.0f).empty());
  const std::vector<ParticleRangePoint> range = {{0, 0.0f, 0.0f}, {3, 0.0f, 60.0f}};
  // The shared fraction picks 0 + 0.5 x 60 = 30 at the last point, and the samples lead up to it
  // evenly.
  EXPECT_EQ(SampleCurve(range, 4, true, 0.5f), (std::vector<float>{0, 10, 20, 30}));
  SRand(3);
  for (int i = 0; i < 50; ++i)
    for (float v : SampleCurve(range, 4, false, 0.0f)) {
      EXPECT_GE(v, 0.0f);
      EXPECT_LE(v, 100.0f);
    }
}

TEST(ParticleCurves, PoolEstimateIsEightyPercentOfThePopulationCapped) {
  ParticleEmitterDesc d;
  d.steps = 10;
  d.duration = 2.0f;
  d.maxLife = 1.0f;
  d.emission = {{0, 0, 5}};
  EXPECT_EQ(cParticleEmitter::PoolEstimate(d), 20u);  // 10 x 5 x 1 x 0.8 / 2
  // A point holds until the next one: steps 0-3 count 5 and steps 4-9 count 10. The maximum of the
  // range is used, not the minimum of 0.
  d.emission = {{0, 0, 5}, {4, 0, 10}};
  EXPECT_EQ(cParticleEmitter::PoolEstimate(d), 32u);  // (4 x 5 + 6 x 10) x 0.8 / 2
  d.emission = {{0, 1000000, 1000000}};
  // The uncapped result, 10 x 1000000 x 1e30 x 0.8 / 2 = 4e36, fits no integer type, so the cap
  // has to be applied before the conversion to a count.
  d.maxLife = 1e30f;
  EXPECT_EQ(cParticleEmitter::PoolEstimate(d), cParticleEmitter::kMaxParticles);
}

TEST_F(Particles, ParticlesTakeTheirCurvesSharedRandomAndColours) {
  ParticlesWriterEmitter e = SteadyEmitter();
  // With one fraction f for the whole particle, x is 10 + 10f and y is 30 + 30f, so y / x is 3
  // whatever f is. Separate draws would break the ratio.
  e.sharedRandom = true;
  e.velocityX = {{0, 10.0f, 20.0f}};
  e.velocityY = {{0, 30.0f, 60.0f}};
  e.velocityZ = {{0, 4.0f, 4.0f}};
  e.color = {{0, 0.5f, 0.25f, 1.0f, 0.0f}};  // a fourth value of 0 stays opaque
  ParticlesWriterEmitter fading = SteadyEmitter();
  fading.alpha = {{0, 1.0f}, {9, 0.0f}};
  Open({OneEmitter(e), OneEmitter(fading, "fading")});
  cParticleEffect effect;
  effect.SetEffect(cNameIdPair(cNameId("effects"), cNameId("fx")));
  effect.Play(cNameId("play"));
  // The pool: (10 - 0) x 5 particles x 1 s x 0.8 / 1 s, spawned and marked dead.
  const std::vector<Particle>& particles = FirstEmitter(effect).GetParticles();
  ASSERT_EQ(particles.size(), 40u);
  for (const Particle& p : particles) {
    EXPECT_TRUE(p.IsDead());
    ASSERT_EQ(p.velocity.size(), 10u);
    EXPECT_FLOAT_EQ(p.velocity[0].y / p.velocity[0].x, 3.0f);  // one fraction for both
    EXPECT_EQ(p.velocity[9].z, 4.0f);
    // A curve without points leaves its sample list empty instead of filling it with a default, so
    // readers must test for that before they index.
    EXPECT_TRUE(p.size.empty());
    EXPECT_TRUE(p.spin.empty());
    ASSERT_EQ(p.color.size(), 10u);
    EXPECT_EQ(p.color[5], cColor(0.5f, 0.25f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(p.samplesPerSecond, 10.0f);
  }
  // The fraction is shared between the curves of one particle, not between particles.
  EXPECT_NE(particles[0].velocity[0].x, particles[1].velocity[0].x);

  cParticleEffect fade;
  fade.SetEffect(cNameIdPair(cNameId("effects"), cNameId("fading")));
  fade.Play(cNameId("play"));
  const Particle& p = FirstEmitter(fade).GetParticles().front();
  EXPECT_TRUE(p.velocity.empty());
  ASSERT_EQ(p.color.size(), 10u);
  EXPECT_EQ(p.color[0], cColor(1.0f, 1.0f, 1.0f, 1.0f));
  // Alpha falls from 1 to 0 over the nine gaps between samples 0 and 9, so sample 3 has lost 3/9.
  // The emitter has no colour points and stays white.
  EXPECT_FLOAT_EQ(p.color[3].a, 1.0f - 3.0f / 9.0f);
  EXPECT_EQ(p.color[9].a, 0.0f);
}

TEST_F(Particles, PlayOnlyWithTheTriggerAndRunsUntilTheLastParticleDies) {
  ParticlesWriterEmitter looping = SteadyEmitter();
  looping.loop = true;
  Open({OneEmitter(looping)});
  cParticleEffect effect;
  effect.SetEffect(cNameIdPair(cNameId("effects"), cNameId("fx")));
  ASSERT_NE(effect.GetDescription(), nullptr);
  // One second of emission plus the one second that the last particle lives.
  EXPECT_EQ(effect.GetDuration(), 2.0f);
  effect.Play(cNameId("other"));
  EXPECT_FALSE(effect.IsRunning());
  effect.Play(cNameId("play"));
  EXPECT_TRUE(effect.IsEmitting());
  EXPECT_TRUE(effect.IsLooping());
  cParticleEmitter& emitter = FirstEmitter(effect);
  // At 50 a second and a life of 1 s about 50 particles are alive once the flow is steady; the
  // bound of 30 leaves room for frame timing.
  for (int frame = 0; frame < 100; ++frame) effect.Update(0.05f);  // five seconds, looped
  EXPECT_TRUE(effect.IsEmitting());
  EXPECT_GT(LiveCount(emitter), 30);
  // 5 particles per step at 10 steps a second.
  EXPECT_EQ(emitter.GetRate(), 50);
  effect.Play(cNameId("other"));  // ignored while running too
  EXPECT_GT(LiveCount(emitter), 30);

  effect.StopEmission();
  EXPECT_FALSE(effect.IsLooping());
  // Half a second is less than the life of 1 s, so the particles born last are still alive: the
  // effect is running but no longer emitting.
  effect.Update(0.5f);  // the live ones go on
  EXPECT_TRUE(effect.IsRunning());
  EXPECT_FALSE(effect.IsEmitting());
  EXPECT_GT(LiveCount(emitter), 0);
  // Thirty frames make 1.5 s, more than the longest life. The fixed limit keeps a failing test
  // from looping forever.
  for (int frame = 0; frame < 30 && effect.IsRunning(); ++frame) effect.Update(0.05f);
  EXPECT_FALSE(effect.IsRunning());
  EXPECT_EQ(LiveCount(emitter), 0);
}

TEST_F(Particles, UnmovedEmitterHasNoDirectionAMovingOneItsUnitMovement) {
  ParticlesWriterEmitter e = SteadyEmitter();
  e.velocityY = {{0, 10.0f, 10.0f}};
  Open({OneEmitter(e)});
  cParticleEffect effect;
  effect.SetEffect(cNameIdPair(cNameId("effects"), cNameId("fx")));
  effect.SetPosition(cVector3(100, 100, 0));
  effect.Play(cNameId("play"));
  effect.Update(0.1f);
  cParticleEmitter& emitter = FirstEmitter(effect);
  // The effect was placed before it was played, so the first update has no movement to report.
  // Counting the way from the origin would give a false direction.
  EXPECT_EQ(emitter.GetDirection(), cVector3(0, 0, 0));
  effect.Update(0.1f);
  for (const Particle& p : emitter.GetParticles()) {
    if (!p.IsDead()) {
      EXPECT_NEAR(p.position.y, 100.0f + 10.0f * p.age, 1e-3f);  // curve velocity only
    }
  }
  // The move is (30, 40), of length 50, which gives the unit vector (0.6, 0.8).
  effect.SetPosition(cVector3(130, 140, 0));
  effect.Update(0.1f);
  EXPECT_NEAR(emitter.GetDirection().x, 0.6f, 1e-6f);
  EXPECT_NEAR(emitter.GetDirection().y, 0.8f, 1e-6f);
}

TEST_F(Particles, EmittersNeverHoldMoreQuadsThanTheSharedIndicesReach) {
  // One step of a millisecond with a million particles is a billion a second, each living 100 s,
  // far past the limit.
  ParticlesWriterEmitter flood = SteadyEmitter();
  flood.steps = 1;
  flood.duration = 0.001f;
  flood.loop = true;
  flood.minLife = flood.maxLife = 100.0f;
  flood.emission = {{0, 1000000, 1000000}};
  Open({OneEmitter(flood)});
  cParticleEffect effect;
  effect.SetEffect(cNameIdPair(cNameId("effects"), cNameId("fx")));
  effect.Play(cNameId("play"));
  cParticleEmitter& emitter = FirstEmitter(effect);
  // The pool made by Play is already at the limit, so the updates that follow must reuse or drop
  // particles, not add any.
  EXPECT_EQ(emitter.GetParticles().size(), cParticleEmitter::kMaxParticles);
  effect.Update(0.5f);
  effect.Update(0.5f);
  EXPECT_EQ(emitter.GetParticles().size(), cParticleEmitter::kMaxParticles);
  // A quad takes four vertices, so the buffer's size follows from the particle limit.
  EXPECT_EQ(emitter.GetVertexBuffer().GetCount(), cParticleEmitter::kMaxParticles * 4);
}

TEST_F(Particles, EffectsWhoseParticlesWouldHoldTooManySamplesAreLeftOut) {
  // Each emitter may hold its peak rate times its longest life (plus two), each particle
  // N samples; the effect's sum is held to the budget.
  struct Case {
    const char* name;
    std::int32_t steps;
    std::int32_t perStep;  // particles per step, at a 1 s emission
    float life;
    int emitters;
    bool kept;
  };
  // A small-file emitter holds 64 x 100 x 1 + 2 = 6402 particles of 64 samples, or 409728. Two
  // make 819456 and fit; three make 1229184 and don't. With a life of 1.5 s two emitters need 2 x
  // 9602 x 64 = 1229056, also too many. A changed budget has to stay between these sums or the
  // cases must change.
  const Case cases[] = {
      {"at most N x the quad limit", 1024, 1000000, 100.0f, 1, false},
      {"within the budget", 64, 100, 1.0f, 2, true},  // 2 x 64 x 6402
      {"past it by the emitter count", 64, 100, 1.0f, 3, false},
      {"past it by the life", 64, 100, 1.5f, 2, false},
  };
  for (const Case& c : cases) {
    ParticlesWriterEmitter e = SteadyEmitter();
    e.steps = c.steps;
    e.emission = {{0, c.perStep, c.perStep}};
    e.minLife = e.maxLife = c.life;
    ParticlesWriterEffect effect = OneEmitter(e, "big");
    // Replaces the single emitter with that many copies in the same system, since the sum is taken
    // over the whole effect.
    effect.systems[0].emitters.assign(static_cast<std::size_t>(c.emitters), e);
    mLog.Clear();
    cParticlesResource* resource = Open({effect, OneEmitter(SteadyEmitter(), "kept")});
    ParticlesHandle handle;
    handle.Set(cNameId("effects"));
    EXPECT_EQ(resource->FindEffect(cNameId("big")) != nullptr, c.kept) << c.name;
    EXPECT_NE(resource->FindEffect(cNameId("kept")), nullptr) << c.name;
    // The left side is true when no such line was logged, so a kept effect must leave none and a
    // refused one must leave one.
    EXPECT_EQ(mLog.Text().find("Particles \"effects\": effect \"big\" is left out: its particles would hold") ==
                  std::string::npos,
              c.kept)
        << c.name;
  }
}

// Effects each within the budget alone, many to one small file: together they are held
// to it. The first ones of the file are kept, every later one that would pass it is left
// out with its log line, and all the kept ones playing at once stay within it.
TEST_F(Particles, TheEffectsOfOneFileShareTheSampleBudget) {
  struct Case {
    const char* name;
    int effects;
    std::int32_t steps;
    std::int32_t perStep;
    int emitters;
    int kept;
  };
  // The first kind needs 819456 samples an effect, so a second one would double it past the
  // budget. The next needs 409728, so two fit and a third doesn't. The small ones need 10 x 52 =
  // 520 each, 8320 together.
  const Case cases[] = {
      {"sixteen each near the budget", 16, 64, 100, 2, 1},  // 2 x 64 x 6402 each
      {"three each near half of it", 3, 64, 100, 1, 2},
      {"sixteen small ones", 16, 10, 5, 1, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticlesWriterEmitter e = SteadyEmitter();
    e.steps = c.steps;
    e.emission = {{0, c.perStep, c.perStep}};
    std::vector<ParticlesWriterEffect> file;
    for (int i = 0; i < c.effects; ++i) {
      const std::string name = "e" + std::to_string(i);
      file.push_back(OneEmitter(e, name.c_str()));
      file.back().systems[0].emitters.assign(static_cast<std::size_t>(c.emitters), e);
    }
    mLog.Clear();
    cParticlesResource* resource = Open(file);
    ParticlesHandle handle;
    handle.Set(cNameId("effects"));
    // The effects are kept alive together until the sum below is taken, as the budget concerns all
    // of them playing at once.
    std::vector<std::unique_ptr<cParticleEffect>> playing;
    for (int i = 0; i < c.effects; ++i) {
      const std::string name = "e" + std::to_string(i);
      const bool kept = resource->FindEffect(cNameId(name)) != nullptr;
      EXPECT_EQ(kept, i < c.kept) << name;
      EXPECT_EQ(mLog.Text().find("effect \"" + name + "\" is left out") == std::string::npos, kept) << name;
      if (!kept) continue;
      playing.push_back(std::make_unique<cParticleEffect>());
      playing.back()->SetEffect(cNameIdPair(cNameId("effects"), cNameId(name)));
      playing.back()->Play(cNameId("play"));
    }
    std::uint64_t held = 0;
    for (auto& effect : playing) {
      // Ten frames of 0.1 s cover the whole emission of 1 s, so the lists have had time to grow to
      // their peak.
      for (int frame = 0; frame < 10; ++frame) effect->Update(0.1f);
      for (const auto& system : effect->GetSystems())
        for (const auto& emitter : system->GetEmitters())
          held += emitter->GetParticles().size() * static_cast<std::uint64_t>(emitter->GetDescription().steps);
    }
    EXPECT_GT(held, 0u);
    EXPECT_LE(held, ParticleEmitterDesc::kSampleBudget);
  }
}

TEST_F(Particles, AnEmitterNeverHoldsMoreThanItsPeakRateForItsLongestLife) {
  // 50 a second for 1 s: at most 52 at once, however long a frame; reused, never grown.
  Open({OneEmitter(SteadyEmitter())});
  cParticleEffect effect;
  effect.SetEffect(cNameIdPair(cNameId("effects"), cNameId("fx")));
  effect.Play(cNameId("play"));
  cParticleEmitter& emitter = FirstEmitter(effect);
  // 50 a second x 1 s, plus two.
  EXPECT_EQ(emitter.GetDescription().capacity, 52u);
  // The frame times go from no time at all to five times the emission duration, where a single
  // update has to deal with a whole run of the emitter. Play starts the effect again for each of
  // them.
  for (float dt : {0.0f, 0.3f, 0.9f, 5.0f}) {
    effect.Play(cNameId("play"));
    for (int frame = 0; frame < 20; ++frame) effect.Update(dt);
    EXPECT_LE(emitter.GetParticles().size(), 52u) << dt;
  }
}

// Mirrors the bytes of one vertex in the emitter's buffer: three floats, a packed colour and two
// floats, 24 bytes without padding. It is filled by a raw copy, so the order and sizes must follow
// the buffer's format.
struct DrawnVertex {
  float x, y, z;
  std::uint32_t color;
  float u, v;
};

TEST_F(Particles, QuadsAreRotatedTintedAndStepUpInDepth) {
  ParticlesWriterEmitter e = SteadyEmitter();
  e.size = {{0, 4.0f, 4.0f}};
  e.color = {{0, 1.0f, 0.5f, 0.25f, 0.0f}};
  e.left = 0.25f;
  e.top = 0.0f;
  e.right = 0.75f;
  e.bottom = 1.0f;
  Open({OneEmitter(e)});
  cParticleEffect effect;
  effect.SetEffect(cNameIdPair(cNameId("effects"), cNameId("fx")));
  effect.SetPosition(cVector3(10, 20, 0));
  effect.SetTint(cColor(0.5f, 1.0f, 1.0f, 1.0f));
  effect.Play(cNameId("play"));
  // 0.1 s is exactly one emission step.
  effect.Update(0.1f);  // five particles
  cVertexBuffer& buffer = FirstEmitter(effect).GetVertexBuffer();
  ASSERT_EQ(buffer.GetCount(), 5u * 4);
  std::vector<DrawnVertex> v(buffer.GetCount());
  // The locked memory is copied out at once, so nothing reads it after Unlock.
  std::memcpy(v.data(), buffer.Lock(0, 0), v.size() * sizeof(DrawnVertex));
  buffer.Unlock();
  // No spin: the corners at (-C, -C), (-C, C), (C, C), (C, -C) with C = size 4.
  const float corners[4][2] = {{-4, -4}, {-4, 4}, {4, 4}, {4, -4}};
  // The y axis points up, so the corners with the lower y take the bottom of the texture
  // rectangle, v 1, and the upper ones its top, v 0.
  const float uv[4][2] = {{0.25f, 1.0f}, {0.25f, 0.0f}, {0.75f, 0.0f}, {0.75f, 1.0f}};
  for (int quad = 0; quad < 5; ++quad)
    for (int corner = 0; corner < 4; ++corner) {
      const DrawnVertex& d = v[quad * 4 + corner];
      EXPECT_FLOAT_EQ(d.x, 10 + corners[corner][0]);
      EXPECT_FLOAT_EQ(d.y, 20 + corners[corner][1]);
      // Particles of one emitter share a position here, and the step of 0.5 sets them apart in
      // depth: the fifth quad is at 2.0.
      EXPECT_FLOAT_EQ(d.z, 0.5f * quad);
      // The parts are 0.5, 0.5 and 0.25. Scaled by 255 they are 127.5 and 63.75, cut to 7F and 3F,
      // not rounded. The alpha is FF because a fourth colour value of 0 stays opaque.
      EXPECT_EQ(d.color, 0xFF7F7F3Fu);  // the minimum of colour and tint
      EXPECT_EQ(d.u, uv[corner][0]);
      EXPECT_EQ(d.v, uv[corner][1]);
    }
}

TEST_F(Particles, DrawsAdditivelyWithDepthOffAndNothingWithoutTexture) {
  ParticlesWriterEmitter e = SteadyEmitter();
  e.blend = 1;
  e.size = {{0, 10.0f, 10.0f}};
  e.color = {{0, 0.0f, 0.5f, 0.0f, 0.0f}};
  // Differs from the drawn emitter in its texture name alone, so the missing texture is what
  // explains an untouched background at x 600.
  ParticlesWriterEmitter blind = e;
  blind.texture = "missing";
  Open({OneEmitter(e), OneEmitter(blind, "blind")});
  cParticleEffect effect, nothing;
  effect.SetEffect(cNameIdPair(cNameId("effects"), cNameId("fx")));
  nothing.SetEffect(cNameIdPair(cNameId("effects"), cNameId("blind")));
  for (cParticleEffect* fx : {&effect, &nothing}) {
    fx->SetPosition(cVector3(fx == &effect ? 200.0f : 600.0f, 300, 0));
    fx->Play(cNameId("play"));
    fx->Update(0.1f);
  }
  mGraphics->BeginFrame();
  ApplyScreenCamera();
  mGraphics->Clear(0xFF400000u, false);
  // Switched on before rendering, so the check afterwards can tell a restored state from one left
  // off.
  mGraphics->SetDepthTest(true);
  effect.Render();
  nothing.Render();
  EXPECT_TRUE(mGraphics->GetDepthTest());  // restored
  std::uint32_t destination = 0;
  GetD3DDevice()->GetRenderState(platform::D3DRS_DESTBLEND, &destination);
  EXPECT_EQ(destination, static_cast<std::uint32_t>(platform::D3DBLEND_INVSRCALPHA));  // normal again
  // Read while the frame is still open, before EndFrame.
  std::vector<std::uint32_t> pixels = Read();
  // Five overlapping quads added onto the red background: green saturates.
  EXPECT_EQ(At(pixels, 200, 768 - 300), 0xFF40FF00u);
  // Rows count downwards while the camera's y goes up, hence 768 - 300. The quads reach 10 to each
  // side of x 200, so 220 in the next check is clear background as well.
  EXPECT_EQ(At(pixels, 600, 768 - 300), 0xFF400000u);
  EXPECT_EQ(At(pixels, 220, 768 - 300), 0xFF400000u);
  mGraphics->EndFrame();
}

TEST_F(Particles, SampleEffectIsTheWritersOutputAndPlays) {
  // The stored files must match the writer byte for byte, so a change to the writer or to either
  // sample means writing these files again.
  EXPECT_EQ(ReadFileText(VELMORA_SOURCE_DIR "/data/game_pack/effects/sparks.ee"), ParticlesBytes({SampleSparkle()}));
  EXPECT_EQ(ReadFileText(VELMORA_SOURCE_DIR "/data/game_pack/effects/object_trail.ee"),
            ParticlesBytes({SampleObjectTrail()}));
  ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(VELMORA_SOURCE_DIR "/data/game_pack/effects"));
  cParticleEffect effect;
  effect.SetEffect(cNameIdPair(cNameId("sparks"), cNameId("sparkle")));
  ASSERT_NE(effect.GetDescription(), nullptr);
  ASSERT_EQ(effect.GetSystems().size(), 2u);
  // In the pack's own folder the texture is found, unlike in the test that reads the same sample
  // beside "dot" alone.
  EXPECT_TRUE(FirstEmitter(effect).GetDescription().texture);
  effect.Play(cNameId("play"));
  for (int frame = 0; frame < 20; ++frame) effect.Update(0.05f);
  // Twenty frames make one second; the sample's first emitter loops, so it doesn't run out.
  EXPECT_TRUE(effect.IsEmitting());
  EXPECT_GT(LiveCount(FirstEmitter(effect)), 10);
}

}  // namespace
