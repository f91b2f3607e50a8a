/*
 * Connects a particle effect to its owner through three registrations made in the constructor: the
 * always-drawn flag, the controller entry and the effect property. The controller drives the
 * effect through the nested animatable, which holds nothing but a pointer back to the visual. The
 * owner has to outlive the visual, since the destructor still uses it.
 */
#include "game_scene/source/object/cParticleEffectVisual.h"

#include "game_scene/source/object/cGameObject.h"
#include "game_scene/source/object/cNameIdPairProperty.h"

namespace {
cNameId EffectPropertyName() {
  static const cNameId id("effect");
  return id;
}
}  // namespace

cParticleEffectVisual::cParticleEffectVisual(cGameObject* owner) : mOwner(owner), mAnimatable(this) {
  mOwner->SetFlags(cGameObject::kAlwaysDrawn, true);
  mOwner->GetAnimationController().Add(&mAnimatable);
  cPropertyMap& map = mOwner->GetProperties();
  map.Set(EffectPropertyName(),
          cPropertyRef(new cNameIdPairProperty<cParticleEffectVisual>(this, &cParticleEffectVisual::SetEffectProperty)));
  mDeclared = map.Get(EffectPropertyName()).Get();
}

cParticleEffectVisual::~cParticleEffectVisual() {
  // The controller and the owner's properties hold plain pointers into this visual.
  mOwner->GetAnimationController().Remove(&mAnimatable);
  cPropertyMap& map = mOwner->GetProperties();
  if (map.Has(EffectPropertyName()) && map.Get(EffectPropertyName()).Get() == mDeclared)
    map.Set(EffectPropertyName(), cPropertyRef());
}

void cParticleEffectVisual::Draw() { mEffect.Render(); }

// The mask is matched as a whole, so 0 or a mask with a further bit gives false.
bool cParticleEffectVisual::cEffectAnimatable::TestFlags(std::uint32_t mask) const {
  const cParticleEffect& effect = mVisual->mEffect;
  switch (mask) {
    case kPlaying: return effect.IsEmitting();
    case kLooping: return effect.IsLooping();
    case kPlaying | kLooping: return effect.IsEmitting() && effect.IsLooping();
    default: return false;
  }
}

// Answers with the loaded effect's duration, not a rate: 2.5 for an effect of 2.5 seconds, and 0
// for another id.
float cParticleEffectVisual::cEffectAnimatable::GetSpeed(cNameId id) const {
  const cParticleEffect& effect = mVisual->mEffect;
  return effect.GetDescription() && id == effect.GetEffectName() ? effect.GetDuration() : 0.0f;
}

// Tint and position go in before the step, so it runs with the owner's current values. Row 3 of
// the world matrix is the translation.
void cParticleEffectVisual::cEffectAnimatable::Update(float dt) {
  cParticleEffect& effect = mVisual->mEffect;
  const cMatrix& world = mVisual->mOwner->GetWorldMatrix();
  effect.SetTint(mVisual->mOwner->GetEffectiveColor());
  effect.SetPosition(cVector3(world.m[3][0], world.m[3][1], world.m[3][2]));
  effect.Update(dt);
}
