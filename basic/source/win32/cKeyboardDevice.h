// The keyboard: 256 DirectInput scan-code bytes per frame, and the presses made since the
// frame before, in order.
#pragma once

#include <vector>

#include "basic/source/win32/cInputDevice.h"
#include "platform/input/input.h"

class cKeyboardDevice : public cInputDevice {
 public:
  bool Create() override;
  int GetType() const override { return kKeyboard; }
  // A failed read keeps the previous frame's keys.
  void Poll(float frameTime) override;
  void GetKeyState(cKeyState** record) override { *record = &mState; }
  const cKeyState& State() const { return mState; }
  // None after a failed read.
  const std::vector<platform::KeyPress>& Presses() const { return mPresses; }

 private:
  bool mCreated = false;
  cKeyState mState;
  std::vector<platform::KeyPress> mPresses;
};
