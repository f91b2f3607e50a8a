// The game program's entry and application main.
// The services come up one by one as the engine grows; for now a small application
// object runs the input poll and the scene frame.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>
#include <string>

#include "basic/source/win32/CrashHandler.h"
#include "basic/source/win32/Folders.h"
#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cWin32Data.h"
#include "basic/source/win32/cWin32Input.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cSceneResource.h"
#include "graphics/source/default/cDirectGraphicsText.h"
#include "resource_man/source/cResourceManager.h"
#include "resource_man/source/cResourcePtr.h"
#include "game_scene/source/cApplication.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "platform/sys/sys.h"
#include "platform/window/window.h"


// Installed before the program entry, so a fault anywhere is reported.
bool gCrashHandlerInstalled = CrashHandlerInstall();

namespace {

// The sample scene's animations, object by object in the description's order: each
// plays after the one before it has ended (a looping one plays on).
struct cAnimationQueue {
  cGameObject* object;
  std::vector<cNameId> animations;
  std::size_t next;
};
std::vector<cAnimationQueue> gSampleAnimations;

void QueueAnimations(cGameObject* object, const cSceneDescription& description) {
  cAnimationQueue queue{object, {}, 0};
  for (const cSceneDescription::Speed& s : description.speeds) queue.animations.push_back(s.animation);
  for (const cSceneDescription::Loop& l : description.loops) {
    if (std::find(queue.animations.begin(), queue.animations.end(), l.animation) == queue.animations.end())
      queue.animations.push_back(l.animation);
  }
  if (!queue.animations.empty()) gSampleAnimations.push_back(queue);
  const std::vector<cGameObject*>& children = object->GetChildren();
  for (std::size_t i = 0; i < description.children.size() && i < children.size(); ++i)
    QueueAnimations(children[i], description.children[i]);
}

void PlaySampleAnimations() {
  for (cAnimationQueue& queue : gSampleAnimations) {
    if (queue.next >= queue.animations.size()) continue;
    if (queue.next > 0 && queue.object->GetAnimationController().IsPlaying(queue.animations[queue.next - 1])) continue;
    queue.object->GetAnimationController().Play(queue.animations[queue.next++]);
  }
}

// Builds one of the sample data's scenes under the scene root, when it exists.
void ShowSampleScene(const char* name) {
  // The scene registers the description type that the container's descriptors need.
  cGameScene* scene = cGameScene::Instance();
  cResourceManager::Instance()->OpenContainer("game_pack");
  // The sample's fonts, until the application's settings declare them.
  cDirectGraphicsText::Instance()->AddFont(0, cNameId("menu"));
  cDirectGraphicsText::Instance()->AddFont(1, cNameId("dialog"));
  cResourcePtr<cSceneResource> resource;
  resource.SetByName(name);
  if (!resource || !resource->GetRoot()) return;
  auto* object = new cGameObject(cNameId(name), scene->GetRoot());
  object->ApplyDescription(resource->GetRoot());
  object->SetVisible(true);
  QueueAnimations(object, *resource->GetRoot());
  PlaySampleAnimations();
}

// Stands in for the game object until the engine's application base exists.
// Its frame is the scene's: input after the poll, then the update, then the drawing.
class cStartupApplication : public cApplication {
 public:
  bool Update(float frameTime) override {
    cWin32Input::Instance()->Update(frameTime);
    cGameScene* scene = cGameScene::Instance();
    scene->ProcessInput();
    PlaySampleAnimations();
    scene->Update(frameTime);
    return true;
  }
  void UpdateIdle(float) override {
    cWin32Input::Instance()->Update(0.0f);
    cGameScene::Instance()->Update(0.0f);
  }
  void Render() override {
    cDirectGraphics* graphics = cDirectGraphics::Instance();
    graphics->BeginFrame();
    graphics->Clear(0xFF000000u, false);
    cGameScene::Instance()->Render();
    graphics->EndFrame();
  }
};

int ApplicationMain(const cWin32StartInfo& startInfo) {
  ResetLog();
  if (!cWin32Data::Instance()->Create(startInfo, "Velmora", true)) return 0;

  // The virtual screen is 1024 x 768; the mode comes from the settings once they exist.
  VideoMode mode;
  const cRect screen(0, 0, 1024, 768);
  cDirectGraphics* graphics = cDirectGraphics::Instance();
  if (!graphics->CreateDevice(mode, screen, RequestedShaderVersions())) return 0;
  // Pixel for pixel when the back buffer is the virtual screen's size.
  platform::SurfaceDesc back;
  if (graphics->GetBackBuffer()) graphics->GetBackBuffer()->GetDesc(&back);
  if (back.width == static_cast<std::uint32_t>(screen.Width()) &&
      back.height == static_cast<std::uint32_t>(screen.Height())) {
    graphics->SetConfiguredFilter(platform::D3DTEXF_POINT);
    graphics->SetTextureFilter(platform::D3DTEXF_POINT);
  }
  graphics->SetDepthTest(false);

  // "controls" on the command line shows the interface controls instead.
  const char* commandLine = startInfo.commandLine ? startInfo.commandLine : "";
  ShowSampleScene(std::strstr(commandLine, "controls") ? "controls_scene" : "sample_scene");
  cStartupApplication application;
  cWin32Data::Instance()->Run(&application);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  platform::CatchTerminationRequests();
  std::string root = platform::AppDataFolder();
  if (root.empty()) root = GetCurrentFolder();
  SetAppDataPath(root);
  InitLog();
  if (root.empty() || root.back() != '\\') root += '\\';
  SetAppDataPath(root);

  // The command line as one text, as the system hands it to a Windows program.
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  cWin32StartInfo startInfo;
  startInfo.commandLine = commandLine.c_str();

  SRand(static_cast<std::uint32_t>(std::time(nullptr)));
  int result = ApplicationMain(startInfo);
  DestroyServices();
  return result;
}
