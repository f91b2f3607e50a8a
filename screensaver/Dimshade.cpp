// The screensaver's front end: the window procedure and the callbacks the framework asks
// for. It brings the engine up on the first message, steps the scene on the timer and
// presents each paint into the saver window; the device lives on the engine's own window.
#include <memory>

#include "basic/source/win32/cLog.h"
#include "basic/source/win32/Folders.h"
#include "basic/source/win32/cWin32Data.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/cPopupWindow.h"
#include "game_scene/source/object/cSceneResource.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "resource_man/source/cResourceManager.h"
#include "resource_man/source/cResourcePtr.h"
#include "screensaver/ModulePath.h"
#include "screensaver/ScreenSaverFramework.h"

static const char kLogSource[] = "..\\..\\screensaver\\Dimshade.cpp";

namespace {

const char kClassName[] = "DimshadeGTCOU";
const char kSceneName[] = "screen_svr_scene";
const char kWindowName[] = "screenSaver";
constexpr std::uintptr_t kTimerId = 1;
constexpr std::uint32_t kTimerPeriodMs = 1;

struct FrontEnd {
  bool started = false;
  std::uintptr_t timer = 0;
  long double lastTime = 0;
  cRect virtualScreen;
  // Everything up: the device, the pack and the scene. Without it nothing touches the engine.
  bool showing = false;
};
FrontEnd gFrontEnd;

// Brings the engine up; false, with the reason logged, when there is nothing to show.
bool StartEngine() {
  cWin32StartInfo start;
  if (!cWin32Data::Instance()->Create(start, kClassName, true)) {
    // A copy that runs was said on standard error already.
    if (!cWin32Data::Instance()->IsOtherInstanceRunning())
      LOG(kLogPlain, "Dimshade: the window service could not start\n");
    return false;
  }
  SetCurrentFolder(ModuleFolder());
  cWin32Data* window = cWin32Data::Instance();
  VideoMode mode;
  mode.width = window->GetScreenWidth();
  mode.height = window->GetScreenHeight();
  mode.bitsPerPixel = 32;
  mode.fullScreen = false;
  if (!cDirectGraphics::Instance()->CreateDevice(mode, gFrontEnd.virtualScreen, RequestedShaderVersions())) {
    LOG(kLogPlain, "Dimshade: no graphics device\n");
    return false;
  }
  // The device's window only carries the device: the saver window shows the frames.
  platform::ShowAppWindow(window->GetWindow(), false);
  cGameScene* scene = cGameScene::Instance();
  const std::string pack = ModuleTitle() + "_data.dat";
  // A container opens on any path, also one that holds nothing: the pack is looked for first.
  if (!HasFiles(pack) || !cResourceManager::Instance()->OpenContainer(pack)) {
    LOG(kLogPlain, "Dimshade: data pack '%s' missing\n", pack.c_str());
    return false;
  }
  cResourcePtr<cSceneResource> resource;
  resource.SetByName(kSceneName);
  if (!resource || !resource->GetRoot()) {
    LOG(kLogPlain, "Dimshade: scene '%s' missing\n", kSceneName);
    return false;
  }
  auto* saver = new cPopupWindow(cNameId(kWindowName), scene->GetRoot());
  saver->ApplyDescription(resource->GetRoot());
  saver->Show();
  resource.Reset();
  return true;
}

}  // namespace

std::intptr_t ScreenSaverProc(platform::WindowHandle window, SaverMessage message, std::uintptr_t wParam,
                              std::intptr_t lParam) {
  if (!gFrontEnd.started) {
    gFrontEnd.started = true;
    gFrontEnd.lastTime = cWin32Data::Instance()->GetTime();
    gFrontEnd.virtualScreen = cRect(0, 0, 1024, 768);
  }
  switch (message) {
    case SaverMessage::Create:
      if (fChildPreview) return 0;
      gFrontEnd.showing = StartEngine();
      gFrontEnd.timer = SetSaverTimer(window, kTimerId, kTimerPeriodMs);
      // Nothing to show: end rather than cover the screen with an empty window.
      if (!gFrontEnd.showing) platform::PostMessage(window, platform::WindowMessage::Close, 0, 0);
      return 0;
    case SaverMessage::Timer: {
      if (fChildPreview || !gFrontEnd.showing) return 0;
      const long double now = cWin32Data::Instance()->GetTime();
      const float step = static_cast<float>(now - gFrontEnd.lastTime);
      gFrontEnd.lastTime = now;
      cGameScene::Instance()->Update(step);
      InvalidateSaverWindow(window, false);
      return 0;
    }
    case SaverMessage::Paint: {
      SaverPaint paint = BeginSaverPaint(window);
      if (!fChildPreview && gFrontEnd.showing) {
        cDirectGraphics* graphics = cDirectGraphics::Instance();
        graphics->BeginFrame();
        cGameScene::Instance()->Render();
        graphics->EndFrame(window);
      }
      EndSaverPaint(paint);
      return 0;
    }
    case SaverMessage::Destroy:
      if (gFrontEnd.timer) KillSaverTimer(window, gFrontEnd.timer);
      gFrontEnd = FrontEnd();
      return 0;
    default:
      return DefScreenSaverProc(window, message, wParam, lParam);
  }
}

bool ScreenSaverConfigureDialog(platform::WindowHandle, SaverMessage, std::uintptr_t, std::intptr_t) {
  return false;  // nothing to set
}

bool RegisterDialogClasses(void*) { return true; }
