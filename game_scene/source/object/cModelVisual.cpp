/*
 * Turns property values set on the owner into stored draw settings and a model reference, which
 * Draw() applies around a single model draw. SetModel() is the hub: it loads the node, offers it
 * to the owner's collision shape and enters or leaves the animation controller. The animation
 * calls look up the model's current instance each time, so a model change needs no rebinding. The
 * destructor reaches back into the owner to withdraw pointers, so the owner must still be alive
 * then.
 */
#include "game_scene/source/object/cModelVisual.h"

#include <algorithm>

#include "game_scene/source/object/cGameObject.h"
#include "game_scene/source/object/cNameIdPairProperty.h"
#include "game_scene/source/object/cNameIdProperty.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "graphics/source/scene/cModelInstance.h"

// Sections: construction, model and textures, drawing, the animatable part.

namespace {

// The names of the properties the visual declares, in declaration order.
const cNameId* PropertyNames() {
  // The constructor and destructor address these by index, so the order, kPropertyCount and the
  // constructor's calls must change together.
  static const cNameId names[cModelVisual::kPropertyCount] = {cNameId("filter"), cNameId("model"),
                                                              cNameId("shader"), cNameId("color_op"),
                                                              cNameId("alpha")};
  return names;
}

}  // namespace

// --- Construction ---------------------------------------------------------------------------

cModelVisual::cModelVisual(cGameObject* owner) : mOwner(owner), mAnimatable(this) {
  const cNameId* names = PropertyNames();
  cPropertyMap& map = mOwner->GetProperties();
  map.AddStringProperty(names[0], this, nullptr, &cModelVisual::SetFilterProperty);
  map.Set(names[1], cPropertyRef(new cNameIdPairProperty<cModelVisual>(this, &cModelVisual::SetModelProperty)));
  map.Set(names[2], cPropertyRef(new cNameIdProperty<cModelVisual>(this, &cModelVisual::SetShader)));
  map.AddStringProperty(names[3], this, nullptr, &cModelVisual::SetColorOpProperty);
  map.AddBoolProperty(names[4], this, &cModelVisual::GetAlphaProperty, &cModelVisual::SetAlphaProperty);
  // Accessors are remembered by address, since a name alone cannot tell this visual's property
  // from a replacement's.
  for (int i = 0; i < kPropertyCount; ++i) mDeclared[i] = map.Get(names[i]).Get();
}

cModelVisual::~cModelVisual() {
  // The controller, the shape and the owner's properties hold plain pointers into this
  // visual; a replacement visual may already have declared its own properties.
  mOwner->GetAnimationController().Remove(&mAnimatable);
  const cNameId* names = PropertyNames();
  cPropertyMap& map = mOwner->GetProperties();
  for (int i = 0; i < kPropertyCount; ++i) {
    if (map.Has(names[i]) && map.Get(names[i]).Get() == mDeclared[i]) map.Set(names[i], cPropertyRef());
  }
  cCollisionShape& shape = mOwner->GetCollisionShape();
  // Cleared only while it is this model; a shape that refers to another model is left alone.
  if (shape.model == &mModel) shape.model = nullptr;
}

void cModelVisual::SetFilterProperty(const std::string* text) {
  // Any other text, "false" included, selects point filtering. The text is dereferenced unchecked,
  // so it must not be null.
  if (*text == "true" || *text == "linear")
    mFilter = kFilterLinear;
  else if (*text == "anisotropic")
    mFilter = kFilterAnisotropic;
  else
    mFilter = kFilterPoint;
}

// --- Model and textures ---------------------------------------------------------------------

bool cModelVisual::IsAnimatable() const { return mModel.GetNode() && mModel.GetInstance(); }

// The state before and after is compared so that the controller hears only of a change. Going from
// one animated model to another keeps the existing registration.
void cModelVisual::SetModel(const cNameIdPair& sceneAndNode) {
  const bool wasAnimatable = IsAnimatable();
  mModel.SetModel(sceneAndNode);
  if (mModel.GetNode()) {
    cCollisionShape& shape = mOwner->GetCollisionShape();
    // Bounds from a collision mesh are exact; a model's box never replaces them.
    if (!shape.mesh) shape.Init(&mModel);
    // An offset set before the first model arrived also takes effect here.
    mModel.SetTextureOffset(mOffsetU, mOffsetV);
  }
  const bool animatable = IsAnimatable();
  if (animatable == wasAnimatable) return;
  if (animatable)
    mOwner->GetAnimationController().Add(&mAnimatable);
  else
    mOwner->GetAnimationController().Remove(&mAnimatable);
}

void cModelVisual::SetTextureOffset(float u, float v) {
  mOffsetU = u;
  mOffsetV = v;
  mModel.SetTextureOffset(u, v);
}

void cModelVisual::SetShader(cNameId id) { mShader.Set(id); }

void cModelVisual::SetTexture(std::uint32_t index, cDirectGraphicsTexture* texture) {
  const auto& subsets = mModel.GetSubsets();
  // A texture slot can be replaced but not added: with two textures, index 1 works and index 2 is
  // ignored.
  if (subsets.empty() || subsets.front()->textures.size() <= index) return;
  subsets.front()->textures[index] = texture;
}

// --- Drawing ----------------------------------------------------------------------------------

void cModelVisual::Draw() {
  if (!mModel.GetNode()) return;
  cDirectGraphics* graphics = cDirectGraphics::Instance();
  if (mFilter == kFilterPoint) {
    // In a scaled back buffer the configured linear filter (or an earlier visual's) stays.
    if (graphics->GetConfiguredFilter() == platform::D3DTEXF_POINT) graphics->SetTextureFilter(platform::D3DTEXF_POINT);
  } else {
    // The filter constants equal Direct3D's own values (linear 2, anisotropic 3), so a plain cast
    // is enough.
    graphics->SetTextureFilter(static_cast<std::uint32_t>(mFilter));
  }
  if (mAdditive) graphics->SetAdditiveBlend(true);
  if (!mAlpha) graphics->SetAlphaBlend(false);
  mModel.Draw(mOwner->GetEffectiveColor());
  // Blending goes back to fixed values, alpha on and additive off, not to whatever was set before
  // this draw.
  if (!mAlpha) graphics->SetAlphaBlend(true);
  if (mAdditive) graphics->SetAdditiveBlend(false);
}

// --- The animatable part ----------------------------------------------------------------------

cModelInstance* cModelVisual::cModelAnimatable::Instance() const { return mVisual->mModel.GetInstance(); }

cNameId cModelVisual::cModelAnimatable::GetCurrentId() const {
  const cModelInstance* instance = Instance();
  return instance ? instance->GetClipId() : cNameId();
}

// All bits of the mask must be set, so asking for loop and playing together fails on a loop that
// is not playing. An empty mask is true whenever there is an instance.
bool cModelVisual::cModelAnimatable::TestFlags(std::uint32_t mask) const {
  const cModelInstance* instance = Instance();
  return instance && (instance->GetFlags() & mask) == mask;
}

float cModelVisual::cModelAnimatable::GetTime() const {
  const cModelInstance* instance = Instance();
  return instance ? instance->GetTime() : 0.0f;
}

// The value is a length override; 0 means that none is stored, not that the clip has no length.
float cModelVisual::cModelAnimatable::GetSpeed(cNameId id) const {
  cModelInstance* instance = Instance();
  if (!instance) return 0.0f;
  auto found = instance->LengthOverrides().find(id);
  return found == instance->LengthOverrides().end() ? 0.0f : found->second;
}

float cModelVisual::cModelAnimatable::GetDuration() const {
  const cModelInstance* instance = Instance();
  return instance ? instance->GetLength() : 0.0f;
}

void cModelVisual::cModelAnimatable::SetSpeed(cNameId id, float value) {
  cModelInstance* instance = Instance();
  if (!instance) return;
  instance->LengthOverrides()[id] = value;
  // The current clip takes the new length at once; for another id only the override is stored.
  if (id == instance->GetClipId()) instance->SetLength(value);
}

void cModelVisual::cModelAnimatable::SetLoop(cNameId id, bool loop) {
  cModelInstance* instance = Instance();
  if (!instance) return;
  std::uint32_t& flags = instance->FlagOverrides()[id];
  // Only the loop bit changes, here and in the live flags below; the other bits are kept.
  flags = loop ? (flags | cModelInstance::kLoop) : (flags & ~cModelInstance::kLoop);
  if (id != instance->GetClipId()) return;
  const std::uint32_t state = instance->GetFlags();
  instance->SetFlags(loop ? (state | cModelInstance::kLoop) : (state & ~cModelInstance::kLoop));
}

void cModelVisual::cModelAnimatable::SetTime(float seconds) {
  if (cModelInstance* instance = Instance()) instance->SetTime(seconds);
}

void cModelVisual::cModelAnimatable::SetPosition(float fraction) {
  // With a length of 2 seconds, 0.25 seeks to 0.5, and 1.5 is clamped to the end at 2.
  if (cModelInstance* instance = Instance()) instance->SetTime(std::clamp(fraction, 0.0f, 1.0f) * instance->GetLength());
}

void cModelVisual::cModelAnimatable::SetReverse(bool reverse) {
  cModelInstance* instance = Instance();
  if (!instance) return;
  const std::uint32_t state = instance->GetFlags();
  // Only the live flags change; unlike SetLoop(), nothing is stored per clip id.
  instance->SetFlags(reverse ? (state | cModelInstance::kReverse) : (state & ~cModelInstance::kReverse));
}

void cModelVisual::cModelAnimatable::Play(cNameId id) {
  if (cModelInstance* instance = Instance()) instance->Play(id);
}

void cModelVisual::cModelAnimatable::Resume() {
  if (cModelInstance* instance = Instance()) instance->Resume();
}

void cModelVisual::cModelAnimatable::Stop() {
  if (cModelInstance* instance = Instance()) instance->Pause();
}

void cModelVisual::cModelAnimatable::Update(float dt) {
  // The model's own vertices are a managed copy that no reset loses, so a stopped
  // model has no pose to refill.
  cModelInstance* instance = Instance();
  if (instance && (instance->GetFlags() & cModelInstance::kPlaying)) instance->Update(dt);
}
