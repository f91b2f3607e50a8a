// Popup and modal windows: the four states and their animations, input while opening,
// the modal stack, child binding.
#include <vector>

#include "WindowTestSupport.h"
#include "game_scene/source/cModalWindow.h"

namespace {

// Records whether the input walk reached it.
class Probe : public cGameObject {
 public:
  Probe(cGameObject* parent, int* hits) : cGameObject(cNameId("probe"), parent), mHits(hits) {}
  bool OnInput() override {
    ++*mHits;
    return false;
  }

 private:
  int* mHits;
};

class PopupWindows : public SceneWithContent {
 protected:
  // A window under the scene root whose child carries the motion (none for "").
  template <typename Window = cPopupWindow>
  Window* Make(const char* name, const char* motion) {
    auto* window = new Window(cNameId(name), scene->GetRoot());
    auto* body = new cGameObject(cNameId("body"), window);
    if (*motion) body->SetMotion(cNameIdPair(cNameId("samples"), cNameId(motion)));
    return window;
  }
};

TEST_F(PopupWindows, StatesFollowTheAnimationsThatExist) {
  OpenContent();
  enum Step { kUpdate, kHide };
  struct Action {
    Step step;
    float dt;
    std::int32_t state;  // after the action
  };
  struct Case {
    const char* motion;
    std::vector<Action> actions;
  };
  const std::int32_t H = cPopupWindow::kHidden, A = cPopupWindow::kAppearing, W = cPopupWindow::kWorking,
                     D = cPopupWindow::kDisappearing;
  const Case cases[] = {
      // No animations: working in the update after Show, until hidden; hidden the update after Hide.
      {"", {{kUpdate, 0.1f, W}, {kUpdate, 5.0f, W}, {kHide, 0, D}, {kUpdate, 0.1f, H}}},
      // "appear" (0.5 s) and "disappear" but no "working": stays working until Hide.
      {"window",
       {{kUpdate, 0.25f, A}, {kUpdate, 0.3f, W}, {kUpdate, 5.0f, W}, {kHide, 0, D}, {kUpdate, 0.25f, D},
        {kUpdate, 0.3f, H}}},
      // A "working" that is not looped closes the window by itself.
      {"popup", {{kUpdate, 0.3f, W}, {kUpdate, 0.3f, W}, {kUpdate, 0.3f, D}, {kUpdate, 0.3f, H}}},
  };
  for (const Case& c : cases) {
    cPopupWindow* window = Make(c.motion, c.motion);
    EXPECT_FALSE(window->IsVisible()) << c.motion;
    window->Show();
    EXPECT_EQ(window->GetState(), A) << c.motion;
    EXPECT_TRUE(window->IsOpen()) << c.motion;
    EXPECT_EQ(window->IsAnimationMissing(), !*c.motion) << c.motion;
    for (std::size_t i = 0; i < c.actions.size(); ++i) {
      if (c.actions[i].step == kHide) window->Hide();
      else window->Update(c.actions[i].dt);
      EXPECT_EQ(window->GetState(), c.actions[i].state) << c.motion << " action " << i;
    }
    EXPECT_FALSE(window->IsVisible()) << c.motion;
    EXPECT_FALSE(window->HasFlags(cGameObject::kDeleteLater)) << c.motion;
    delete window;
  }
}

TEST_F(PopupWindows, HiddenWindowDeletesItselfWhenAsked) {
  OpenContent();
  cPopupWindow* window = Make("w", "");
  window->SetDeleteWhenHidden(true);
  window->Show();
  window->Hide();
  window->Update(0.1f);
  EXPECT_EQ(window->GetState(), cPopupWindow::kHidden);
  EXPECT_TRUE(window->HasFlags(cGameObject::kDeleteLater));
  // Marked for deletion: the same state again changes nothing, another one still does.
  window->SetVisible(true);
  window->SetState(cPopupWindow::kHidden);
  EXPECT_TRUE(window->IsVisible());
  window->SetState(cPopupWindow::kAppearing);
  EXPECT_EQ(window->GetState(), cPopupWindow::kAppearing);
  scene->Update(0.1f);  // its parent's update deletes it
  EXPECT_EQ(scene->GetRoot()->FindChild("w"), nullptr);
}

TEST_F(PopupWindows, HideOnAHiddenWindowPlaysDisappearAgain) {
  OpenContent();
  cPopupWindow* window = Make("w", "window");
  window->Hide();
  EXPECT_TRUE(window->IsVisible());
  EXPECT_EQ(window->GetState(), cPopupWindow::kDisappearing);
  EXPECT_FALSE(window->IsAnimationMissing());
  window->Update(0.25f);
  EXPECT_TRUE(window->IsVisible());
  window->Update(0.3f);
  EXPECT_FALSE(window->IsVisible());
  // Show on an open window starts appearing over again.
  window->Show();
  window->Update(0.3f);
  window->Show();
  window->Update(0.3f);
  EXPECT_EQ(window->GetState(), cPopupWindow::kAppearing);
  window->Update(0.3f);
  EXPECT_EQ(window->GetState(), cPopupWindow::kWorking);
}

TEST_F(PopupWindows, InputReachesTheButtonsOnlyWhileWorking) {
  OpenContent();
  int hits = 0;
  cPopupWindow* window = Make("w", "window");
  new Probe(window, &hits);
  window->Show();
  Click();
  Frame(0.1f);  // appearing: the window consumes the click
  EXPECT_EQ(hits, 0);
  Frame(0.5f);
  ASSERT_EQ(window->GetState(), cPopupWindow::kWorking);
  Frame(0.1f);
  EXPECT_EQ(hits, 1);
  window->Hide();
  Frame(0.1f);
  EXPECT_EQ(hits, 1);
}

TEST_F(PopupWindows, ModalWindowsStackAndGiveInputBack) {
  OpenContent();
  int lowerHits = 0, upperHits = 0;
  auto* lower = Make<cModalWindow>("lower", "");
  auto* upper = Make<cModalWindow>("upper", "");
  new Probe(lower, &lowerHits);
  new Probe(upper, &upperHits);
  lower->Show();
  Frame();
  EXPECT_EQ(scene->GetModalTop(), lower);
  upper->Show();
  EXPECT_EQ(scene->GetModalTop(), upper);
  EXPECT_EQ(scene->GetModalCount(), 2);
  Frame();  // upper reaches working; entering it keeps its place on the stack
  EXPECT_EQ(scene->GetModalCount(), 2);
  const int before = lowerHits;
  Frame();
  EXPECT_EQ(lowerHits, before);
  EXPECT_GT(upperHits, 0);
  upper->Hide();
  EXPECT_EQ(scene->GetModalTop(), lower);
  Frame();
  Frame();
  EXPECT_GT(lowerHits, before);
  lower->Hide();
  EXPECT_EQ(scene->GetModalCount(), 0);
}

TEST_F(PopupWindows, ConnectChildBindsTheMarkedDescendant) {
  OpenContent();
  cPopupWindow* window = Make("w", "");
  auto* button = new cGameObject(cNameId("button"), window->GetChildren()[0]);
  button->SetMarkerId(cNameId("ok"));
  int clicks = 0;
  struct Counter {
    int* count;
    void OnClick(cGameObject*) { ++*count; }
  } counter{&clicks};
  window->ConnectChild(cNameId("no_such_marker"), cNameId("on_click"), MakeDelegate(&counter, &Counter::OnClick));
  button->FireEvent(cNameId("on_click"));
  EXPECT_EQ(clicks, 0);
  window->ConnectChild(cNameId("ok"), cNameId("on_click"), MakeDelegate(&counter, &Counter::OnClick));
  button->FireEvent(cNameId("on_click"));
  EXPECT_EQ(clicks, 1);
}

// A window that keeps a link to a nested window of its own.
class Nesting : public cPopupWindow {
 public:
  using cPopupWindow::cPopupWindow;
  cPopupWindow* GetNestedWindow() const override { return nested; }
  cPopupWindow* nested = nullptr;
};

TEST_F(PopupWindows, TopChildFollowsOpenNestedWindows) {
  OpenContent();
  auto* outer = Make<Nesting>("outer", "");
  auto* middle = Make<Nesting>("middle", "");
  auto* inner = Make<Nesting>("inner", "");
  outer->nested = middle;
  middle->nested = inner;
  EXPECT_EQ(cPopupWindow::GetTopChild(outer), outer);  // middle is not open
  middle->Show();
  EXPECT_EQ(cPopupWindow::GetTopChild(outer), middle);
  inner->Show();
  EXPECT_EQ(cPopupWindow::GetTopChild(outer), inner);
  middle->Hide();
  EXPECT_EQ(cPopupWindow::GetTopChild(outer), outer);
}

}  // namespace
