// The device's states: render, stage and sampler states, transforms, viewport, scissor,
// material and lights, kept on the CPU until a draw applies them.
#include <cstring>

#include "platform/gfx/gfx_device_impl.h"

namespace platform {
namespace glgfx {

namespace {

// Keeps the states a caller sets and notes what each change makes stale, so that a draw redoes no
// more than it must. A setter checks its arguments, answers kGfxInvalidCall and changes nothing if
// they are bad, then writes the CPU copy. Where derived data depends on the value it also raises a
// flag or counter: mStatesDirty for GL state, mKeyVersion for the program key, mLightsVersion for
// the lights, mCameraVersion for the camera block, mPaletteDirty for the blend matrices. Getters
// read the same copies back, and TransformSlot finds the matrix for both transform calls.
bool IsIdentity(const GfxMatrix& m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (m.m[r][c] != (r == c ? 1.0f : 0.0f)) return false;
  return true;
}

}  // namespace

GfxResult DeviceImpl::SetRenderState(std::uint32_t state, std::uint32_t value) {
  if (state >= kRenderStateCount) return kGfxInvalidCall;
  // Setting the same value again moves no flag or counter, so it costs the next draw nothing.
  if (mRenderStates[state] == value) return kGfxOk;
  mRenderStates[state] = value;
  // Only the states that ApplyStates turns into GL state need it again; the program's
  // inputs are looked at on every draw anyway.
  switch (state) {
    case D3DRS_ZENABLE:
    case D3DRS_ZFUNC:
    case D3DRS_ZWRITEENABLE:
    case D3DRS_FILLMODE:
    case D3DRS_CULLMODE:
    case D3DRS_SCISSORTESTENABLE:
    case D3DRS_ALPHABLENDENABLE:
    case D3DRS_SEPARATEALPHABLENDENABLE:
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
    case D3DRS_SRCBLENDALPHA:
    case D3DRS_DESTBLENDALPHA:
    case D3DRS_BLENDOP:
    case D3DRS_BLENDOPALPHA:
    case D3DRS_COLORWRITEENABLE: mStatesDirty = true; break;
    case D3DRS_AMBIENT: ++mLightsVersion; break;
    // Values the program takes as uniforms; every other state may shape its key.
    case D3DRS_TEXTUREFACTOR:
    case D3DRS_ALPHAREF: break;
    // A state not listed above lands here and costs a key made again; one that ApplyStates reads
    // must be listed, or its change would wait for something else to set mStatesDirty.
    default: ++mKeyVersion; break;
  }
  return kGfxOk;
}

GfxResult DeviceImpl::GetRenderState(std::uint32_t state, std::uint32_t* value) {
  if (state >= kRenderStateCount || !value) return kGfxInvalidCall;
  *value = mRenderStates[state];
  return kGfxOk;
}

GfxResult DeviceImpl::SetTextureStageState(std::uint32_t stage, std::uint32_t state, std::uint32_t value) {
  if (stage >= kStageCount || state >= kStageStateCount) return kGfxInvalidCall;
  if (mStageStates[stage][state] == value) return kGfxOk;
  mStageStates[stage][state] = value;
  // The key is made from stage 0, so a change at another stage does not age it.
  if (stage == 0) ++mKeyVersion;
  return kGfxOk;
}

GfxResult DeviceImpl::GetTextureStageState(std::uint32_t stage, std::uint32_t state, std::uint32_t* value) {
  if (stage >= kStageCount || state >= kStageStateCount || !value) return kGfxInvalidCall;
  *value = mStageStates[stage][state];
  return kGfxOk;
}

GfxResult DeviceImpl::SetSamplerState(std::uint32_t stage, std::uint32_t state, std::uint32_t value) {
  if (stage >= kStageCount || state >= kSamplerStateCount) return kGfxInvalidCall;
  if (mSamplerStates[stage][state] != value) {
    mSamplerStates[stage][state] = value;
  }
  return kGfxOk;
}

GfxResult DeviceImpl::GetSamplerState(std::uint32_t stage, std::uint32_t state, std::uint32_t* value) {
  if (stage >= kStageCount || state >= kSamplerStateCount || !value) return kGfxInvalidCall;
  *value = mSamplerStates[stage][state];
  return kGfxOk;
}

GfxResult DeviceImpl::SetTransform(std::uint32_t state, const GfxMatrix* matrix) {
  GfxMatrix* slot = TransformSlot(state);
  if (!slot || !matrix) return kGfxInvalidCall;
  // Compared before the copy below, since afterwards the two would be equal.
  if ((state == D3DTS_VIEW || state == D3DTS_PROJECTION) && std::memcmp(slot, matrix, sizeof *matrix) != 0)
    ++mCameraVersion;
  *slot = *matrix;
  // The computed lights are in view space, so a new view makes them stale though no light changed.
  if (state == D3DTS_VIEW) ++mLightsVersion;
  if (state == D3DTS_TEXTURE0) {
    // The identity leaves texture coordinates as they are, exactly: no transform to run.
    const bool identity = IsIdentity(*matrix);
    // Going from one real matrix to another keeps the key; only a step to or from the identity
    // changes it.
    if (identity != mTexIdentity) ++mKeyVersion;
    mTexIdentity = identity;
  }
  if (state > D3DTS_WORLD && state < D3DTS_WORLD + kBlendMatrixCount) {
    mPaletteDirty = true;
    // One past the highest matrix set so far: D3DTS_WORLD + 5 gives 6, and a later + 2 leaves it
    // at 6.
    mPaletteUsed = std::max(mPaletteUsed, state - D3DTS_WORLD + 1);
  }
  return kGfxOk;
}

GfxResult DeviceImpl::GetTransform(std::uint32_t state, GfxMatrix* matrix) {
  GfxMatrix* slot = TransformSlot(state);
  if (!slot || !matrix) return kGfxInvalidCall;
  *matrix = *slot;
  return kGfxOk;
}

GfxResult DeviceImpl::SetViewport(const Viewport* viewport) {
  if (!viewport) return kGfxInvalidCall;
  std::uint32_t width = 0, height = 0;
  TargetSize(&width, &height);
  // On a target 640 wide, x 320 with width 320 reaches 640 and passes; width 321 is refused and
  // the old viewport stays.
  if (viewport->width == 0 || viewport->height == 0 || viewport->x + viewport->width > width ||
      viewport->y + viewport->height > height)
    return kGfxInvalidCall;
  mViewport = *viewport;
  ++mCameraVersion;
  mStatesDirty = true;
  return kGfxOk;
}

GfxResult DeviceImpl::GetViewport(Viewport* viewport) {
  if (!viewport) return kGfxInvalidCall;
  *viewport = mViewport;
  return kGfxOk;
}

GfxResult DeviceImpl::SetScissorRect(const ScissorRect* rect) {
  if (!rect) return kGfxInvalidCall;
  mScissor = *rect;
  mStatesDirty = true;
  return kGfxOk;
}

GfxResult DeviceImpl::SetMaterial(const Material* material) {
  if (!material) return kGfxInvalidCall;
  mMaterial = *material;
  ++mLightsVersion;
  return kGfxOk;
}

GfxResult DeviceImpl::SetLight(std::uint32_t index, const Light* light) {
  if (!light || index >= 8) return kGfxInvalidCall;
  mLights[index] = *light;
  ++mLightsVersion;
  return kGfxOk;
}

GfxResult DeviceImpl::LightEnable(std::uint32_t index, bool enable) {
  if (index >= 8) return kGfxInvalidCall;
  // Switching a light reshapes the key; SetLight changes values alone and leaves it.
  if (mLightOn[index] != enable) ++mKeyVersion;
  mLightOn[index] = enable;
  ++mLightsVersion;
  return kGfxOk;
}

}  // namespace glgfx
}  // namespace platform
