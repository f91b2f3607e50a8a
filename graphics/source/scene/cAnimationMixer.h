// Plays clips of a skinned model on layers and blends the active ones by weight.
#pragma once

#include <cstdint>

#include "basic/source/win32/cNameId.h"
#include "graphics/source/scene/cAnimationTrack.h"
#include "platform/gfx/gfx.h"

class cAnimationMixer {
 public:
  // True while the first active track of the layer is not finished.
  virtual bool IsLayerPlaying(std::uint32_t layer) const = 0;
  // The longest play length among the layer's active tracks, 0 when none.
  virtual float GetLayerLength(std::uint32_t layer) const = 0;
  // The palette matrix of the skin bone of that name, else the identity.
  virtual const platform::GfxMatrix* GetBoneMatrix(cNameId bone) const = 0;
  virtual ~cAnimationMixer() = default;
  // Stops the layer and starts the clip's track on it; nothing for an unknown clip or a
  // track that is already active.
  virtual void PlayOnLayer(std::uint32_t layer, cNameId clip, const cAnimationTrack::Parameters& parameters) = 0;
  virtual void OnStopHook() {}
  virtual void OnResumeHook() {}
  // The layer's first active track starts fading out.
  virtual void StopLayer(std::uint32_t layer) = 0;
};
