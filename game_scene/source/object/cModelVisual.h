// The visual that draws one model or sprite of a "gscene" resource for its owner object.
// It declares "filter", "model", "shader", "color_op" and "alpha" on the owner's
// property map, and while its model has an instance its animatable part sits in the
// owner's animation controller. Owned by the object (cGameObject::SetVisual); built
// wherever the owner is built, drawn and updated on the main thread.
#pragma once

#include <cstdint>
#include <string>

#include "basic/source/win32/cNameIdPair.h"
#include "game_scene/source/object/cAnimatable.h"
#include "game_scene/source/object/cVisual.h"
#include "graphics/source/directx/ShaderHandle.h"
#include "graphics/source/scene/cModelRefEx.h"

class cDirectGraphicsTexture;
class cGameObject;
class cPropertyAccessor;

class cModelVisual : public cVisual {
 public:
  // Texture filters of the "filter" property.
  static constexpr int kFilterPoint = 1;
  static constexpr int kFilterLinear = 2;
  static constexpr int kFilterAnisotropic = 3;
  static constexpr int kPropertyCount = 5;

  explicit cModelVisual(cGameObject* owner);
  ~cModelVisual() override;
  cModelVisual(const cModelVisual&) = delete;
  cModelVisual& operator=(const cModelVisual&) = delete;

  cAnimatable* GetAnimatable() override { return &mAnimatable; }
  cModelRef* GetModel() override { return &mModel; }
  void Draw() override;
  // The model visual's two further operations.
  // The "geffect" resource registered under the id, none when there is no such resource.
  virtual void SetShader(cNameId id);
  // Replaces a texture of the model's first subset, when it has that many.
  virtual void SetTexture(std::uint32_t index, cDirectGraphicsTexture* texture);

  // {gscene resource, node}; a name that names nothing leaves the visual without a model.
  void SetModel(const cNameIdPair& sceneAndNode);
  // Kept across model changes (button states shift their texture this way).
  void SetTextureOffset(float u, float v);

  int GetFilter() const { return mFilter; }
  bool IsAdditive() const { return mAdditive; }
  bool HasAlpha() const { return mAlpha; }
  const ShaderHandle& GetShader() const { return mShader; }

 private:
  // Forwards the animation requests to the model's instance; without an instance every
  // query answers -1, false or 0 and every command does nothing.
  class cModelAnimatable : public cAnimatable {
   public:
    explicit cModelAnimatable(cModelVisual* visual) : mVisual(visual) {}
    cNameId GetCurrentId() const override;
    bool TestFlags(std::uint32_t mask) const override;
    float GetTime() const override;
    float GetSpeed(cNameId id) const override;
    float GetDuration() const override;
    void SetSpeed(cNameId id, float value) override;
    void SetLoop(cNameId id, bool loop) override;
    void SetTime(float seconds) override;
    void SetPosition(float fraction) override;
    void SetReverse(bool reverse) override;
    void Play(cNameId id) override;
    void Resume() override;
    void Stop() override;
    void Update(float dt) override;

   private:
    cModelInstance* Instance() const;
    cModelVisual* mVisual;
  };

  bool IsAnimatable() const;
  // Property setters.
  void SetFilterProperty(const std::string* text);
  void SetModelProperty(const cNameIdPair& pair) { SetModel(pair); }
  void SetColorOpProperty(const std::string* text) { mAdditive = *text == "add"; }
  void GetAlphaProperty(bool* value) const { *value = mAlpha; }
  void SetAlphaProperty(const bool* value) { mAlpha = *value; }

  cGameObject* mOwner;
  cModelAnimatable mAnimatable;
  cModelRefEx mModel;
  // The model's effect. Drawing never differs with one (no shaders here), so the
  // visual keeps the reference for whoever asks.
  ShaderHandle mShader;
  float mOffsetU = 0.0f;
  float mOffsetV = 0.0f;
  int mFilter = kFilterPoint;
  bool mAdditive = false;
  bool mAlpha = true;
  // What the constructor declared on the owner, to withdraw exactly that.
  const cPropertyAccessor* mDeclared[kPropertyCount] = {};
};
