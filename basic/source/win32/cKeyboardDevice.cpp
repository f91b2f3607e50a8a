#include "basic/source/win32/cKeyboardDevice.h"

#include <cstring>

bool cKeyboardDevice::Create() {
  mCreated = platform::StartInput();
  return mCreated;
}

void cKeyboardDevice::Poll(float) {
  mState.Swap();
  mPresses.clear();
  bool read = false;
  // A foreground device fails its reads in the background; each retry acquires it again.
  for (int attempt = 0; mCreated && attempt < 7 && !read; ++attempt)
    read = platform::ReadKeyboard(mState.current, &mPresses);
  if (!read) std::memcpy(mState.current, mState.previous, 256);
}
