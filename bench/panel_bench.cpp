// Game panel benchmark (not a test). A frame of the demo's game panel shown over a
// background, its bar holding 8 items, 10 item trails flying into the bar (refilled as
// they land) and a fade running on a location object, through the engine: the scene's
// update (the panel's steps, the bar, trails, fades, the hierarchy) and its render (the
// collection, the sort and the draws). Against it, the same draws issued by a bare loop:
// the objects of that frame's draw list, each drawn once in list order with nothing else
// done. The ratio is the cost of the panel and the scene around the draws. The empty
// frame (clear and present) is measured too, and each ratio is given again with it taken
// off both sides. Run from the repository root: the content is read from data/.
#include <epoxy/gl.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchFrames.h"
#include "basic/source/win32/cService.h"
#include "game_scene/source/WindowSupport.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cCameraObject.h"
#include "graphics/source/default/cDirectGraphicsText.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "graphics/source/scene/cGSceneResource.h"
#include "resource_man/source/cResourceManager.h"
#include "sources/cDiaryButton.h"
#include "sources/cGamePanel.h"
#include "sources/cGameProfile.h"
#include "sources/cInventory.h"
#include "sources/cItemTrail.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kItems = 8, kTrails = 10;
constexpr float kFrameSeconds = 1.0f / 60.0f;
// The demo has six item models: the last two items borrow two of them.
const char* const kItemNames[kItems] = {"key", "oil", "shell", "starfish", "bottle", "feather", "key2", "oil2"};
const char* const kItemModels[kItems] = {"key", "oil", "shell", "starfish", "bottle", "feather", "key", "oil"};

cModelRefEx ItemModel(const char* item) {
  cModelRefEx model;
  model.SetModel(cNameIdPair(cNameId("inventory"), cNameId(item)));
  return model;
}

struct EngineFrame {
  cGamePanel* panel = nullptr;
  cGameObject* faded = nullptr;
  int serial = 0;

  void KeepBusy() {
    cGameObject* target = panel->FindByPath("inv_panel\\clip_rect");
    while (static_cast<int>(panel->GetItemTrails().size()) < kTrails) {
      // From points along the top of the screen, each a different distance from the bar.
      cMatrix start;
      start.SetTranslation(cVector3(60.0f + 90.0f * static_cast<float>(serial % kTrails), 700.0f, -200.0f));
      const char* item = kItemModels[serial % kItems];
      panel->AddItemTrail(std::make_unique<cItemTrail>(kItemNames[serial % kItems], 0, ItemModel(item), start,
                                                       target, serial % 2 == 0));
      ++serial;
    }
    if (panel->GetFades().empty()) panel->AddFade(serial++ % 2 == 0, faded);
  }
  void Draw() {
    KeepBusy();
    cGameScene* scene = cGameScene::Instance();
    scene->Update(kFrameSeconds);
    cDirectGraphics::Instance()->BeginFrame();
    scene->Render();
    cDirectGraphics::Instance()->EndFrame();
    glFinish();
  }
};

// The draw list of one engine frame, drawn as it stands.
struct BareLoop {
  std::vector<cGameObject*> objects;

  void Capture() {
    objects.clear();
    for (const cRenderItem& item : cGameScene::Instance()->GetRenderList()) objects.push_back(item.object);
  }
  void Draw() {
    cDirectGraphics::Instance()->BeginFrame();
    cGameScene::Instance()->GetDefaultCamera()->GetCamera().Apply();
    for (cGameObject* object : objects) object->Render();
    cDirectGraphics::Instance()->EndFrame();
    glFinish();
  }
};

struct EmptyFrame {
  void Draw() {
    cDirectGraphics::Instance()->BeginFrame();
    cDirectGraphics::Instance()->EndFrame();
    glFinish();
  }
};

void Report(const char* what, const bench::Timing& a, const bench::Timing& b, const bench::Timing& empty, int frames) {
  const double aFrame = a.total / frames, bFrame = b.total / frames, emptyFrame = empty.total / frames;
  std::printf("%s: engine %.3f ms, bare %.3f ms a frame: ratio %.2f (best %.2f, CPU %.2f); without the empty "
              "frame (%.3f ms) %.2f\n",
              what, aFrame * 1e3, bFrame * 1e3, aFrame / bFrame, a.best / b.best, a.cpu / b.cpu, emptyFrame * 1e3,
              (aFrame - emptyFrame) / (bFrame - emptyFrame));
}

}  // namespace

int main() {
  if (!bench::CreateDevice(kWidth, kHeight)) return 1;
  RegisterGSceneResource();
  // The scene registers its resource type: before the packs open.
  cGameScene* scene = cGameScene::Instance();
  if (!bench::OpenSamplePacks({"data/game_pack", "data/lang_pack"})) return 1;
  cDirectGraphicsText* text = cDirectGraphicsText::Instance();
  text->AddFont(0, cNameId("menu"));
  text->AddFont(1, cNameId("dialog"));
  text->AddFont(6, cNameId("dialog"));
  RegisterInventoryType();
  RegisterDiaryButtonType();
  cGameProfile record;
  record.MakeCurrent();

  auto* location = new cGameObject(cNameId("test_location"), scene->GetRoot());
  ApplySceneResource(location, location->GetName());
  auto* faded = new cGameObject(cNameId("faded"), location);
  ApplySceneResource(faded, cNameId("hint"));
  auto* panel = static_cast<cGamePanel*>(CreateGamePanel(cNameId("games_panel")));
  panel->SetParent(scene->GetRoot());
  panel->Show();
  for (int i = 0; i < kItems; ++i) panel->GetInventory().AddItem(kItemNames[i], 1);
  for (cInventory* slot : panel->GetInventory().GetBar())
    for (int i = 0; i < kItems; ++i)
      if (slot->GetItemName() == kItemNames[i]) slot->GetItemModel().Assign(ItemModel(kItemModels[i]));
  panel->ShowInventoryPanel(true, 10000.0f);
  panel->SetCursorLabel("key");

  EngineFrame engine;
  engine.panel = panel;
  engine.faded = faded;
  // Past the panel's appearance, the bar's slide and the items' fade-in.
  for (int i = 0; i < 60; ++i) engine.Draw();
  BareLoop bare;
  bare.Capture();
  std::printf("panel frame: %zu objects in the draw list, %zu trails flying, %zu items in the bar\n",
              bare.objects.size(), panel->GetItemTrails().size(), panel->GetInventory().GetBar().size());

  const int rounds = 8, frames = 30;
  bench::Timing engineTiming, bareTiming, emptyTiming, bareTiming2;
  bench::Compare(engine, bare, rounds, frames, &engineTiming, &bareTiming);
  EmptyFrame empty;
  bench::Compare(empty, bare, rounds, frames, &emptyTiming, &bareTiming2);
  Report("panel frame", engineTiming, bareTiming, emptyTiming, rounds * frames);

  delete panel;
  delete location;
  delete cGameScene::Peek();
  DestroyServices();
  return 0;
}
