// Between the window backend and the other SDL backends of the layer (graphics, input).
// The engine never includes this header.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "platform/window/window.h"

struct SDL_Window;

namespace platform {

// The SDL window behind a window handle; null for a null handle.
SDL_Window* SdlWindowOf(WindowHandle window);
// The window handle of an SDL window id, or null.
WindowHandle WindowOfSdlId(unsigned sdlWindowId);
// Makes sure SDL's video and event subsystems are up; false when SDL cannot start.
bool EnsureSdlVideo();
// On SDL's X11 driver: an X error on one of our windows, as when it was destroyed from
// outside, or a broken connection becomes a close request instead of ending the process
// (window_x11.cpp). Called once SDL's video runs; each window once SDL made it.
void WatchX11Display();
// Before SDL starts its video: where it may take its X11 driver, a connection that breaks
// while SDL opens the display already meets our handler, not Xlib's, which would exit.
void WatchX11DisplayBeforeOpening();
void RememberX11Window(SDL_Window* window);
// Before SDL destroys the window (or closes its display): no X call names it from then on.
void ForgetX11Window(SDL_Window* window);
// Whether Xlib was set up for threads (its display locked in every call), so that a thread
// of our own may make requests on SDL's display.
bool X11ThreadsReady();
// On SDL's X11 driver with a window manager running: 1 when it holds the window full
// screen, 0 when not; -1 where no window manager says (another driver, none running, the
// display gone). SDL keeps only its own requests in the window's flags.
int X11WindowManagerFullScreen(SDL_Window* window);
// Asks the window manager to put the mapped window into full screen or out of it.
void X11AskWindowManagerFullScreen(SDL_Window* window, bool on);
// Asks the display to map the window, as SDL's show does, without SDL's wait for the map:
// under a window manager the map is its to do, and one that is stopped, or killed while it
// holds the request, never does it. False where SDL's driver is not X11 (or the display
// went).
bool X11AskMap(SDL_Window* window);
// 1 once the window is mapped, 0 while it is not; -1 where no X11 display says.
int X11MapState(SDL_Window* window);
// The state a window manager gave the window in its WM_STATE (1 normal, 3 minimised), -1
// while none has: a manager that has not answered the map has put none there.
int X11WindowManagerState(SDL_Window* window);
// Whether a client (a window manager) holds the requests to map and place windows on the
// root; true also where no X11 display says. While none does, the display does them itself.
bool X11ManagerHoldsMaps(SDL_Window* window);
// Whether the window's parent is not the root: a window manager's frame holds it.
bool X11Reparented(SDL_Window* window);
// The window's size as the display has it; false where no X11 display says.
bool X11WindowSize(SDL_Window* window, int* width, int* height);
// Asks the display to place the window so; the window manager decides, where one runs.
void X11MoveResize(SDL_Window* window, int x, int y, int width, int height);
// Whether the program runs (MarkProgramRunning): its start is over. Safe in a signal handler.
bool ProgramRunning();
// Whether the display took a window of ours away or its connection broke: the display's
// remains of our windows are then left to the end of the process.
bool DisplayLostAWindow();
// The same, after a look at the display's connections themselves: a server that went
// shows there before any Xlib call meets it, and such a call inside the GL driver may fault
// on the failed answer. A loss found here is taken as one found by Xlib. Cheap enough for
// every frame.
bool NoticeDisplayLoss();
// On SDL's X11 driver, the descriptor of our windows' connection to the display, for a
// wait until events come; -1 on other drivers, before the first window and once the
// display is lost. Its events are the pump's to take.
int X11EventConnection();
// Whether Xlib already holds events that the pump would take without any new byte on the
// connection (read there by another call); sends what Xlib holds of our requests first.
bool X11EventsQueued();
// A termination signal came: a box being shown closes (its child is ended), and none
// shows from now on; a box shown in this process ends the process by the signal. Safe in
// a signal handler.
void EndShownBox(int signal);
// Asks the first window to close, as a termination signal does; from any thread and from
// a signal handler.
void RequestCloseFromOutside();
// The OpenGL 3.3 core surface and context every window and the device use.
void SetGlSurfaceAttributes();
// The GL driver keeps some memory for the whole process. Keeps its libraries, loaded by
// now, mapped until the process ends (SDL unloads them at exit), so leak reports name them.
void KeepGlDriverMapped();
// Shows the animation frame of the shown cursor that its clock has reached.
void AnimateShownCursor();
// How many windows were destroyed so far: destroying the window a GL context is current
// with leaves no context current, and nothing else here changes the current one unasked.
std::uint64_t DestroyedWindowCount();

// Where Present put the picture in a window: the picture keeps its shape, so a window of
// another shape shows it in a centred rectangle with bars beside or above it.
struct PresentedArea {
  int x = 0, y = 0, width = 0, height = 0;  // in the window's drawable pixels
  int pictureWidth = 0, pictureHeight = 0;   // the back buffer's size
};
// The largest rectangle of the picture's shape centred in an area of the given size.
PresentedArea FitPicture(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);
// Present records the size of the picture it showed; a window never presented has none.
void SetPresentedPictureSize(SDL_Window* window, int width, int height);
// A point of the window's client area in picture pixels, through the area the next
// Present fits the picture into at the window's size now (unchanged before any Present).
void ClientToPicture(WindowHandle window, float* x, float* y);

// Bounds on steps of the start, each on a timer of its own, watched by a thread of their
// own (window_bounds.cpp): the close a termination signal asks for must come within its
// bound, and so must the report of a display lost while the program starts.
enum class StartBound { Close, LossReport, Count };
// Makes the timers and their thread, once; before any bound is armed, never from a signal
// handler.
void PrepareStartBounds();
// Safe in a signal handler. The action runs on the bounds' thread once the time has passed;
// arming again starts the time anew.
void ArmStartBound(StartBound bound, unsigned seconds, void (*onExpiry)());
void DisarmStartBound(StartBound bound);

// --- Inside the window backend: windows (window_sdl.cpp), their show (window_show.cpp),
// the message queue (window_messages.cpp) and closes from outside (window_signals.cpp).

struct WindowImpl {
  SDL_Window* sdl = nullptr;
  WindowProcedure procedure = nullptr;
  WindowStyle style = WindowStyle::Windowed;
  std::u16string caption;
  int pictureWidth = 0, pictureHeight = 0;  // of the last Present; under the windows' lock
  // From here on under ShowLock(): the show's watch reads and writes them on its own thread.
  bool showWanted = false;  // as the program last asked
  // Asked of the window manager, not done by it yet (SDL counts the window hidden until
  // then); when it was last asked, and when it was last looked whether a manager still holds
  // the request, in SDL's ticks.
  bool mapPending = false;
  std::uint64_t mapAskedAt = 0;
  std::uint64_t managerLookedAt = 0;
  // The map was asked again: whoever does it may never have had the placements asked.
  bool mapAskedAgain = false;
  // The display mapped the window itself, no manager holding the request: what the program
  // asked is asked again once a manager takes the window. Its WM_STATE then (-1: none).
  bool awaitingManager = false;
  int stateWhenUnmanaged = -1;
  // The placement the program asked for (PlaceWindow) since the window was last mapped; for
  // full screen, the display's bounds. SDL forgets a size or position that no manager did
  // within its short wait. The last one asked stays in the fields.
  bool placementAsked = false;
  int askedX = 0, askedY = 0, askedWidth = 0, askedHeight = 0;
  bool askedFullScreen = false;
};
// Guards the show's fields of every window.
std::mutex& ShowLock();
// The open windows by SDL window id; the main thread's.
const std::map<std::uint32_t, WindowImpl*>& OpenWindows();
// The window a close from outside goes to; null while none is open.
WindowHandle FirstWindow();
// The window while it is open, else null: handles stay in callers' hands after their
// window is gone, and such a handle is ignored.
WindowHandle LiveWindow(WindowHandle window);
// The open window while the display still holds it, else null.
WindowHandle ReachableWindow(WindowHandle window);
// A window made (a show may now watch it) and one about to be destroyed (no look names it
// from then on).
void WatchShowOf(WindowHandle window);
void StopWatchingShow(WindowHandle window);
// SDL says the window was mapped: a map the window manager did late is followed up.
void NoticeWindowShown(WindowHandle window);
// On the window's map: asks again for the placement the program asked since the last map,
// where the map was asked again or the size is not the one asked: the manager that maps it
// may not be the one that had those requests.
void ApplyAskedPlacement(WindowHandle window);
// From the pump, where the show's watch has no thread of its own: asks again, now and then,
// for the maps that no window manager did, and for what the program asked once a manager
// takes a window the display mapped.
void AskPendingMapsAgain();
// Queues a message; one pending SetCursor of a window stands for all of them.
void PushMessage(const Message& message);
// Forgets the queued messages of a window, or of every window.
void DropQueuedMessages(WindowHandle window);
void DropAllQueuedMessages();
// The pipe that wakes a pump waiting for messages; opened once, on the first call.
void OpenWakePipe();
// Wakes a pump waiting for messages; from any thread and from a signal handler.
void WakeWaiter();
// Queues a close asked for from outside for the first window, once there is one.
void DeliverCloseRequest();

}  // namespace platform
