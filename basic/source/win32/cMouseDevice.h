// The mouse: entries 0-3 the primary, secondary, third and fourth button, 5 the double
// click of the primary button; the cursor in client pixels of the program's window, in a
// frame where a button goes down or up the place where it did.
#pragma once

#include "basic/source/win32/cInputDevice.h"

class cMouseDevice : public cInputDevice {
 public:
  static constexpr float kDoubleClickTime = 0.25f;  // seconds of accumulated frame time

  bool Create() override;
  int GetType() const override { return kMouse; }
  bool HasPendingPresses() const override { return mPresses > 1; }
  void Poll(float frameTime) override;
  void GetKeyState(cKeyState** record) override { *record = &mState; }
  void GetPosition(cPosition** record) override { *record = &mPosition; }
  void GetMovement(cPosition** record) override { *record = &mMovement; }

 private:
  bool mCreated = false;
  cKeyState mState;
  cPosition mPosition;
  cPosition mMovement;
  float mTimer = 0;
  int mPresses = 0;
  int mButton0Entry = 0;  // the entry that receives the device's button 0
  int mButton1Entry = 1;
};
