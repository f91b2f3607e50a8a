/*
 * Reads particles files into descriptions found by effect name, and makes them fit for the
 * emitters to run. Load hands the bytes to Read, which takes each emitter through Refusal, Mend
 * and Capacity in that order, and then charges the whole effect against a sample budget shared by
 * the file. A damaged stream discards all effects, while an unusable emitter or an effect over
 * budget is left out alone. The checks matter at run time, because the emitters index and divide
 * by these values without testing them again.
 */
#include "graphics/source/scene/cParticlesResource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cNameTable.h"
#include "resource_man/source/cDataSource.h"
#include "resource_man/source/cResourceManager.h"

// Sections: registration, reading, checks.

namespace {

const char kLogSource[] = "..\\..\\graphics\\source\\scene\\cParticlesResource.cpp";

// The smallest records: a string is its 4-byte count at least.
constexpr std::uint64_t kEffectMinBytes = 4 + 4 + 4 + 4;
// Shape 4, two vectors of 12 each, angle 4 and the emitter count 4.
constexpr std::uint64_t kSystemMinBytes = 36;
constexpr std::uint64_t kEmitterMinBytes = 26 + 7 * 4 + 16 + 3 * 4 + 4;
// Particles per step an emission point may ask for.
constexpr std::int32_t kMaxPerStep = 1000000;

const std::string& NameText(cNameId name) { return cNameTable::Instance()->GetString(name); }

// Reads field by field; the first short read or oversized count stops everything.
class cReader {
 public:
  explicit cReader(cStream& stream) : mStream(stream) {}
  bool ok() const { return mOk; }

  // After a failure this returns zero values without touching the stream, so callers can read a
  // whole record and test ok() once at its end.
  template <typename Value>
  Value Get() {
    Value value{};
    if (mOk && !ReadValue(mStream, value)) mOk = false;
    return value;
  }
  cVector3 Vector() {
    const float x = Get<float>(), y = Get<float>(), z = Get<float>();
    return cVector3(x, y, z);
  }
  std::string String() {
    std::string text;
    if (mOk && !ReadString(mStream, text)) mOk = false;
    return text;
  }
  // A count of records of at least unit bytes each that must still fit in the stream.
  std::uint32_t Count(std::uint64_t unit) {
    // The product is taken in 64 bits: 1,073,741,824 records of 16 bytes would wrap to 0 in 32
    // bits and pass. A failed count comes back as 0, so the caller's resize or loop does nothing,
    // and memory stays in proportion to the bytes present.
    const std::uint32_t count = Get<std::uint32_t>();
    if (mOk && static_cast<std::uint64_t>(count) * unit > mStream.GetBytesLeft()) mOk = false;
    return mOk ? count : 0;
  }
  template <typename Point, typename ReadPoint>
  void Curve(std::vector<Point>& points, std::uint64_t unit, ReadPoint readPoint) {
    const std::uint32_t count = Count(unit);
    points.resize(count);
    for (Point& point : points) readPoint(point);
  }

 private:
  cStream& mStream;
  bool mOk = true;
};

// The order of the reads is the file format. Fields that nothing uses are still read, because the
// next record starts right after them. The names are handed back as text, so that references are
// set only for an emitter that is kept.
void ReadEmitter(cReader& in, ParticleEmitterDesc& e, std::string textureNames[3]) {
  e.steps = in.Get<std::int32_t>();
  e.duration = in.Get<float>();
  e.loop = in.Get<std::uint8_t>() != 0;
  e.sharedRandom = in.Get<std::uint8_t>() != 0;
  e.blend = in.Get<std::int32_t>();
  e.unused = in.Get<float>();
  e.minLife = in.Get<float>();
  e.maxLife = in.Get<float>();
  in.Curve(e.emission, 12, [&in](ParticleCountPoint& p) {
    p.step = in.Get<std::int32_t>();
    p.minimum = in.Get<std::int32_t>();
    p.maximum = in.Get<std::int32_t>();
  });
  auto range = [&in](ParticleRangePoint& p) {
    p.sample = in.Get<std::int32_t>();
    p.minimum = in.Get<float>();
    p.maximum = in.Get<float>();
  };
  for (auto* curve : {&e.velocityX, &e.velocityY, &e.velocityZ, &e.size, &e.spin}) in.Curve(*curve, 12, range);
  in.Curve(e.alpha, 8, [&in](ParticleAlphaPoint& p) {
    p.sample = in.Get<std::int32_t>();
    p.alpha = in.Get<float>();
  });
  in.Curve(e.color, 20, [&in](ParticleColorPoint& p) {
    p.sample = in.Get<std::int32_t>();
    p.r = in.Get<float>();
    p.g = in.Get<float>();
    p.b = in.Get<float>();
    p.a = in.Get<float>();
  });
  e.left = in.Get<float>();
  e.top = in.Get<float>();
  e.right = in.Get<float>();
  e.bottom = in.Get<float>();
  for (int i = 0; i < 3; ++i) textureNames[i] = in.String();
  e.unused2 = in.Get<std::int32_t>();
}

// --- Checks ------------------------------------------------------------------------------------

// Why the emitter cannot run, or null.
const char* Refusal(const ParticleEmitterDesc& e) {
  // Comes first in effect: Mend clamps indices to steps - 1, which needs at least one step.
  if (e.steps < 1 || e.steps > ParticleEmitterDesc::kMaxSteps) return "its step count is out of range";
  if (!std::isfinite(e.duration) || e.duration <= 0.0f) return "its emission duration is not positive";
  // A positive duration can still be too small: 100 steps over 1e-40 seconds overflow a float.
  if (!std::isfinite(static_cast<float>(e.steps) / e.duration)) return "its steps per second are not finite";
  // The emitter's Update takes the first emission point without asking whether there is one.
  if (e.emission.empty()) return "its emission curve is empty";
  if (!std::isfinite(e.minLife) || !std::isfinite(e.maxLife) || e.minLife > e.maxLife)
    return "its life range is not valid";
  return nullptr;
}

template <typename Point, typename Index>
void ClampAndSort(std::vector<Point>& points, Index index, std::int32_t steps) {
  // Clamping can make indices equal: with 10 steps, 12 and 9 both become 9. The stable sort then
  // keeps the file's order, which decides the value that holds from there on. Interpolation needs
  // the ascending order.
  for (Point& p : points) p.*index = std::clamp(p.*index, 0, steps - 1);
  std::stable_sort(points.begin(), points.end(), [index](const Point& a, const Point& b) { return a.*index < b.*index; });
}

// Indices within 0..N-1 and in order, emission counts non-negative and in order, a known
// blend mode.
void Mend(ParticleEmitterDesc& e) {
  ClampAndSort(e.emission, &ParticleCountPoint::step, e.steps);
  for (auto* curve : {&e.velocityX, &e.velocityY, &e.velocityZ, &e.size, &e.spin})
    ClampAndSort(*curve, &ParticleRangePoint::sample, e.steps);
  ClampAndSort(e.alpha, &ParticleAlphaPoint::sample, e.steps);
  ClampAndSort(e.color, &ParticleColorPoint::sample, e.steps);
  for (ParticleCountPoint& p : e.emission) {
    // A pair of -5 and 3 becomes 0 and 3, and 8 and 2 become 2 and 8. The emitter draws with a
    // modulo of the difference, which must not be negative.
    p.minimum = std::clamp(p.minimum, 0, kMaxPerStep);
    p.maximum = std::clamp(p.maximum, 0, kMaxPerStep);
    if (p.minimum > p.maximum) std::swap(p.minimum, p.maximum);
  }
  if (e.blend < 0 || e.blend > 4) e.blend = ParticleEmitterDesc::kBlendCurrent;
}

// The most particles alive at once: the peak rate for the longest life, and the one
// particle the carried fraction may add, plus one for rounding.
std::uint32_t Capacity(const ParticleEmitterDesc& e) {
  // A peak of 4 over 10 steps in 2 seconds is 20 per second; with a longest life of 1.5 that makes
  // 30, and with the two extra 32. It has to run after Mend, which limits and orders the maxima
  // read here.
  std::int32_t peak = 0;
  for (const ParticleCountPoint& p : e.emission) peak = std::max(peak, p.maximum);
  const double perSecond = std::floor(static_cast<double>(peak) * e.steps / e.duration);
  const double alive = std::ceil(perSecond * std::max(0.0f, e.maxLife)) + 2.0;
  return alive >= ParticleEmitterDesc::kMaxParticles ? ParticleEmitterDesc::kMaxParticles
                                                     : static_cast<std::uint32_t>(alive);
}

// The curve samples the effect's particles may hold at once.
std::uint64_t SampleDemand(const ParticleEffectDesc& effect) {
  // Needs the capacity of each emitter to be set: 100 steps and a capacity of 32 count as 3200.
  // The sum is per particle sample, not multiplied by the number of curves.
  std::uint64_t samples = 0;
  for (const ParticleSystemDesc& system : effect.systems)
    for (const ParticleEmitterDesc& e : system.emitters)
      samples += static_cast<std::uint64_t>(e.steps) * e.capacity;
  return samples;
}

}  // namespace

// --- Registration ------------------------------------------------------------------------------

cResourceRegistry& GetParticlesRegistry() {
  static cResourceRegistry registry;
  return registry;
}

cNameId cParticlesResource::TypeId() {
  // Built on the first call instead of at program start, so it does not depend on the order in
  // which static objects are set up.
  static const cNameId id("particles");
  return id;
}

void RegisterParticlesResource() {
  cResourceManager* manager = cResourceManager::Instance();
  manager->RegisterType(cParticlesResource::TypeId(), &CreateResource<cParticlesResource>);
  manager->RegisterExtension("ee", cParticlesResource::TypeId());
}

cParticlesResource::cParticlesResource(const cNameId* name, cDataSource* source) : cRegisteredResource(name, source) {}

// The pointer leads into the map, so it holds only until Load or Unload clears it. An unknown name
// gives null.
const ParticleEffectDesc* cParticlesResource::FindEffect(cNameId name) const {
  auto found = mEffects.find(name);
  return found == mEffects.end() ? nullptr : &found->second;
}

bool cParticlesResource::Unload() {
  mEffects.clear();
  return true;
}

// --- Reading -------------------------------------------------------------------------------------

bool cParticlesResource::Load() {
  mEffects.clear();
  cMemoryStream bytes;
  // A source that is absent or cannot be read leaves the resource empty, and the load still counts
  // as done.
  if (!mDataSource || !mDataSource->ReadAll(bytes)) return true;
  // Reading must start at the first byte, wherever filling the stream left its position.
  bytes.Seek(0, cStream::kBegin);
  if (!Read(bytes)) {
    // Effects read before the damage was found are dropped too, so a damaged file never loads in
    // part.
    mEffects.clear();
    SetLogLocation(kLogLocated, kLogSource, 1);
    LogMessage("Particles \"%s\" are damaged: they load empty\n", NameText(mName).c_str());
  }
  return true;
}

bool cParticlesResource::Read(cStream& stream) {
  cReader in(stream);
  const std::uint32_t effectCount = in.Count(kEffectMinBytes);
  // Goes down with each effect kept, in file order.
  std::uint64_t samplesLeft = ParticleEmitterDesc::kSampleBudget;
  for (std::uint32_t i = 0; in.ok() && i < effectCount; ++i) {
    const cNameId name(in.String());
    ParticleEffectDesc effect;
    effect.trigger = cNameId(in.String());
    effect.startDelay = in.Get<float>();
    effect.systems.resize(in.Count(kSystemMinBytes));
    for (ParticleSystemDesc& system : effect.systems) {
      system.shape = in.Get<std::uint32_t>();
      system.a = in.Vector();
      system.b = in.Vector();
      system.angle = in.Get<float>();
      const std::uint32_t emitterCount = in.Count(kEmitterMinBytes);
      system.emitters.reserve(emitterCount);
      for (std::uint32_t k = 0; in.ok() && k < emitterCount; ++k) {
        ParticleEmitterDesc emitter;
        std::string names[3];
        ReadEmitter(in, emitter, names);
        // After a short read the remaining fields are zero, so the emitter must not be judged or
        // reported as if the file had said so.
        if (!in.ok()) break;
        if (const char* why = Refusal(emitter)) {
          SetLogLocation(kLogLocated, kLogSource, 2);
          LogMessage("Particles \"%s\": an emitter of effect \"%s\" is left out: %s\n", NameText(mName).c_str(),
                     NameText(name).c_str(), why);
          continue;
        }
        // Capacity counts on the mended emission maxima, and SampleDemand below on the capacity,
        // so this order has to stay.
        Mend(emitter);
        emitter.capacity = Capacity(emitter);
        emitter.texture.SetById(cNameId(names[0]));
        emitter.effect.Set(cNameId(names[1]));
        system.emitters.push_back(std::move(emitter));
      }
    }
    // Leaves before the half-read effect can be stored; the result then tells Load to drop the
    // rest.
    if (!in.ok()) break;
    // A later record of a kept name is never used: it takes nothing from the budget.
    if (mEffects.count(name)) continue;
    // The budget is the file's, not each effect's: many small records must not add up
    // to what one would be refused.
    const std::uint64_t demand = SampleDemand(effect);
    // Later effects can still fit: with 1000 samples left, demands of 600, 500 and 300 keep the
    // first and the third. The test also keeps the subtraction below from wrapping.
    if (demand > samplesLeft) {
      SetLogLocation(kLogLocated, kLogSource, 3);
      LogMessage("Particles \"%s\": effect \"%s\" is left out: its particles would hold %llu curve samples, "
                 "more than the %llu left of the file's %llu\n",
                 NameText(mName).c_str(), NameText(name).c_str(), static_cast<unsigned long long>(demand),
                 static_cast<unsigned long long>(samplesLeft),
                 static_cast<unsigned long long>(ParticleEmitterDesc::kSampleBudget));
      continue;
    }
    samplesLeft -= demand;
    mEffects.emplace(name, std::move(effect));
  }
  return in.ok();
}
