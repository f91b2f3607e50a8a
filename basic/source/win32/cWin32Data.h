// The window service: the program's only window, the single-instance guard, the
// message pump and the frame clock, the main loop that drives the application object,
// and the listeners told when the application gains or loses activation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "basic/source/win32/cDelegate.h"
#include "basic/source/win32/cLockGuard.h"
#include "basic/source/win32/cService.h"
#include "platform/sys/sys.h"
#include "platform/window/window.h"

class cAppInterface;
class cStream;

// Handed over by the program entry.
struct cWin32StartInfo {
  void* instance = nullptr;
  int showCommand = 0;  // stored, not used further
  const char* commandLine = "";
  platform::WindowHandle parent = nullptr;  // set when the engine runs inside another window
};

using cActivationListener = cDelegatePtr<void(bool)>;

class cWin32Data : public cSingleton<cWin32Data> {
 public:
  cWin32Data();
  ~cWin32Data() override;
  const char* GetTypeName() const override { return "cWin32Data"; }

  // Takes the single-instance guard (when asked), registers the window class and makes
  // the hidden window "Loading...". False when a copy of this user's runs in this login,
  // with one line on standard error and nothing else written. The guard is named after the
  // class, the user and the login, whatever path leads to the data home. A program that
  // keeps its saves in a folder of its own in the data home names that folder
  // ("Nimbrel\\Game"), so that a guard that cannot be had says which saves are at stake.
  bool Create(const cWin32StartInfo& startInfo, const char* className, bool takeMutex,
              const std::string& ownFolder = std::string());
  // Whether the last Create failed because a copy of this user's runs.
  bool IsOtherInstanceRunning() const { return mOtherInstance; }
  // The main loop; returns the exit code of the quit message.
  int Run(cAppInterface* application);
  bool Quit();

  // Seconds on the frame clock.
  long double GetTime();
  // Forgets the time since the last frame (after a stall of the main thread).
  void ResetFrameClock();
  // Seconds on the frame clock at the last frame (or reset).
  long double GetLastFrameTime() const { return mLastFrameTime; }
  // The last measured frame time, before the 0.5 s clamp; 0 while inactive.
  float GetFrameTime() const { return mFrameTime; }
  // Test switch: the frame time that the next frame's readers see.
  void SetFrameTime(float seconds) { mFrameTime = seconds; }

  // Applied by the graphics device for each video mode; shows the window.
  bool SetVideoMode(int left, int top, int width, int height, bool fullScreen);
  // Shrinks a window that does not fit the work area; true when it shrank.
  bool FitToWorkArea();
  void SetCaption(const std::string& utf8);

  void AddActivationListener(const cActivationListener& listener);
  void RemoveActivationListener(const cActivationListener& listener);

  // The cursor shown on every set-cursor message; null hides the pointer.
  // Hardware cursors made from cursor files plug in here.
  void SetCurrentCursor(platform::CursorHandle cursor);
  platform::CursorHandle GetCurrentCursor() const { return mCursor; }
  platform::CursorHandle GetArrowCursor() const { return mArrowCursor; }
  // A cursor from ".cur" or ".ani" bytes, through the file "temp.ani" in the
  // application-data root (written, loaded, deleted); null when they do not load.
  platform::CursorHandle LoadCursorFromMemory(cStream& stream);

  const cWin32StartInfo& GetStartInfo() const { return mStartInfo; }
  const char* GetCommandLine() const { return mStartInfo.commandLine; }
  int GetScreenWidth() const { return mScreenWidth; }
  int GetScreenHeight() const { return mScreenHeight; }
  const std::string& GetLanguage() const { return mLanguage; }
  void SetLanguage(const std::string& code) { mLanguage = code; }
  bool IsActive() const { return mActive; }
  bool IsRunning() const { return mRunning; }
  bool IsQuitRequested() const { return mQuit; }
  bool IsChildWindow() const { return mChildWindow; }
  bool IsFullScreen() const { return mFullScreen; }
  platform::WindowHandle GetWindow() const { return mWindow; }
  platform::WindowHandle GetTopWindow() const { return mTopWindow; }
  const platform::Rect& GetWindowRect() const { return mWindowRect; }

 private:
  static std::intptr_t StaticWindowProc(platform::WindowHandle window, const platform::Message& message);
  std::intptr_t WindowProc(platform::WindowHandle window, const platform::Message& message);
  void SetActive(bool active);
  // False when a copy of this user's holds the guard.
  bool TakeInstanceGuard(const char* className, const std::string& ownFolder);

  cCriticalSection mLock;  // guards the activation listeners
  cWin32StartInfo mStartInfo;
  std::string mClassName;
  std::vector<cActivationListener> mListeners;
  int mScreenWidth = 0;
  int mScreenHeight = 0;
  std::string mLanguage;
  bool mQuit = false;
  bool mRunning = false;
  bool mActive = false;
  bool mChildWindow = false;
  bool mFullScreen = false;
  platform::Rect mWindowRect;
  platform::WindowHandle mWindow = nullptr;
  platform::WindowHandle mTopWindow = nullptr;
  platform::InstanceLock mInstanceLock;
  bool mOtherInstance = false;
  platform::CursorHandle mCursor = nullptr;
  platform::CursorHandle mArrowCursor = nullptr;
  float mFrameTime = 0;          // seconds, before clamping
  long double mLastFrameTime = 0;  // seconds on the frame clock
  std::int64_t mFrequency = 0;
  std::int64_t mLastCounter = 0;
  std::int64_t mTicks = 0;  // accumulated counter ticks
};

// Makes the standard arrow (true) or no cursor (false) the window's cursor, at once.
void ShowSystemCursor(bool show);
