#include "basic/source/win32/cWin32Input.h"

#include "basic/source/win32/cKeyboardDevice.h"
#include "basic/source/win32/cModifierDevice.h"
#include "basic/source/win32/cMouseDevice.h"
#include "platform/input/input.h"

cWin32Input::cWin32Input() = default;

cWin32Input::~cWin32Input() {
  for (cInputDevice* device : mDevices) delete device;
  mDevices.clear();
}

bool cWin32Input::InitDevices() {
  if (mInitialised) return !mDevices.empty();
  mInitialised = true;
  if (!platform::StartInput()) return false;
  auto* keyboard = new cKeyboardDevice;
  if (AddDevice(keyboard) >= 0) mKeyboard = keyboard;
  AddDevice(new cModifierDevice(&keyboard->State()));
  AddDevice(new cMouseDevice);
  return true;
}

int cWin32Input::AddDevice(cInputDevice* device) {
  int sameType = 0;
  for (cInputDevice* existing : mDevices)
    if (existing->GetType() == device->GetType()) ++sameType;
  if (sameType >= device->GetMaxCount()) {
    delete device;
    return -1;
  }
  // A device that cannot be made still gets its index; its keys stay up.
  device->Create();
  mDevices.push_back(device);
  mKeyStates.push_back(&mDefaultKeys);
  mPositions.push_back(&mDefaultPosition);
  mMovements.push_back(&mDefaultPosition);
  device->GetKeyState(&mKeyStates.back());
  device->GetPosition(&mPositions.back());
  device->GetMovement(&mMovements.back());
  return static_cast<int>(mDevices.size()) - 1;
}

void cWin32Input::Update(float frameTime) {
  for (cInputDevice* device : mDevices) device->Poll(frameTime);
  if (!mHolding) return;
  if (mHeldTaken) {
    DropHeldKeys();
    return;
  }
  // The presses of the frames before are bounded as the platform's own queue between two
  // reads (later ones of those are dropped); this frame's all follow, for a box that types
  // now types what was pressed since it works.
  if (mHeld.size() > platform::kMaxKeyPresses) mHeld.resize(platform::kMaxKeyPresses);
  const std::vector<platform::KeyPress>& now = GetTypedKeys();
  mHeld.insert(mHeld.end(), now.begin(), now.end());
}

const cKeyState& cWin32Input::StateOf(int code) const {
  size_t device = static_cast<size_t>((code >> 8) & 0xF);
  return device < mKeyStates.size() ? *mKeyStates[device] : mDefaultKeys;
}

bool cWin32Input::IsKeyDown(int code) const { return StateOf(code).current[code & 0xFF] != 0; }

bool cWin32Input::IsKeyPressed(int code) const {
  const cKeyState& state = StateOf(code);
  std::uint8_t now = state.current[code & 0xFF];
  return now != 0 && now != state.previous[code & 0xFF];
}

bool cWin32Input::IsKeyReleased(int code) const {
  const cKeyState& state = StateOf(code);
  return state.current[code & 0xFF] == 0 && state.previous[code & 0xFF] != 0;
}

const cPosition& cWin32Input::GetMousePosition() const {
  return mPositions.size() > 2 ? *mPositions[2] : mDefaultPosition;
}

const std::vector<platform::KeyPress>& cWin32Input::GetTypedKeys() const {
  static const std::vector<platform::KeyPress> kNone;
  return mKeyboard ? mKeyboard->Presses() : kNone;
}

const std::vector<platform::KeyPress>& cWin32Input::TakeTypedKeys() {
  if (!mHolding) return GetTypedKeys();
  // Every box that types in this frame gets the same presses.
  mHeldTaken = true;
  return mHeld;
}

void cWin32Input::DropHeldKeys() {
  mHolding = false;
  mHeldTaken = false;
  std::vector<platform::KeyPress>().swap(mHeld);
}

bool cWin32Input::GetTypedText(std::u16string& text) const {
  for (const platform::KeyPress& press : GetTypedKeys()) text += press.text;
  return !text.empty();
}
