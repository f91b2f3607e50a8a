// The keyboard: 256 DirectInput scan-code bytes per frame.
#pragma once

#include "basic/source/win32/cInputDevice.h"

class cKeyboardDevice : public cInputDevice {
 public:
  bool Create() override;
  int GetType() const override { return kKeyboard; }
  // A failed read keeps the previous frame's keys.
  void Poll(float frameTime) override;
  void GetKeyState(cKeyState** record) override { *record = &mState; }
  const cKeyState& State() const { return mState; }

 private:
  bool mCreated = false;
  cKeyState mState;
};
