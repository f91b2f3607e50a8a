// The application window and its message queue, in the shape of Win32's.
// Offers: one window class with its procedure, top-level windows (hidden at creation),
// styles popup / windowed / child, placement and showing, caption, the screen and work
// area sizes, the message pump (peek, get, translate, dispatch, wait, post quit), default
// processing, the arrow cursor and hiding the cursor.
// Messages are made from SDL events: focus gained or lost -> ActivateApp; a close request
// (window close, Alt+F4, SIGTERM, on X11 the window destroyed from outside or the display's
// connection broken) -> Close, whose default processing destroys the window
// (Destroy); expose -> Paint; pointer entering or moving -> SetCursor; Alt+key and F10 ->
// SysKeyDown with the virtual-key code.
// Not here: real child windows inside a foreign parent (a parent is accepted and ignored),
// menus, icons from the program file, keyboard messages (input is polled, see platform/input).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct WindowImpl;
using WindowHandle = WindowImpl*;
struct CursorImpl;
using CursorHandle = CursorImpl*;

enum class WindowMessage : std::uint32_t {
  None,
  Destroy,
  Paint,
  Close,
  Quit,
  ActivateApp,  // wParam 1 when the application becomes active, 0 when it loses activation
  SetCursor,
  SysKeyDown,   // wParam: the virtual-key code
};

struct Message {
  WindowHandle window = nullptr;
  WindowMessage message = WindowMessage::None;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;
};

// Virtual-key codes the window procedure looks at.
constexpr std::uintptr_t kVkF4 = 0x73;
constexpr std::uintptr_t kVkF10 = 0x79;
constexpr std::uintptr_t kVkMenu = 0x12;  // Alt

using WindowProcedure = std::intptr_t (*)(WindowHandle, const Message&);

enum class WindowStyle {
  Popup,     // full screen: no frame
  Windowed,  // popup with caption, system menu and minimise button
  Child,
};

struct Rect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The procedure that every window of the class calls; false when the class exists.
bool RegisterWindowClass(const std::string& className, WindowProcedure procedure);
void UnregisterWindowClass(const std::string& className);

// Creates a hidden window; null on failure (the last error is set).
WindowHandle CreateAppWindow(const std::string& className, const std::string& captionUtf8,
                             WindowStyle style, int x, int y, int width, int height,
                             WindowHandle parent);
// Why the last attempt to make a window found no display to show it on, in words that name
// the display it tried (or say that none is named); empty when a display was opened.
std::string DisplayOpenFailure();
// Destroys the window; its procedure receives Destroy first.
void DestroyAppWindow(WindowHandle window);

void SetWindowStyle(WindowHandle window, WindowStyle style);
// Places the client area at (x, y) with the given size; full screen covers the display.
void PlaceWindow(WindowHandle window, int x, int y, int width, int height, bool fullScreen);
// A show waits a few seconds at most for the window manager to map the window; past that
// the program goes on, and the window shows once the window manager maps it (the map is
// asked again now and then, for one that was killed while it held the request, also while
// the program does not pump). Where no manager holds the request, the window is placed as
// asked before the display maps it, and what was asked (full screen, or the size and
// place) is asked again of a manager that takes the window later.
void ShowAppWindow(WindowHandle window, bool show);
void UpdateAppWindow(WindowHandle window);
void SetWindowCaption(WindowHandle window, const std::u16string& caption);
std::u16string GetWindowCaption(WindowHandle window);
// The window's client size in pixels.
void GetClientSize(WindowHandle window, int* width, int* height);
bool IsWindowVisible(WindowHandle window);
// Whether the window covers the screen now, as the program asked or as the window manager
// made it on its own (its key or title-bar menu): where a window manager tells, its word.
bool IsWindowFullScreen(WindowHandle window);
// Test switch: stands for a window manager that holds the window full screen (1) or not
// (0), and that follows PlaceWindow's requests; -1: the display's own again.
void SetTestWindowManagerFullScreen(int state);
// Test switch: stands for a display that went (true), as a broken connection leaves it,
// without the close request; false: the display is there again.
void SetTestDisplayLost(bool lost);

// The frame that the window manager adds is its own affair: a client rectangle
// stands for the whole window here.
Rect AdjustWindowRect(const Rect& client, WindowStyle style);

// The primary screen's size, and the screen less the taskbar (the whole screen here).
void GetScreenSize(int* width, int* height);
Rect GetWorkArea();
// Test switch: the screen size both report from now on (0 x 0: the display's again).
void SetTestScreenSize(int width, int height);

// Message pump. Peek does not remove; Get waits for a message and removes it.
bool PeekMessage(Message* message);
void GetMessage(Message* message);
void TranslateMessage(const Message& message);
std::intptr_t DispatchMessage(const Message& message);
// Waits until a message is there to take: input, a posted message (a thread posting ends
// the wait at once), a termination signal, the display's loss.
void WaitMessage();
// Test switch: from now on the wait's own periodic looks (for events read by another
// thread's Xlib call, or on a driver without a connection to sleep on) come only after
// an hour, so that only the wake pipe or the display's bytes end a wait.
void SetTestStretchedWaitLooks(bool stretched);
void PostQuitMessage(int exitCode);
// For programs: SIGTERM, SIGINT and SIGHUP from now on become a close request to the first
// window (delivered once it exists), so the program closes, and saves, as a player's close
// would; a request during start-up ends the program cleanly. A SIGINT or SIGHUP that the
// program was started with ignored (nohup, a shell's background job) stays ignored.
void CatchTerminationRequests();
// For programs, after CatchTerminationRequests: such a signal that comes while the
// program starts (until MarkProgramRunning) ends the process by that signal when the
// start has not come to the pump that takes its close within 20 s: it is then held where
// no close reaches it (an X server that does not answer). The bound is a timer watched by
// a thread of its own, not a signal.
void EndStartOnTerminationRequest();
// The first of those signals caught; 0 for none.
int CaughtTerminationSignal();
// When one was caught, ends the process by that signal (its default action), as it would
// have ended without the handler; otherwise returns. For the very end of a program.
void EndByCaughtTerminationSignal();
// For the very end of a program, once everything is saved: when something was left to the
// process (a thread in SDL's audio that a silent sound server holds, or what the GL driver
// made for a display that went), ends it with `status` at once. The exit handlers would
// tear those down under the threads still using them. Otherwise returns.
void EndNowIfLeftToExit(int status);
// For programs: a display that goes while the program starts ends it at once with
// `status`, once `report` (or, without one, standard error) has the line that says so. SDL
// and the GL driver would go on making the window or the context over the broken
// connection and fault, or wait forever for its answers. No exit handler and no crash
// report run, and nothing of the player's has been written yet. From MarkProgramRunning
// on, a display that goes is a close request, as without this call.
void EndStartOnDisplayLoss(int status, void (*report)(const char* line));
// The program's loop runs: its first frame is shown and the display's first events about
// its window have been taken.
void MarkProgramRunning();
// Queues a message for the window, as PostMessage does.
void PostMessage(WindowHandle window, WindowMessage message, std::uintptr_t wParam,
                 std::intptr_t lParam);
// Default processing: Close destroys the window, Alt+F4 posts Close.
std::intptr_t DefWindowProc(WindowHandle window, const Message& message);

// Cursors. A null cursor hides the pointer.
CursorHandle ArrowCursor();
void SetCursor(CursorHandle cursor);
void DestroyCursor(CursorHandle cursor);

// The system's task-modal error box (a program's last words before it ends).
void ShowErrorBox(const char* caption, const char* text);
// The same with the information sign, for a note that is not an error.
void ShowInfoBox(const char* caption, const char* text);
// Test switch: error and information boxes are recorded instead of shown; the last one's
// "caption|text", empty when none.
void SetTestRecordErrorBoxes(bool record);
std::string LastErrorBoxForTests();

}  // namespace platform
