// The modifier keys derived from the keyboard: 0 Enter, 1 Alt, 2 Ctrl, 3 Shift, each
// for either key of its pair.
#pragma once

#include "basic/source/win32/cInputDevice.h"

class cModifierDevice : public cInputDevice {
 public:
  explicit cModifierDevice(const cKeyState* keyboard) : mKeyboard(keyboard) {}
  bool Create() override { return true; }
  int GetType() const override { return kModifiers; }
  void Poll(float frameTime) override;
  void GetKeyState(cKeyState** record) override { *record = &mState; }

 private:
  cKeyState mState;
  const cKeyState* mKeyboard;
};
