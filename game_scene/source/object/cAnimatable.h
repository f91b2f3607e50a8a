// What an object's animation controller drives: a model's animation player, a
// particle effect, a motion player. Animations are addressed by name id.
#pragma once

#include <cstdint>

#include "basic/source/win32/cNameId.h"

class cAnimatable {
 public:
  // State bits tested by TestFlags.
  static constexpr std::uint32_t kLooping = 0x1;
  static constexpr std::uint32_t kPlaying = 0x4;
  static constexpr std::uint32_t kBackwards = 0x8;

  // The selected animation, -1 when none.
  virtual cNameId GetCurrentId() const = 0;
  // True when every bit of the mask is set in the state.
  virtual bool TestFlags(std::uint32_t mask) const = 0;
  virtual float GetTime() const = 0;
  virtual float GetSpeed(cNameId id) const = 0;
  virtual float GetDuration() const = 0;
  virtual ~cAnimatable() = default;
  virtual void SetSpeed(cNameId id, float value) = 0;
  virtual void SetLoop(cNameId id, bool loop) = 0;
  virtual void SetTime(float seconds) = 0;
  // A fraction of the duration.
  virtual void SetPosition(float fraction) = 0;
  virtual void SetReverse(bool reverse) = 0;
  virtual void Play(cNameId id) = 0;
  virtual void Resume() = 0;
  virtual void Stop() = 0;
  virtual void Update(float dt) = 0;
};
