#include "basic/source/win32/cHardwareCursor.h"

#include "basic/source/win32/cWin32Data.h"

void cHardwareCursor::Load(cStream& stream) {
  Destroy();
  mHandle = cWin32Data::Instance()->LoadCursorFromMemory(stream);
}

void cHardwareCursor::Apply() { cWin32Data::Instance()->SetCurrentCursor(mHandle); }

void cHardwareCursor::Destroy() {
  if (!mHandle) return;
  // The window must not keep showing a cursor that is gone.
  if (cWin32Data::IsCreated() && cWin32Data::Peek()->GetCurrentCursor() == mHandle)
    cWin32Data::Peek()->SetCurrentCursor(nullptr);
  platform::DestroyCursor(mHandle);
  mHandle = nullptr;
}
