// Window holders: windows made at once or in the background, shown again while they
// live, forgotten when deleted, and their owners' handlers in order.
#include <gtest/gtest.h>

#include <string>

#include "game_scene/WindowTestSupport.h"
#include "game_scene/source/cSceneLoaderBase.h"
#include "sources/cDifficultyWindow.h"
#include "sources/cGameLoader.h"
#include "sources/cWindowHolder.h"

namespace {

// Tests the holder on a bare scene without the game. Both handlers append to notes, so one string
// comparison checks which were called, in what order, and whether the window was attached, shown
// or still loading at that moment.
class WindowHolders : public SceneWithContent {
 protected:
  void SetUp() override {
    SceneWithContent::SetUp();
    AddScene("comics", "<object name=\"page\"/>");
    AddScene("window_difficulty", "<object name=\"ok\" marker=\"*\"/>");
    AddScene("page_1", "<object name=\"picture\"/>");
    OpenContent();
    holder = std::make_unique<cWindowHolder>();
    // Handlers belong to the holder, not to a window: a test that makes a new holder has none and
    // leaves notes alone.
    holder->GetCreatedHandler() = MakeDelegate(this, &WindowHolders::OnCreated);
    holder->GetShownHandler() = MakeDelegate(this, &WindowHolders::OnShown);
  }
  // The holder goes first, since it deletes its window and that window lives in the scene.
  void TearDown() override {
    holder.reset();
    SceneWithContent::TearDown();
  }
  // Gives text such as " attached state 0 loading". The cast is unchecked, so the handlers may be
  // bound just to holders of popup windows.
  std::string Describe(cGameObject* object) {
    auto* window = static_cast<cPopupWindow*>(object);
    return std::string(window->GetParent() ? " attached" : " loose") + " state " + std::to_string(window->GetState()) +
           (IsSceneLoading() ? " loading" : "");
  }
  void OnCreated(cGameObject* object) { notes += "created" + Describe(object) + "; "; }
  void OnShown(cGameObject* object) { notes += "shown" + Describe(object) + "; "; }
  // Frames until no loader task is left.
  void FinishLoads() {
    // Frames of zero length let loads land without game time passing.
    StepUntil([]() { return !IsSceneLoading(); }, [this]() { Frame(0.0f); });
    ASSERT_FALSE(IsSceneLoading());
  }

  std::unique_ptr<cWindowHolder> holder;
  std::string notes;
};

TEST_F(WindowHolders, AWindowMadeAtOnceHearsItsHandlersBeforeItIsShownAndAttached) {
  // The third argument, true, has the window made inside the call. Both handlers run before
  // ShowDifficulty returns, while the window has no parent and is still in state 0; the next frame
  // attaches it.
  holder->Init("window_difficulty", scene->GetRoot(), true);
  holder->ShowDifficulty();
  EXPECT_EQ(notes, "created loose state 0; shown loose state 0; ");
  cPopupWindow* window = holder->GetWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_NE(dynamic_cast<cDifficultyWindow*>(window), nullptr);
  EXPECT_EQ(window->GetState(), cPopupWindow::kAppearing);
  Frame();
  EXPECT_EQ(window->GetParent(), scene->GetRoot());
}

TEST_F(WindowHolders, ASecondShowShowsTheSameWindowAndTellsAgain) {
  holder->Init("window_difficulty", scene->GetRoot(), true);
  holder->ShowDifficulty();
  cPopupWindow* first = holder->GetWindow();
  Frame();
  notes.clear();
  holder->ShowDifficulty();
  EXPECT_EQ(holder->GetWindow(), first);
  // No "created" this time: the window is the old one, already attached and past state 0.
  EXPECT_EQ(notes, "shown attached state 1; ");
}

TEST_F(WindowHolders, AfterItsWindowWasDeletedTheNextShowMakesANewOne) {
  holder->Init("window_difficulty", scene->GetRoot(), true);
  holder->ShowDifficulty();
  Frame();
  // Deleted behind the holder's back. The next line runs without a frame between, so the holder
  // must learn of the deletion at once instead of keeping a dead pointer.
  delete holder->GetWindow();
  EXPECT_EQ(holder->GetWindow(), nullptr);
  notes.clear();
  holder->ShowDifficulty();
  EXPECT_NE(holder->GetWindow(), nullptr);
  EXPECT_EQ(notes, "created loose state 0; shown loose state 0; ");
}

// A window that hid this frame is marked for deletion and goes at the next update: a
// request meanwhile builds a new window, which the holder keeps once the old one has gone.
TEST_F(WindowHolders, ARequestToAWindowOnItsWayOutBuildsANewOne) {
  // The request is a pointer to a holder method, so a dedicated window class and the comics go
  // through the same steps.
  const struct {
    const char* name;
    void (cWindowHolder::*show)();
  } cases[] = {{"window_difficulty", &cWindowHolder::ShowDifficulty}, {"comics", &cWindowHolder::ShowComics}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    holder = std::make_unique<cWindowHolder>();
    holder->Init(c.name, scene->GetRoot(), false);
    (holder.get()->*c.show)();
    FinishLoads();
    Frame();
    cPopupWindow* old = holder->GetWindow();
    ASSERT_NE(old, nullptr);
    old->Hide();
    // This frame takes the window to the point under test: marked for deletion but not yet
    // deleted. A holder that went by its pointer alone would show the dying window again and end
    // up with none.
    Frame();
    ASSERT_TRUE(old->HasFlags(cGameObject::kDeleteLater));
    (holder.get()->*c.show)();
    FinishLoads();
    Frame();
    cPopupWindow* fresh = holder->GetWindow();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IsOpen());
    // Old and new share one name, so the lookup by name would show an old window left in front of
    // the new one.
    EXPECT_EQ(scene->GetRoot()->FindChild(c.name), fresh) << "the old one has gone";
    // Deletes this round's window before the next case starts.
    holder.reset();
  }
}

TEST_F(WindowHolders, ABackgroundWindowHearsItsHandlersAttachedAndBeforeItIsShown) {
  holder->Init("comics", scene->GetRoot(), false);
  holder->ShowComics();
  EXPECT_TRUE(holder->IsLoading());
  EXPECT_EQ(holder->GetWindow(), nullptr);
  FinishLoads();
  // Unlike a window made at once, this one is already attached when its handlers run. The loader
  // task still counts as running, so code in a handler sees the scene as loading.
  EXPECT_EQ(notes, "created attached state 0 loading; shown attached state 0 loading; ");
  ASSERT_NE(holder->GetWindow(), nullptr);
  EXPECT_TRUE(holder->GetWindow()->IsOpen());
  EXPECT_EQ(holder->GetWindow()->GetChildren().size(), 1u);
}

TEST_F(WindowHolders, ASecondRequestDuringTheLoadLeavesOneWindowThatTheHolderKeeps) {
  holder->Init("comics", scene->GetRoot(), false);
  holder->ShowComics();
  // The first load is still under way, so there is no window yet that could be shown again.
  holder->ShowComics();
  FinishLoads();
  int comics = 0;
  for (cGameObject* child : scene->GetRoot()->GetChildren()) comics += child->GetName() == cNameId("comics");
  EXPECT_EQ(comics, 1);
  EXPECT_NE(holder->GetWindow(), nullptr);
}

TEST_F(WindowHolders, OnlyTheDeletionOfTheHeldWindowMakesTheHolderForgetIt) {
  holder->Init("comics", scene->GetRoot(), false);
  // Both windows are made by hand under one name, so the holder has to tell them apart by
  // identity. The second SetWindow replaces the first window without deleting it, and its later
  // deletion must not clear the pointer to the live one.
  auto* older = new cPopupWindow(cNameId("comics"), scene->GetRoot());
  auto* live = new cPopupWindow(cNameId("comics"), scene->GetRoot());
  holder->SetWindow(older);
  holder->SetWindow(live);
  delete older;
  EXPECT_EQ(holder->GetWindow(), live);
  delete live;
  EXPECT_EQ(holder->GetWindow(), nullptr);
}

TEST_F(WindowHolders, AHolderGoneBeforeItsLoadArrivedIsNotCalled) {
  holder->Init("comics", scene->GetRoot(), false);
  holder->ShowComics();
  // The load goes on without its holder. The window still arrives under the root and opens, but
  // the result must not reach the deleted holder.
  holder.reset();
  FinishLoads();
  cGameObject* comics = scene->GetRoot()->FindChild("comics");
  ASSERT_NE(comics, nullptr);
  EXPECT_TRUE(static_cast<cPopupWindow*>(comics)->IsOpen());
}

// The object a background window was to go under is deleted while the window is on
// its way: the scene drops the window, and the task completes all the same, with nothing,
// clearing the loading flag; the holder can then load again.
TEST_F(WindowHolders, ALoadWhoseParentWentCompletesWithNothing) {
  // An ordinary popup serves as the parent that goes away.
  auto* comics = new cPopupWindow(cNameId("comics"), scene->GetRoot());
  holder->Init("page_1", comics, false);
  holder->ShowComicPage();
  // Waits for the window to enter the scene's queue, the stage between loaded and attached.
  // Deleting the parent sooner would test a different case.
  PollUntil([this]() { return scene->GetQueuedCount() > 0; });
  ASSERT_GT(scene->GetQueuedCount(), 0);
  delete comics;
  FinishLoads();
  // The loader object must be gone as well, not just the loading flag cleared.
  EXPECT_EQ(cGameLoader::LiveCount(), 0);
  EXPECT_FALSE(holder->IsLoading());
  EXPECT_EQ(holder->GetWindow(), nullptr);
  EXPECT_EQ(notes, "");
  // The holder still points at the deleted parent, so it needs a new one before the next request.
  holder->Init("page_1", scene->GetRoot(), false);
  holder->ShowComicPage();
  FinishLoads();
  ASSERT_NE(holder->GetWindow(), nullptr);
  EXPECT_EQ(holder->GetWindow()->GetParent(), scene->GetRoot());
}

TEST_F(WindowHolders, TheHolderDeletesItsWindowWhenItGoes) {
  holder->Init("window_difficulty", scene->GetRoot(), true);
  holder->ShowDifficulty();
  // Attaches the window first; otherwise the lookup below would find nothing even if the window
  // were still alive.
  Frame();
  holder.reset();
  EXPECT_EQ(scene->GetRoot()->FindChild("window_difficulty"), nullptr);
}

}  // namespace
