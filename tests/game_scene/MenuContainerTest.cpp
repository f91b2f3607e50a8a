// Menu containers: items one after another, clicks, the message box that holds them.
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "game_scene/source/cMenuContainer.h"
#include "game_scene/source/cMessageBox.h"

namespace {

class MenuContainers : public SceneWithContent {
 protected:
  void SetUp() override {
    SceneWithContent::SetUp();
    // Closes itself after "working"; waits for a click (no "working"); no animations.
    AddScene("logo_a", "<object name=\"frame\" motion=\"samples.popup\"/>");
    AddScene("logo_b", "<object name=\"frame\" motion=\"samples.window\"/>");
    AddScene("logo_c", "<object name=\"frame\"/>");
    AddScene("window_ok", "<object name=\"ok\" marker=\"*\"/>");
    OpenContent();
  }
  cMenuContainer* Make(const std::vector<const char*>& items) {
    auto* container = new cMenuContainer(cNameId("logo_manager"), scene->GetDefaultCamera());
    for (const char* item : items) container->AddItem(cNameId(item));
    container->Connect(cMenuContainer::OnMainMenuId(), MakeDelegate(this, &MenuContainers::OnMainMenu));
    return container;
  }
  void OnMainMenu(cGameObject* sender) { reports.push_back(sender); }
  // The names of the items that are open, in order.
  static std::string Open(const cMenuContainer* container) {
    std::string names;
    for (cPopupWindow* item : container->GetItems())
      if (item->IsOpen()) names += item->GetName().GetString() + " ";
    return names;
  }
  std::vector<cGameObject*> reports;
};

TEST_F(MenuContainers, EmptyContainerHidesAtOnceAndReports) {
  cMenuContainer* container = Make({"no_such_scene"});
  EXPECT_TRUE(container->GetItems().empty());
  container->Show();
  EXPECT_EQ(container->GetState(), cPopupWindow::kDisappearing);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], container);
  Frame();  // attached and hidden
  Frame();  // deleted by its parent
  EXPECT_EQ(scene->GetDefaultCamera()->FindChild("logo_manager"), nullptr);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(MenuContainers, ItemsPlayOneAfterAnother) {
  cMenuContainer* container = Make({"logo_a", "logo_b", "logo_c"});
  ASSERT_EQ(container->GetItems().size(), 3u);
  EXPECT_EQ(scene->GetDefaultCamera()->FindChild("logo_manager"), nullptr);  // queued
  container->Show();
  EXPECT_EQ(container->GetState(), cPopupWindow::kWorking);
  EXPECT_EQ(scene->GetModalTop(), container);
  EXPECT_EQ(Open(container), "logo_a ");
  Frame(0.3f);
  ASSERT_EQ(scene->GetDefaultCamera()->FindChild("logo_manager"), container);
  // logo_a works for 0.5 s, then disappears (0.25 s) by itself.
  for (int i = 0; i < 4 && container->GetItems().size() == 3; ++i) Frame(0.3f);
  EXPECT_EQ(Open(container), "logo_b ");
  // logo_b waits for a click; while it disappears, nothing else shows.
  for (int i = 0; i < 5; ++i) Frame(0.3f);
  EXPECT_EQ(Open(container), "logo_b ");
  Click();
  Frame(0.1f);
  EXPECT_EQ(Open(container), "");
  EXPECT_EQ(container->GetItems().size(), 2u);
  Frame(0.3f);
  Frame(0.3f);
  EXPECT_EQ(Open(container), "logo_c ");
  EXPECT_TRUE(reports.empty());
  // The last item closes on a click; the container then hides and reports.
  Click();
  Frame(0.1f);
  Frame(0.1f);
  EXPECT_TRUE(container->GetItems().empty());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(scene->GetModalCount(), 0);
  Frame(0.1f);
  Frame(0.1f);
  EXPECT_EQ(scene->GetDefaultCamera()->FindChild("logo_manager"), nullptr);
}

TEST_F(MenuContainers, OpenMessageBoxHoldsTheSequence) {
  CreateMessageBoxes();
  cMenuContainer* container = Make({"logo_c", "logo_b"});
  container->Show();
  Frame();
  ShowMessageOk(u"", u"held", cObjectDelegatePtr());
  ASSERT_TRUE(IsMessageBoxShown());
  // The first item closes while the box is open: it is deleted, the next does not show.
  container->GetItems().front()->Hide();
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(Open(container), "");
  EXPECT_EQ(container->GetChildren().size(), 1u);  // logo_c is gone, logo_b waits
  CloseMessageBox();
  Frame();
  EXPECT_EQ(Open(container), "logo_b ");
  EXPECT_TRUE(reports.empty());
}

}  // namespace
