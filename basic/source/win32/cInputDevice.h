// One input device of the input service, and the records through which the service
// reads it: key states (current and previous 256 bytes) and the cursor position.
#pragma once

#include <cstdint>

struct cKeyState {
  std::uint8_t buffers[2][256] = {};
  std::uint8_t* current = buffers[0];
  std::uint8_t* previous = buffers[1];

  cKeyState() = default;
  cKeyState(const cKeyState&) = delete;
  cKeyState& operator=(const cKeyState&) = delete;
  void Swap() {
    std::uint8_t* keep = current;
    current = previous;
    previous = keep;
  }
};

// x, y in the window's client pixels; z always 0.
struct cPosition {
  float x = 0, y = 0, z = 0;
};

class cInputDevice {
 public:
  enum Type { kKeyboard = 0, kModifiers = 1, kMouse = 2 };

  virtual bool Create() = 0;
  virtual int GetType() const = 0;
  virtual int GetMaxCount() const { return 1; }
  // Whether more than one primary press is counted (the mouse; never true after a poll).
  virtual bool HasPendingPresses() const { return false; }
  virtual ~cInputDevice() = default;
  virtual void Poll(float frameTime) = 0;
  // Points the service's entry at the device's own record; devices without one leave it.
  virtual void GetKeyState(cKeyState** record) { (void)record; }
  virtual void GetPosition(cPosition** record) { (void)record; }
  virtual void Idle() {}
  // A movement record no part reads; only the mouse answers.
  virtual void GetMovement(cPosition** record) { (void)record; }
};
