// Keyboard and mouse state on SDL2, gathered by an event watch so that the window's own
// message pump keeps draining the queue.
#include "platform/input/input.h"

#include <SDL.h>

#include <mutex>

#include "platform/window/window_internal.h"

namespace platform {

namespace {

std::mutex gInputLock;
// Not the input lock: SDL runs Watch, which takes the input lock, under its own lock of
// the watch list, which SDL_AddEventWatch takes too.
std::mutex gStartLock;
bool gStarted = false;  // under gStartLock
std::uint8_t gKeysDown[256] = {};
std::uint8_t gKeysPressed[256] = {};  // went down since the last read
std::uint8_t gButtonsDown[4] = {};
std::uint8_t gButtonsPressed[4] = {};
// Where a button went down or up: in an SDL window's coordinates, or at the injected
// cursor, which is in the client pixels of whichever window reads it.
struct ButtonPlace {
  bool placed = false;
  bool injected = false;
  std::uint32_t window = 0;
  float x = 0, y = 0;
};
ButtonPlace gFirstPress[4];  // since the last read
ButtonPlace gLastRelease[4];
std::u16string gTyped[256];
std::uint8_t gLastKeyDown = 0;
// Every press since the last read, in order; the last one may still wait for its text.
std::vector<KeyPress> gPresses;
bool gPressAwaitsText = false;
bool gPressTakesText = false;  // no Ctrl held at the press: the system's text stands
int gTestFocus = -1;
bool gTestSwapped = false;
bool gCursorInjected = false;
float gCursorX = 0, gCursorY = 0;

struct ScanPair {
  SDL_Scancode sdl;
  std::uint8_t scan;
};

const ScanPair kScanTable[] = {
    {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03}, {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05}, {SDL_SCANCODE_5, 0x06}, {SDL_SCANCODE_6, 0x07}, {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09}, {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B}, {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12}, {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15}, {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18}, {SDL_SCANCODE_P, 0x19}, {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_D, 0x20}, {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23}, {SDL_SCANCODE_J, 0x24}, {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26}, {SDL_SCANCODE_SEMICOLON, 0x27}, {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29}, {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_X, 0x2D}, {SDL_SCANCODE_C, 0x2E}, {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30}, {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_M, 0x32}, {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35}, {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38}, {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A}, {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C}, {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E}, {SDL_SCANCODE_F5, 0x3F}, {SDL_SCANCODE_F6, 0x40}, {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42}, {SDL_SCANCODE_F9, 0x43}, {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46}, {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48}, {SDL_SCANCODE_KP_9, 0x49}, {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B}, {SDL_SCANCODE_KP_5, 0x4C}, {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E}, {SDL_SCANCODE_KP_1, 0x4F}, {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51}, {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56}, {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D}, {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7}, {SDL_SCANCODE_RALT, 0xB8}, {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_UP, 0xC8}, {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB}, {SDL_SCANCODE_RIGHT, 0xCD}, {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_DOWN, 0xD0}, {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3}, {SDL_SCANCODE_LGUI, 0xDB}, {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD},
};

std::u16string Utf8ToUtf16(const char* text) {
  std::u16string out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    std::uint32_t c = *p++;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra) c &= (0x3F >> extra);
    for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i) c = (c << 6) | (*p++ & 0x3F);
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

std::u16string TranslateKey(std::uint8_t scanCode);

// A repeat is the system's own for a held key: the key stays down, but it is no press.
void KeyEvent(std::uint8_t scan, bool down, bool repeat = false) {
  if (scan == 0) return;
  gKeysDown[scan] = down ? 0x80 : 0;
  if (!down) return;
  gKeysPressed[scan] = 0x80;
  gLastKeyDown = scan;
  gPressAwaitsText = false;
  if (repeat || gPresses.size() >= kMaxKeyPresses) return;
  gPresses.push_back({scan, TranslateKey(scan)});
  const bool ctrl = gKeysDown[0x1D] || gKeysDown[0x9D];
  const bool alt = gKeysDown[0x38] || gKeysDown[0xB8];
  gPressAwaitsText = true;
  gPressTakesText = !ctrl || alt;
}

// The window system's text for the press just made.
void TextEvent(const char* text) {
  if (!gLastKeyDown) return;
  gTyped[gLastKeyDown] = Utf8ToUtf16(text);
  if (gPressAwaitsText && gPressTakesText && !gPresses.empty() && gPresses.back().scanCode == gLastKeyDown)
    gPresses.back().text = gTyped[gLastKeyDown];
  gPressAwaitsText = false;
}

void ButtonEvent(int button, bool down, const ButtonPlace& place) {
  if (button < 0 || button > 3) return;
  gButtonsDown[button] = down ? 0x80 : 0;
  if (!down) {
    gLastRelease[button] = place;
    return;
  }
  // The read reports one press: the first since the read before.
  if (!gButtonsPressed[button]) gFirstPress[button] = place;
  gButtonsPressed[button] = 0x80;
}

int Watch(void*, SDL_Event* event) {
  std::lock_guard<std::mutex> guard(gInputLock);
  switch (event->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      KeyEvent(ScanCodeOfSdl(event->key.keysym.scancode), event->type == SDL_KEYDOWN, event->key.repeat != 0);
      break;
    case SDL_TEXTINPUT:
      // The text follows the key-down that made it, with the modifiers of that press.
      TextEvent(event->text.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int button = -1;
      switch (event->button.button) {
        case SDL_BUTTON_LEFT: button = 0; break;
        case SDL_BUTTON_RIGHT: button = 1; break;
        case SDL_BUTTON_MIDDLE: button = 2; break;
        case SDL_BUTTON_X1: button = 3; break;
        default: break;
      }
      // The pointer as SDL had it when the button moved: every motion before it is
      // applied, none after.
      ButtonPlace place;
      place.placed = true;
      place.window = event->button.windowID;
      place.x = static_cast<float>(event->button.x);
      place.y = static_cast<float>(event->button.y);
      ButtonEvent(button, event->type == SDL_MOUSEBUTTONDOWN, place);
      break;
    }
    default:
      break;
  }
  return 1;
}

bool HasFocus() {
  if (gTestFocus >= 0) return gTestFocus == 1;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  SDL_Window* focus = SDL_GetKeyboardFocus();
  return focus && WindowOfSdlId(SDL_GetWindowID(focus)) != nullptr;
}

}  // namespace

std::uint8_t ScanCodeOfSdl(int sdlScancode) {
  for (const ScanPair& pair : kScanTable)
    if (pair.sdl == sdlScancode) return pair.scan;
  return 0;
}

bool StartInput() {
  if (!EnsureSdlVideo()) return false;
  std::lock_guard<std::mutex> guard(gStartLock);
  if (!gStarted) {
    SDL_AddEventWatch(&Watch, nullptr);
    SDL_StartTextInput();
    gStarted = true;
  }
  return true;
}

bool ReadKeyboard(std::uint8_t state[256], std::vector<KeyPress>* presses) {
  std::lock_guard<std::mutex> guard(gInputLock);
  if (!HasFocus()) return false;
  for (int i = 0; i < 256; ++i) {
    state[i] = gKeysDown[i] | gKeysPressed[i];
    gKeysPressed[i] = 0;
  }
  // The state and the presses of one read belong together: taken under the one lock.
  if (presses) presses->swap(gPresses);
  gPresses.clear();
  gPressAwaitsText = false;
  return true;
}

bool ReadMouse(MouseButtons* buttons, WindowHandle window) {
  ButtonPlace places[4];
  {
    std::lock_guard<std::mutex> guard(gInputLock);
    if (!buttons || !HasFocus()) return false;
    for (int i = 0; i < 4; ++i) {
      buttons->buttons[i] = gButtonsDown[i] | gButtonsPressed[i];
      if (!buttons->buttons[i]) places[i] = gLastRelease[i];
      else if (gButtonsPressed[i]) places[i] = gFirstPress[i];
      gButtonsPressed[i] = 0;
    }
  }
  SDL_Window* sdl = SdlWindowOf(window);
  const std::uint32_t windowId = sdl ? SDL_GetWindowID(sdl) : 0;
  for (int i = 0; i < 4; ++i) {
    const ButtonPlace& place = places[i];
    buttons->placed[i] = place.placed && (place.injected || (windowId != 0 && place.window == windowId));
    if (!buttons->placed[i]) continue;
    float x = place.x, y = place.y;
    ClientToPicture(window, &x, &y);
    buttons->x[i] = x;
    buttons->y[i] = y;
  }
  return true;
}

bool MouseButtonsSwapped() { return gTestSwapped; }

void GetCursorClientPosition(WindowHandle window, float* x, float* y) {
  float cx = 0, cy = 0;
  {
    std::lock_guard<std::mutex> guard(gInputLock);
    if (gCursorInjected) {
      cx = gCursorX;
      cy = gCursorY;
    } else if (SDL_Window* sdl = SdlWindowOf(window)) {
      int gx = 0, gy = 0, wx = 0, wy = 0;
      if (SDL_GetMouseFocus() == sdl) {
        // Over the window the pumped motion events are current; X11's global state is
        // refreshed only by some events (a button), so a moved pointer would stand still.
        SDL_GetMouseState(&gx, &gy);
      } else {
        SDL_GetGlobalMouseState(&gx, &gy);
        SDL_GetWindowPosition(sdl, &wx, &wy);
      }
      cx = static_cast<float>(gx - wx);
      cy = static_cast<float>(gy - wy);
    }
  }
  // The engine reads positions in the picture's pixels, which Present may have scaled.
  ClientToPicture(window, &cx, &cy);
  if (x) *x = cx;
  if (y) *y = cy;
}

std::u16string TypedCharacters(std::uint8_t scanCode) {
  std::lock_guard<std::mutex> guard(gInputLock);
  return TranslateKey(scanCode);
}

namespace {

// Under the input lock.
std::u16string TranslateKey(std::uint8_t scanCode) {
  switch (scanCode) {
    case 0x0E: return u"\b";
    case 0x1C:
    case 0x9C: return u"\r";
    case 0x0F: return u"\t";
    case 0x01: return u"\x1b";
    default: break;
  }
  SDL_Scancode sdl = SDL_SCANCODE_UNKNOWN;
  for (const ScanPair& pair : kScanTable)
    if (pair.scan == scanCode) sdl = pair.sdl;
  // The layout's character of the key alone (lower case); none for keys without one.
  const SDL_Keycode key = sdl == SDL_SCANCODE_UNKNOWN ? SDLK_UNKNOWN : SDL_GetKeyFromScancode(sdl);
  const bool character = key >= 0x20 && key < 0x10000 && !(key & SDLK_SCANCODE_MASK);

  const bool ctrl = gKeysDown[0x1D] || gKeysDown[0x9D];
  const bool alt = gKeysDown[0x38] || gKeysDown[0xB8];
  const bool shift = gKeysDown[0x2A] || gKeysDown[0x36];
  // Translated with the modifiers held now, as the system's key translation does:
  // Ctrl with a letter or one of [ \ ] gives a control character (Ctrl+A is 0x01).
  // Ctrl with Alt is AltGr and types what the window system sent.
  if (ctrl && !alt) {
    if (key >= 'a' && key <= 'z') return std::u16string(1, static_cast<char16_t>(key - 'a' + 1));
    if (key == '[') return u"\x1b";
    if (key == '\\') return u"\x1c";
    if (key == ']') return u"\x1d";
    return std::u16string();
  }
  // The window system's text knows the layout, dead keys and AltGr.
  if (!gTyped[scanCode].empty()) return gTyped[scanCode];
  if (!character) return std::u16string();
  char16_t typed = static_cast<char16_t>(key);
  const bool capsLock = (SDL_GetModState() & KMOD_CAPS) != 0;
  if (typed >= u'a' && typed <= u'z' && shift != capsLock) typed = static_cast<char16_t>(typed - u'a' + u'A');
  return std::u16string(1, typed);
}

}  // namespace

// --- Test switches -------------------------------------------------------------------------------

void InjectKey(std::uint8_t scanCode, bool down, bool repeat) {
  std::lock_guard<std::mutex> guard(gInputLock);
  KeyEvent(scanCode, down, repeat);
}

void InjectTextEvent(const std::string& utf8) {
  std::lock_guard<std::mutex> guard(gInputLock);
  TextEvent(utf8.c_str());
}

void InjectMouseButton(int button, bool down) {
  std::lock_guard<std::mutex> guard(gInputLock);
  ButtonPlace place;
  place.placed = gCursorInjected;
  place.injected = true;
  place.x = gCursorX;
  place.y = gCursorY;
  ButtonEvent(button, down, place);
}

void InjectCursorPosition(float x, float y) {
  std::lock_guard<std::mutex> guard(gInputLock);
  gCursorInjected = true;
  gCursorX = x;
  gCursorY = y;
}

void ClearInjectedCursorPosition() {
  std::lock_guard<std::mutex> guard(gInputLock);
  gCursorInjected = false;
}

void SetTestFocus(int focus) {
  std::lock_guard<std::mutex> guard(gInputLock);
  gTestFocus = focus;
}

void SetTestMouseButtonsSwapped(bool swapped) { gTestSwapped = swapped; }

void InjectTypedCharacters(std::uint8_t scanCode, const std::u16string& text) {
  std::lock_guard<std::mutex> guard(gInputLock);
  gTyped[scanCode] = text;
}

void ResetInputForTests() {
  std::lock_guard<std::mutex> guard(gInputLock);
  for (int i = 0; i < 256; ++i) {
    gKeysDown[i] = gKeysPressed[i] = 0;
    gTyped[i].clear();
  }
  for (int i = 0; i < 4; ++i) {
    gButtonsDown[i] = gButtonsPressed[i] = 0;
    gFirstPress[i] = gLastRelease[i] = ButtonPlace();
  }
  gLastKeyDown = 0;
  gPresses.clear();
  gPressAwaitsText = false;
}

}  // namespace platform
