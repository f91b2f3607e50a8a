// One system cursor made from the bytes of a ".cur" or ".ani" file; the cursor service
// shares it between its entries and destroys it with the last handle. Main thread only.
#pragma once

#include "platform/window/window.h"

class cStream;

class cHardwareCursor {
 public:
  cHardwareCursor() = default;
  ~cHardwareCursor() { Destroy(); }
  cHardwareCursor(const cHardwareCursor&) = delete;
  cHardwareCursor& operator=(const cHardwareCursor&) = delete;

  // Replaces the cursor with one made from the stream's bytes (none when they do not
  // load as a cursor).
  void Load(cStream& stream);
  // Makes it the window's cursor at once (no cursor shows when it has none).
  void Apply();
  void Destroy();
  platform::CursorHandle GetHandle() const { return mHandle; }

 private:
  platform::CursorHandle mHandle = nullptr;
};
