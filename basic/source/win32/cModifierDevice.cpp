/*
 * Derives its state from the keyboard's current record, so the keyboard must be polled first or
 * the modifiers lag behind it.
 */
#include "basic/source/win32/cModifierDevice.h"

void cModifierDevice::Poll(float) {
  mState.Swap();
  const std::uint8_t* keys = mKeyboard->current;
  auto either = [&](int a, int b) -> std::uint8_t { return (keys[a] || keys[b]) ? 1 : 0; };
  mState.current[0] = either(0x1C, 0x9C);
  mState.current[1] = either(0x38, 0xB8);
  mState.current[2] = either(0x1D, 0x9D);
  mState.current[3] = either(0x2A, 0x36);
}
