// Keyboard and mouse state for the input service, in the shape of DirectInput's
// foreground, non-exclusive devices.
// Offers: 256 scan-code bytes (DirectInput scan codes from a fixed SDL table, 0x80 when
// down), the key presses since the last read in the order made, each with what it typed,
// four mouse buttons with where each was pressed or let go, the cursor position in a
// window's client pixels. Reads fail while the program's window has no focus.
// A press and release that both fall between two reads still read as down once; every
// press between two reads is in the list, however soon its key went up.
// Test switches: injected keys, buttons, cursor position, focus and typed characters.
// Not here: joysticks, raw mouse movement, the wheel, swapped mouse buttons (the desktop
// keeps that setting to itself; buttons arrive already mapped).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/window.h"

namespace platform {

// Starts watching the window system's input events; false when it cannot start.
bool StartInput();

// One press of a key (the system's repeats of a held key are none): its scan code and
// what it typed with the modifiers of that moment (see TypedCharacters), perhaps nothing.
struct KeyPress {
  std::uint8_t scanCode = 0;
  std::u16string text;
};
// The most presses kept between two reads; later ones are dropped.
constexpr std::size_t kMaxKeyPresses = 256;

// Fills 256 bytes and hands over the presses made since the last read (when presses is
// given; they are taken either way); false (nothing touched) while no window of the
// program has focus.
bool ReadKeyboard(std::uint8_t state[256], std::vector<KeyPress>* presses = nullptr);

struct MouseButtons {
  std::uint8_t buttons[4] = {};  // 0x80 when down: primary, secondary, third, fourth
  // Where the state each button reads began, in the window's client pixels as
  // GetCursorClientPosition gives them: its first press since the last read when it reads
  // down, its last release when it reads up. By the read the pointer may have gone on.
  // Not placed when there was no such press or release over the window (a button held
  // since before the last read, one pressed over another window).
  float x[4] = {}, y[4] = {};
  bool placed[4] = {};
};
// The positions are placed in the window's client pixels.
bool ReadMouse(MouseButtons* buttons, WindowHandle window = nullptr);

// Whether the system swaps the primary and secondary buttons.
bool MouseButtonsSwapped();

// The cursor in the window's client pixels (it may lie outside the window).
void GetCursorClientPosition(WindowHandle window, float* x, float* y);

// What the key types with the modifiers held now: control characters for Backspace,
// Enter, Tab and Esc, and for Ctrl with a letter or [ \ ]; otherwise the window system's
// last text for the key, else the layout's character of the key (Shift and Caps Lock
// making letters upper case). A press takes this when it is made; the window system's
// text for it, which follows the press, replaces it (not with Ctrl held).
std::u16string TypedCharacters(std::uint8_t scanCode);

// DirectInput scan code of an SDL scancode; 0 for keys without one.
std::uint8_t ScanCodeOfSdl(int sdlScancode);

// --- Test switches ---------------------------------------------------------------------------
// A key event as the window system would deliver it: a press, the system's repeat of a
// held key, or the key going up.
void InjectKey(std::uint8_t scanCode, bool down, bool repeat = false);
// The window system's text event, which follows the press it belongs to.
void InjectTextEvent(const std::string& utf8);
// Made where the injected cursor is then (not placed without one).
void InjectMouseButton(int button, bool down);
// Replaces the real cursor until cleared.
void InjectCursorPosition(float x, float y);
void ClearInjectedCursorPosition();
// 1 focused, 0 not focused, -1 the real focus.
void SetTestFocus(int focus);
void SetTestMouseButtonsSwapped(bool swapped);
// The window system's text for the key, taken by its next press.
void InjectTypedCharacters(std::uint8_t scanCode, const std::u16string& text);
// Forgets every key, button and remembered character.
void ResetInputForTests();

}  // namespace platform
