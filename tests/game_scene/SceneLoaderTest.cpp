// Background scene loaders: the hand-over to the main thread and the loading flag.
#include <atomic>
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "game_scene/source/cModalWindow.h"
#include "game_scene/source/cSceneLoaderBase.h"

namespace {

// A task that builds a window from its scene resource on the worker and hands it over
// as the game's tasks do; it may wait for a gate before building.
class WindowLoader : public cSceneLoaderBase {
 public:
  WindowLoader(cNameId name, cGameObject* parent, const cObjectDelegatePtr& onDone, std::atomic<bool>* gate = nullptr)
      : mName(name), mParent(parent), mOnDone(onDone), mGate(gate) {
    Start();
  }
  ~WindowLoader() override { Stop(); }
  void OnFinished() override {}
  bool Step() override {
    while (mGate && !*mGate) SleepMs(1);
    cResourcePtr<cSceneResource> scene;
    scene.SetById(mName);
    auto* window = new cModalWindow(mName, nullptr);
    if (scene) window->ApplyDescription(scene->GetRoot());
    cGameScene::Instance()->QueueReparent(window, mParent, MakeDelegate(this, &WindowLoader::Complete));
    return false;
  }
  void Complete(cGameObject* object) {
    if (mOnDone) mOnDone->Invoke(object);
    static_cast<cPopupWindow*>(object)->Show();
    delete this;
  }

 private:
  cNameId mName;
  cGameObject* mParent;
  cObjectDelegatePtr mOnDone;
  std::atomic<bool>* mGate;
};

// The base hook: deletes itself on its own thread when its step ends.
class SelfDeleting : public cSceneLoaderBase {
 public:
  SelfDeleting() { Start(); }
  bool Step() override { return false; }
};

class SceneLoaders : public SceneWithContent {
 protected:
  void SetUp() override {
    SceneWithContent::SetUp();
    AddScene("location", "<object name=\"room\" motion=\"samples.window\"/>");
    AddScene("menu", "<object name=\"panel\"/>");
    OpenContent();
  }
  // Updates the scene once the deferred queue holds something.
  void UpdateUntilQueued() {
    PollUntil([this]() { return scene->GetQueuedCount() > 0; });
    ASSERT_GT(scene->GetQueuedCount(), 0);
    scene->Update(0.0f);
  }
  void OnBuilt(cGameObject* object) {
    notes += object->GetName().GetString() + (object->GetParent() == scene->GetDefaultCamera() ? " attached" : "") +
             (object->IsVisible() ? " visible" : " hidden") + (IsSceneLoading() ? " loading; " : "; ");
  }
  cObjectDelegatePtr Built() { return MakeDelegate(this, &SceneLoaders::OnBuilt); }
  std::string notes;
};

TEST_F(SceneLoaders, ObjectIsAttachedThenHandedOverThenShown) {
  EXPECT_FALSE(IsSceneLoading());
  new WindowLoader(cNameId("location"), scene->GetDefaultCamera(), Built());
  EXPECT_TRUE(IsSceneLoading());
  UpdateUntilQueued();
  EXPECT_EQ(notes, "location attached hidden loading; ");
  auto* window = static_cast<cPopupWindow*>(scene->GetDefaultCamera()->FindChild("location"));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetState(), cPopupWindow::kAppearing);
  EXPECT_EQ(window->GetChildren().size(), 1u);
  EXPECT_FALSE(IsSceneLoading());
}

TEST_F(SceneLoaders, TaskWithoutHandlerStillShowsAndEnds) {
  new WindowLoader(cNameId("menu"), scene->GetDefaultCamera(), cObjectDelegatePtr());
  UpdateUntilQueued();
  cGameObject* menu = scene->GetDefaultCamera()->FindChild("menu");
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->IsVisible());
  EXPECT_FALSE(IsSceneLoading());
}

TEST_F(SceneLoaders, FirstOfTwoOverlappingTasksClearsTheFlag) {
  std::atomic<bool> gate{false};
  new WindowLoader(cNameId("location"), scene->GetDefaultCamera(), Built(), &gate);
  new WindowLoader(cNameId("menu"), scene->GetDefaultCamera(), Built());
  UpdateUntilQueued();
  EXPECT_EQ(notes, "menu attached hidden loading; ");
  EXPECT_FALSE(IsSceneLoading());  // a flag, not a count: the location still builds
  gate = true;
  UpdateUntilQueued();
  EXPECT_EQ(notes, "menu attached hidden loading; location attached hidden; ");
  EXPECT_FALSE(IsSceneLoading());
}

TEST_F(SceneLoaders, BaseHookDeletesTheTaskOnItsThread) {
  new SelfDeleting;
  PollUntil([]() { return !IsSceneLoading(); });
  EXPECT_FALSE(IsSceneLoading());
}

}  // namespace
