// The screensaver framework: what the Windows screensaver library gives a screensaver
// program, built on the window and input layers, since this system has no such library.
// Offers: the program's start from its command line ("/s" or none: a full-screen window
// until a key, a click or a mouse movement; "/c": the configure dialog; "/p" or "/l" with
// a window: the preview; "/a": the password change; "-" serves as "/"), the saver window
// and its message loop calling the program's ScreenSaverProc, window timers, invalidation
// and painting, and the default message handling that closes the window on input.
// Not here: a preview inside another program's window (no preview host: the preview ends
// at once with 0), passwords (nothing to change: ends with 0).
#pragma once

#include <cstdint>
#include <string>

#include "platform/window/window.h"

// What the framework sends to the program's procedures.
enum class SaverMessage : std::uint32_t {
  Create,       // the saver window exists, not yet shown
  Destroy,      // the saver window goes
  Paint,        // the window needs drawing (after an invalidation or an expose)
  Timer,        // wParam: the timer id
  Close,        // a close request; the default handling destroys the window
  ActivateApp,  // wParam 1 active, 0 inactive
  SetCursor,
  KeyDown,      // wParam: the scan code
  ButtonDown,   // wParam: the mouse button (0 primary)
  MouseMove,    // wParam: x, lParam: y, in client pixels
  InitDialog,   // the configure dialog opens
};

// The start the command line asks for.
enum class SaverMode {
  Run,             // "/s" or nothing
  Configure,       // "/c", also "/c:<window>"
  Preview,         // "/p <window>" or "/l <window>"
  ChangePassword,  // "/a"
  Unknown,
};
SaverMode ParseSaverMode(const std::string& commandLine);

// Set while the program runs as a preview inside another window (never here).
extern bool fChildPreview;

// --- Provided by the program ---------------------------------------------------------------------
std::intptr_t ScreenSaverProc(platform::WindowHandle window, SaverMessage message, std::uintptr_t wParam,
                              std::intptr_t lParam);
// True for a message that it handled.
bool ScreenSaverConfigureDialog(platform::WindowHandle dialog, SaverMessage message, std::uintptr_t wParam,
                                std::intptr_t lParam);
bool RegisterDialogClasses(void* instance);

// --- Provided by the framework -------------------------------------------------------------------
// Runs the program as the command line asks; the exit code.
int ScreenSaverMain(const std::string& commandLine);

// Close on a close request, on a key or a button going down and on a mouse movement of
// more than a few pixels from where the pointer first stood; 0 for everything.
std::intptr_t DefScreenSaverProc(platform::WindowHandle window, SaverMessage message, std::uintptr_t wParam,
                                 std::intptr_t lParam);

// A window timer: Timer messages with the id every period (at least 10 ms, the system's
// timer resolution). The id on success, 0 for a dead window.
std::uintptr_t SetSaverTimer(platform::WindowHandle window, std::uintptr_t id, std::uint32_t periodMs);
bool KillSaverTimer(platform::WindowHandle window, std::uintptr_t id);

// Asks for one Paint message once the queue is empty.
void InvalidateSaverWindow(platform::WindowHandle window, bool erase);
struct SaverPaint {
  platform::WindowHandle window = nullptr;
  bool erase = false;
  platform::Rect area;  // the whole client area
};
// Between them the window counts as drawn.
SaverPaint BeginSaverPaint(platform::WindowHandle window);
void EndSaverPaint(const SaverPaint& paint);

// The texts of the configure dialog when the program handles none of its messages.
extern const char kNoOptionsCaption[];
extern const char kNoOptionsText[];

// Test switch: called once per pass of the message loop with the saver window (null once
// it is gone); null removes it.
using SaverPassHook = void (*)(platform::WindowHandle saverWindow);
void SetSaverPassHookForTesting(SaverPassHook hook);
