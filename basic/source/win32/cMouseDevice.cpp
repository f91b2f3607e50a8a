#include "basic/source/win32/cMouseDevice.h"

#include <cstring>

#include "basic/source/win32/cWin32Data.h"
#include "platform/input/input.h"

bool cMouseDevice::Create() {
  mCreated = platform::StartInput();
  // Entry 0 is always the primary button.
  if (platform::MouseButtonsSwapped()) {
    mButton0Entry = 1;
    mButton1Entry = 0;
  } else {
    mButton0Entry = 0;
    mButton1Entry = 1;
  }
  return mCreated;
}

void cMouseDevice::Poll(float frameTime) {
  platform::WindowHandle window = cWin32Data::IsCreated() ? cWin32Data::Peek()->GetWindow() : nullptr;
  platform::MouseButtons buttons;
  bool read = false;
  for (int attempt = 0; mCreated && attempt < 7 && !read; ++attempt) read = platform::ReadMouse(&buttons, window);
  mState.Swap();
  if (!read) {
    std::memcpy(mState.current, mState.previous, 4);
  } else {
    mState.current[mButton0Entry] = buttons.buttons[0] & 0x80;
    mState.current[mButton1Entry] = buttons.buttons[1] & 0x80;
    mState.current[2] = buttons.buttons[2] & 0x80;
    mState.current[3] = buttons.buttons[3] & 0x80;
  }
  mState.current[4] = 0;
  mState.current[5] = 0;

  platform::GetCursorClientPosition(window, &mPosition.x, &mPosition.y);
  mPosition.z = 0;
  // A frame in which a button goes down or up is hit-tested where that happened, the
  // primary button's first: by the poll the pointer may have gone on, and a press and its
  // release within one poll may lie apart (the release then reads in the next frame).
  if (read) {
    const int buttonOf[4] = {mButton0Entry == 0 ? 0 : 1, mButton0Entry == 0 ? 1 : 0, 2, 3};
    for (int entry = 0; entry < 4; ++entry) {
      const int button = buttonOf[entry];
      if (mState.current[entry] == mState.previous[entry] || !buttons.placed[button]) continue;
      mPosition.x = buttons.x[button];
      mPosition.y = buttons.y[button];
      break;
    }
  }

  mTimer += frameTime;
  if (mTimer > kDoubleClickTime && mPresses > 0) mPresses = 0;
  if (mState.current[0] && mState.current[0] != mState.previous[0]) {
    ++mPresses;
    mTimer = 0;
  }
  if (mPresses > 1) {
    mState.current[5] = 0x80;
    mPresses = 0;
  }
}
