/*
 * Runs a small program on the engine: its main menu, or a sample scene whose animations play in
 * turn. Start chooses between them by the command line, Update takes a frame through input,
 * animations, scene and sound, and Render draws it. The animation queues are filled when a sample
 * scene is shown and stay empty with the menu, so advancing them then does nothing. The profile
 * adds up the time played.
 */
#include "sources/cStandInGame.h"

#include <algorithm>

#include "basic/source/win32/cWin32Input.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/cMainMenu.h"
#include "game_scene/source/cProfileManager.h"
#include "game_scene/source/object/cSceneResource.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "resource_man/source/cResourcePtr.h"
#include "sound/source/dsound/cSnd.h"
#include "sources/ProductInfo.h"

namespace {

cProfile* MakeStandInProfile() { return new cStandInProfile; }

// One of the sample data's scenes with its animations, object by object in the
// description's order: each plays after the one before it has ended.
struct cAnimationQueue {
  // A plain pointer: the object must live as long as its queue, which stays in the list after its
  // last animation.
  cGameObject* object;
  std::vector<cNameId> animations;
  // The index of the animation to start next; the one before it is the one that may still be
  // playing.
  std::size_t next;
};
std::vector<cAnimationQueue> gSampleAnimations;

// Speeds come first, then loops not yet listed: speeds a, b and loops b, c queue a, b, c. Objects
// without animations get no queue.
void QueueAnimations(cGameObject* object, const cSceneDescription& description) {
  cAnimationQueue queue{object, {}, 0};
  for (const cSceneDescription::Speed& s : description.speeds) queue.animations.push_back(s.animation);
  for (const cSceneDescription::Loop& l : description.loops) {
    if (std::find(queue.animations.begin(), queue.animations.end(), l.animation) == queue.animations.end())
      queue.animations.push_back(l.animation);
  }
  if (!queue.animations.empty()) gSampleAnimations.push_back(queue);
  const std::vector<cGameObject*>& children = object->GetChildren();
  // Children are paired with their descriptions by index, so both must be in the same order; the
  // shorter list ends the walk.
  for (std::size_t i = 0; i < description.children.size() && i < children.size(); ++i)
    QueueAnimations(children[i], description.children[i]);
}

void PlaySampleAnimations() {
  for (cAnimationQueue& queue : gSampleAnimations) {
    if (queue.next >= queue.animations.size()) continue;
    // A queue starts at most one animation per call and waits for its own object alone, so
    // different objects animate side by side. An animation that does not end holds back those
    // after it.
    if (queue.next > 0 && queue.object->GetAnimationController().IsPlaying(queue.animations[queue.next - 1])) continue;
    queue.object->GetAnimationController().Play(queue.animations[queue.next++]);
  }
}

void ShowSampleScene(const char* name) {
  cGameScene* scene = cGameScene::Instance();
  cResourcePtr<cSceneResource> resource;
  resource.SetByName(name);
  if (!resource || !resource->GetRoot()) return;
  auto* object = new cGameObject(cNameId(name), scene->GetRoot());
  // Has to come before QueueAnimations, which walks the children built here.
  object->ApplyDescription(resource->GetRoot());
  object->SetVisible(true);
  QueueAnimations(object, *resource->GetRoot());
  PlaySampleAnimations();
}

}  // namespace

void cStandInProfile::Write(cStream& stream) {
  // Read takes the values in this same order, format first.
  WriteValue(stream, kFormat);
  WriteValue(stream, secondsPlayed);
}

bool cStandInProfile::Read(cStream& stream) {
  std::uint32_t format = 0;
  ReadValue(stream, format);
  ReadValue(stream, secondsPlayed);
  return format == kFormat;
}

cProfile* CurrentGameProfile() {
  return cProfileManager::IsCreated() ? cProfileManager::Instance()->GetCurrent() : nullptr;
}

bool cStandInGame::Start(const std::vector<std::string>& tokens) {
  // The manager makes its profiles through this function, which is what allows Update to cast the
  // current one to cStandInProfile.
  cProfileManager::Instance()->Init("Nimbrel", GetProductFolderName(), &MakeStandInProfile, nullptr, 1);
  // "controls" or "sample" on the command line shows that sample scene instead.
  for (const char* sample : {"controls", "sample"}) {
    // With both words given, "controls" wins because it is tried first.
    if (std::find(tokens.begin(), tokens.end(), sample) == tokens.end()) continue;
    ShowSampleScene(std::string(sample) == "controls" ? "controls_scene" : "sample_scene");
    return true;
  }
  // The menu asks for a first profile by itself when there is none.
  auto* menu = new cMainMenu(cNameId("main_menu"), cGameScene::Instance()->GetRoot());
  menu->SetWindowSound("window");
  menu->Show();
  return true;
}

// The scene's frame: input after the poll, then the update, then the drawing.
bool cStandInGame::Update(float frameTime) {
  cWin32Input::Instance()->Update(frameTime);
  cGameScene* scene = cGameScene::Instance();
  scene->ProcessInput();
  PlaySampleAnimations();
  scene->Update(frameTime);
  cSnd::Instance()->Update(frameTime);
  // The current profile may be null; the cast keeps it null and the time is not counted.
  if (auto* profile = static_cast<cStandInProfile*>(CurrentGameProfile())) profile->secondsPlayed += frameTime;
  return true;
}

void cStandInGame::UpdateIdle(float) {
  // Polls input and updates the scene with zero time; sound, sample queues and time played are
  // left alone.
  cWin32Input::Instance()->Update(0.0f);
  cGameScene::Instance()->Update(0.0f);
}

void cStandInGame::Render() {
  cDirectGraphics* graphics = cDirectGraphics::Instance();
  graphics->BeginFrame();
  graphics->Clear(0xFF000000u, false);
  cGameScene::Instance()->Render();
  graphics->EndFrame();
}
