// The input service: polls the keyboard, the modifier keys and the mouse once a frame and
// keeps each device's current and previous state. Key code = device index x 256 + key:
// 0-255 scan codes, 256 Enter, 257 Alt, 258 Ctrl, 259 Shift, 512-515 mouse buttons
// (512 primary), 517 double click. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "basic/source/win32/cInputDevice.h"
#include "basic/source/win32/cService.h"
#include "platform/input/input.h"

class cKeyboardDevice;

// The service's small listener interface; its only hook does nothing.
class cInputListener {
 public:
  virtual ~cInputListener() = default;
  virtual void OnInput() {}
};

class cWin32Input : public cSingleton<cWin32Input>, public cInputListener {
 public:
  cWin32Input();
  ~cWin32Input() override;
  const char* GetTypeName() const override { return "cWin32Input"; }
  void Init() override { InitDevices(); }

  // Adds the keyboard, the modifier keys and the mouse; false without an input system.
  bool InitDevices();
  // The new device's index, or -1 (the device deleted) when its type is full.
  int AddDevice(cInputDevice* device);
  void Update(float frameTime);

  bool IsKeyDown(int code) const;
  // Went down this frame.
  bool IsKeyPressed(int code) const;
  // Went up this frame.
  bool IsKeyReleased(int code) const;
  // The mouse position (device 2) in window pixels.
  const cPosition& GetMousePosition() const;
  // The keys pressed since the frame before, in the order pressed, each with what it
  // typed; a key held down is pressed once.
  const std::vector<platform::KeyPress>& GetTypedKeys() const;
  // Appends what those presses typed, in order; true when the text is not empty.
  bool GetTypedText(std::u16string& text) const;

  // From the start the presses are also held, until the first window that takes typing
  // works, so that what the player types while the game loads reaches it.
  // The presses to type this frame: while held, the presses since the start (of those
  // before this frame as many as one read may bring, then every one of this frame), and
  // the hold ends with this frame; else GetTypedKeys.
  const std::vector<platform::KeyPress>& TakeTypedKeys();
  // No window that takes typing comes first: the held presses are forgotten.
  void DropHeldKeys();

  int GetDeviceCount() const { return static_cast<int>(mDevices.size()); }

 private:
  const cKeyState& StateOf(int code) const;

  cKeyboardDevice* mKeyboard = nullptr;
  cKeyState mDefaultKeys;
  cPosition mDefaultPosition;
  std::vector<cInputDevice*> mDevices;
  std::vector<cKeyState*> mKeyStates;
  std::vector<cPosition*> mPositions;
  std::vector<cPosition*> mMovements;
  bool mInitialised = false;
  bool mHolding = true;
  bool mHeldTaken = false;
  std::vector<platform::KeyPress> mHeld;  // at most twice platform::kMaxKeyPresses
};
