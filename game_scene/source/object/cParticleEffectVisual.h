// The visual that plays a particle effect for its owner object: "effect" on the owner's
// properties names {particles resource, effect}. Its animatable part sits in the owner's
// animation controller, so playing the effect's trigger animation starts it; each update
// copies the owner's position and effective colour into the effect (not its rotation or
// scale). The owner is always collected for drawing. Owned by the object.
#pragma once

#include <cstdint>

#include "basic/source/win32/cNameIdPair.h"
#include "game_scene/source/object/cAnimatable.h"
#include "game_scene/source/object/cVisual.h"
#include "graphics/source/scene/cParticleEffect.h"

class cGameObject;
class cPropertyAccessor;

class cParticleEffectVisual : public cVisual {
 public:
  explicit cParticleEffectVisual(cGameObject* owner);
  ~cParticleEffectVisual() override;
  cParticleEffectVisual(const cParticleEffectVisual&) = delete;
  cParticleEffectVisual& operator=(const cParticleEffectVisual&) = delete;

  cAnimatable* GetAnimatable() override { return &mAnimatable; }
  void Draw() override;
  // Effects draw without shaders here.
  virtual void SetShader(cNameId id) { (void)id; }

  cParticleEffect& GetEffect() { return mEffect; }

 private:
  class cEffectAnimatable : public cAnimatable {
   public:
    explicit cEffectAnimatable(cParticleEffectVisual* visual) : mVisual(visual) {}
    cNameId GetCurrentId() const override { return mVisual->mEffect.GetEffectName(); }
    bool TestFlags(std::uint32_t mask) const override;
    float GetTime() const override { return 0.0f; }
    float GetSpeed(cNameId id) const override;
    float GetDuration() const override { return mVisual->mEffect.GetDuration(); }
    void SetSpeed(cNameId, float) override {}
    void SetLoop(cNameId, bool) override {}
    void SetTime(float) override {}
    void SetPosition(float) override {}
    void SetReverse(bool) override {}
    void Play(cNameId id) override { mVisual->mEffect.Play(id); }
    void Resume() override {}
    void Stop() override { mVisual->mEffect.StopEmission(); }
    void Update(float dt) override;

   private:
    cParticleEffectVisual* mVisual;
  };

  void SetEffectProperty(const cNameIdPair& resourceAndEffect) { mEffect.SetEffect(resourceAndEffect); }

  cGameObject* mOwner;
  cEffectAnimatable mAnimatable;
  cParticleEffect mEffect;
  const cPropertyAccessor* mDeclared = nullptr;
};
