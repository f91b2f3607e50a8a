// Sections: creation, window procedure, main loop and frame clock, video modes, listeners.
#include "basic/source/win32/cWin32Data.h"

#include <algorithm>

#include "basic/source/cFileStream.h"
#include "basic/source/win32/Folders.h"
#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cThread.h"
#include "basic/source/win32/cAppInterface.h"
#include "platform/window/cursor.h"

static const char kLogSource[] = "..\\..\\basic\\source\\win32\\cWin32Data.cpp";

namespace {
constexpr int kInitialSize = 100;
const char kLoadingCaption[] = "Loading...";
}  // namespace

// --- Creation ---------------------------------------------------------------------

cWin32Data::cWin32Data() {
  mArrowCursor = platform::ArrowCursor();
  mCursor = mArrowCursor;
  mFrequency = platform::CounterFrequency();
  // The clock starts at 0.
  mLastCounter = platform::CounterNow();
}

cWin32Data::~cWin32Data() {
  if (mWindow) platform::DestroyAppWindow(mWindow);
  // The window's end posts a quit that no loop takes any more: a later window service in
  // this process must not start with it, nor with messages of a window that is gone.
  platform::Message stale;
  while (platform::PeekMessage(&stale)) platform::GetMessage(&stale);
  if (!mClassName.empty()) platform::UnregisterWindowClass(mClassName);
  mInstanceLock.Release();
  cLockGuard guard(&mLock);
  mListeners.clear();
}

bool cWin32Data::Create(const cWin32StartInfo& startInfo, const char* className, bool takeMutex,
                        const std::string& ownFolder) {
  mStartInfo = startInfo;
  if (takeMutex && !TakeInstanceGuard(className, ownFolder)) return false;
  // From here this copy is the one that runs: an early end may leave its log in the folder.
  ClaimLogFolder();

  if (!platform::RegisterWindowClass(className, &cWin32Data::StaticWindowProc)) {
    LogWin32Error(platform::GetLastError(), "Class registering failed", kLogSource, __LINE__);
    return false;
  }
  mClassName = className;
  platform::GetScreenSize(&mScreenWidth, &mScreenHeight);

  platform::WindowStyle style = platform::WindowStyle::Windowed;
  if (startInfo.parent) {
    mChildWindow = true;
    style = platform::WindowStyle::Child;
  }
  mWindow = platform::CreateAppWindow(className, kLoadingCaption, style, 0, 0, kInitialSize,
                                      kInitialSize, startInfo.parent);
  if (!mWindow) {
    // With no display at all, the words name the one tried in place of a system error.
    const std::string noDisplay = platform::DisplayOpenFailure();
    if (!noDisplay.empty()) LOG(kLogPlain, "%s\n", noDisplay.c_str());
    else LogWin32Error(platform::GetLastError(), "Create window failed", kLogSource, __LINE__);
    return false;
  }
  // A foreign parent cannot be embedded here, so the window is its own top level.
  mTopWindow = mWindow;
  platform::ShowAppWindow(mWindow, false);
  platform::UpdateAppWindow(mWindow);
  return true;
}

bool cWin32Data::TakeInstanceGuard(const char* className, const std::string& ownFolder) {
  using platform::InstanceLock;
  platform::SetLastError(0);
  const InstanceLock::Result lock = mInstanceLock.Acquire(InstanceLock::NameFor(className));
  mOtherInstance = lock == InstanceLock::Result::kRunning;
  if (mOtherInstance) {
    // The player who started it learns why nothing shows, and the running copy's folder
    // gets nothing.
    std::string program = platform::ProgramPath();
    program = program.substr(program.find_last_of('/') + 1);
    if (program.empty()) program = className;
    platform::DebugOutput((program + " already runs for this user in this login; this start ends.\n").c_str());
    return false;
  }
  // This copy runs, guarded or not: what it says of the guard follows the line naming its log.
  ClaimLogFolder();
  if (lock == InstanceLock::Result::kAcquired) return true;
  // A name held by no copy of this user's, or a guard that cannot be taken at all, must not
  // keep the program from starting; but the player learns what it risks.
  std::string folder;
  if (!ownFolder.empty()) {
    std::string home = GetAppDataPath();
    if (home.empty()) home = platform::AppDataFolder();
    folder = home;
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '/';
    folder += ownFolder;
    while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    folder = " on " + PathForEntry(folder);
  }
  if (lock == InstanceLock::Result::kHeldByOther) {
    // A holder whose queue was full is known by its user alone.
    const std::string process = mInstanceLock.HolderProcessId() >= 0
                                    ? ", process " + std::to_string(mInstanceLock.HolderProcessId())
                                    : std::string();
    const std::string holder =
        mInstanceLock.HolderUserId() >= 0
            ? "a process of another user (user " + std::to_string(mInstanceLock.HolderUserId()) + process +
                  ") holds its name"
            : "its name is held by a process that does not answer as a running copy does (" +
                  LastErrorText() + ")";
    LOG(kLogPlain,
        "This copy runs without the single-instance guard: %s. A second copy of this user's would not be kept "
        "from starting beside this one%s.\n",
        holder.c_str(), folder.c_str());
    return true;
  }
  if (ownFolder.empty()) {
    LogWin32Error(platform::GetLastError(), "Single instance lock failed", kLogSource, __LINE__);
    return true;
  }
  LOG(kLogPlain,
      "A second copy cannot be kept from starting beside this one%s: the guard cannot be taken (%s). Two copies at "
      "once would write over each other's saves.\n",
      folder.c_str(), LastErrorText().c_str());
  return true;
}

// --- Window procedure -------------------------------------------------------------

std::intptr_t cWin32Data::StaticWindowProc(platform::WindowHandle window,
                                           const platform::Message& message) {
  return Instance()->WindowProc(window, message);
}

std::intptr_t cWin32Data::WindowProc(platform::WindowHandle window, const platform::Message& message) {
  using platform::WindowMessage;
  switch (message.message) {
    case WindowMessage::Destroy:
      mQuit = true;
      platform::PostQuitMessage(0);
      return platform::DefWindowProc(window, message);
    case WindowMessage::Paint:
      return 0;  // drawing happens only in the frame
    case WindowMessage::ActivateApp:
      SetActive(message.wParam == 1);
      return 0;
    case WindowMessage::SetCursor:
      platform::SetCursor(mCursor);
      return 0;
    case WindowMessage::SysKeyDown:
      // F10 and Alt alone would open the system menu and stall the loop.
      if (message.wParam == platform::kVkF10 || message.wParam == platform::kVkMenu) return 0;
      return platform::DefWindowProc(window, message);
    default:
      return platform::DefWindowProc(window, message);
  }
}

void cWin32Data::SetActive(bool active) {
  if (active == mActive) return;
  mActive = active;
  if (!mRunning) return;
  cLockGuard guard(&mLock);
  // A copy: a listener may add or remove listeners.
  std::vector<cActivationListener> listeners = mListeners;
  for (auto& listener : listeners)
    if (listener) listener->Invoke(active);
}

// --- Main loop and frame clock ----------------------------------------------------------

long double cWin32Data::GetTime() {
  // Thread affinity is not needed for a monotonic clock.
  std::int64_t counter = platform::CounterNow();
  mTicks += counter - mLastCounter;
  mLastCounter = counter;
  return static_cast<long double>(mTicks) / static_cast<long double>(mFrequency);
}

void cWin32Data::ResetFrameClock() { mLastFrameTime = GetTime(); }

int cWin32Data::Run(cAppInterface* application) {
  mRunning = true;
  mActive = true;
  mLastFrameTime = GetTime();
  long double carry = 0;
  platform::Message message;
  int exitCode = 0;
  // Until a frame is shown and the display's first events after it are taken, the
  // program still starts (platform::MarkProgramRunning).
  bool framed = false;
  bool running = false;

  while (!mQuit) {
    if (platform::PeekMessage(&message)) {
      platform::GetMessage(&message);
      // The result is the value of the last message taken, whichever ended the loop.
      exitCode = static_cast<int>(message.wParam);
      if (message.message == platform::WindowMessage::Quit) break;
      platform::TranslateMessage(message);
      platform::DispatchMessage(message);
      continue;
    }
    if (framed && !running) {
      running = true;
      platform::MarkProgramRunning();
    }
    if (mActive) {
      long double now = GetTime();
      long double elapsed = now - mLastFrameTime + carry;
      mFrameTime = static_cast<float>(elapsed);
      // What float rounding lost counts in the next frame.
      carry = elapsed - static_cast<long double>(mFrameTime);
      mLastFrameTime = now;
      float step = mFrameTime >= 0.5f ? 0.5f : mFrameTime;
      if (!application->Update(step)) mQuit = true;
      application->Render();
      framed = true;
    } else {
      mFrameTime = 0;
      platform::WaitMessage();
      application->UpdateIdle(0);
      application->Render();
      framed = true;
      // The inactive period never counts as frame time.
      mLastFrameTime = GetTime();
    }
  }

  cThread::StopAll();
  return exitCode;
}

bool cWin32Data::Quit() {
  mQuit = true;
  return true;
}

// --- Video modes and caption ------------------------------------------------------------

bool cWin32Data::SetVideoMode(int left, int top, int width, int height, bool fullScreen) {
  mFullScreen = fullScreen;
  mWindowRect = {left, top, left + width, top + height};
  if (fullScreen) {
    platform::SetWindowStyle(mWindow, platform::WindowStyle::Popup);
    platform::PlaceWindow(mWindow, 0, 0, width, height, true);
  } else if (mChildWindow) {
    platform::SetWindowStyle(mWindow, platform::WindowStyle::Child);
    platform::PlaceWindow(mWindow, 0, 0, width, height, false);
  } else {
    platform::SetWindowStyle(mWindow, platform::WindowStyle::Windowed);
    int x = (mScreenWidth - width) / 2;
    int y = (mScreenHeight - height) / 2;
    platform::Rect frame = platform::AdjustWindowRect({x, y, x + width, y + height},
                                                      platform::WindowStyle::Windowed);
    platform::PlaceWindow(mWindow, x, y, frame.right - frame.left, frame.bottom - frame.top, false);
  }
  platform::ShowAppWindow(mWindow, true);
  platform::UpdateAppWindow(mWindow);
  return true;
}

bool cWin32Data::FitToWorkArea() {
  platform::Rect work = platform::GetWorkArea();
  int workWidth = work.right - work.left;
  int workHeight = work.bottom - work.top;
  platform::Rect frame = platform::AdjustWindowRect(mWindowRect, platform::WindowStyle::Windowed);
  int width = frame.right - frame.left;
  int height = frame.bottom - frame.top;
  bool shrunk = false;
  if (width > workWidth || height > workHeight) {
    float aspect = static_cast<float>(mWindowRect.right - mWindowRect.left) /
                   static_cast<float>(mWindowRect.bottom - mWindowRect.top);
    const double factor = static_cast<double>(0.9f);
    width = static_cast<int>(workWidth * factor);
    height = static_cast<int>(width / aspect);
    if (height > workHeight) {
      height = static_cast<int>(workHeight * factor);
      width = static_cast<int>(aspect * height);
    }
    shrunk = true;
  }
  platform::PlaceWindow(mWindow, (workWidth - width) / 2, (workHeight - height) / 2, width, height, false);
  platform::ShowAppWindow(mWindow, true);
  platform::UpdateAppWindow(mWindow);
  return shrunk;
}

void cWin32Data::SetCaption(const std::string& utf8) {
  platform::SetWindowCaption(mWindow, Utf8ToWideString(utf8));
}

void cWin32Data::SetCurrentCursor(platform::CursorHandle cursor) {
  mCursor = cursor;
  platform::SetCursor(cursor);
}

platform::CursorHandle cWin32Data::LoadCursorFromMemory(cStream& stream) {
  // By full path rather than by changing the current folder, which other code reads.
  const std::string path = GetAppDataPath() + "temp.ani";
  {
    cFileStream file(path, cFile::kOpenAlways, cFile::kWrite, 0);
    if (!file.IsOpen()) return nullptr;
    file.SetSize(0);
    stream.Seek(0, cStream::kBegin);
    char buffer[4096];
    for (std::uint32_t n; (n = stream.Read(buffer, sizeof buffer)) > 0;)
      if (file.Write(buffer, n) != n) break;
  }
  platform::CursorHandle cursor = platform::LoadCursorFile(path);
  RemoveFile(path);
  return cursor;
}

void ShowSystemCursor(bool show) {
  cWin32Data* data = cWin32Data::Instance();
  data->SetCurrentCursor(show ? data->GetArrowCursor() : nullptr);
}

// --- Activation listeners ------------------------------------------------------------------

void cWin32Data::AddActivationListener(const cActivationListener& listener) {
  cLockGuard guard(&mLock);
  for (const auto& entry : mListeners)
    if (SameDelegate(entry, listener)) return;
  mListeners.push_back(listener);
}

void cWin32Data::RemoveActivationListener(const cActivationListener& listener) {
  cLockGuard guard(&mLock);
  auto found = std::find_if(mListeners.begin(), mListeners.end(),
                            [&](const cActivationListener& entry) { return SameDelegate(entry, listener); });
  if (found != mListeners.end()) mListeners.erase(found);
}
