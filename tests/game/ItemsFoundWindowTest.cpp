// The items-found window: the items it lists, where their trails start, closing by "ok"
// or beside its panel, "on_items_acquired", and the items reaching the inventory once,
// with and without the game panel.
#include <memory>
#include <string>
#include <vector>

#include "basic/source/win32/cWin32Input.h"
#include "graphics/GraphicsTestSupport.h"
#include "sources/cInventory.h"
#include "sources/cItemTrail.h"
#include "sources/cItemsFoundWindow.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/ItemTestSupport.h"

namespace {

// A panel that keeps the trails it is given and an inventory without slots (a full bar:
// delivered items stay in the record).
class TrailPanel : public cPopupWindow, public cItemTrailHost {
 public:
  TrailPanel() : cPopupWindow(cNameId("games_panel"), nullptr) {
    auto* bar = new cGameObject(cNameId("inv_panel"), this);
    title = new cGameObject(cNameId("inv_panel_title"), bar);
    cMatrix at;
    at.SetTranslation(cVector3(100.0f, 700.0f, 0.0f));
    title->SetLocalMatrix(at);
    UpdateHierarchy(true, false);
  }
  void AddItemTrail(std::unique_ptr<cItemTrail> trail) override { trails.push_back(std::move(trail)); }
  cInventoryModel* GetInventoryModel() override { return &inventory; }

  cGameObject* title = nullptr;
  cInventoryModel inventory;
  std::vector<std::unique_ptr<cItemTrail>> trails;
};

class ItemsFound : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    WriteFileText(mWork.File("game_pack/models/inventory.gscene"),
                  TestItemModelBytes({{"key", 40.0f, 30.0f}, {"oil", 20.0f, 50.0f}, {"shell", 60.0f, 10.0f}}));
    AddScene("window_found",
             "<geometry name=\"back\" marker=\"*\" model=\"samples.quad\" local=\"400 0 0 0 300 0 0 0 1 512 384 0\"/>"
             "<object name=\"message\" marker=\"*\" font_id=\"1\" local=\"1 0 0 0 1 0 0 0 1 500 400 0\"/>"
             "<object name=\"ok\" marker=\"*\"/>");
    AddLocation("room",
                "function found(h) game_items_found(\"key\", \"oil\", \"shell\") end\n"
                "function acquired(h) log(\"room: acquired\\n\") end\n");
    CreateProfile(u"Tester");
    StartGame({"-location", "room"});
    FinishLoads();
    Frame();
    ASSERT_NE(game->GetCurrentLocation(), nullptr);
    Record()->mEvents["on_items_acquired"] = "room.acquired";
  }

  // In place of the panel the location's run showed; held by the panel holder alone (the
  // game's own panel pointer is for the game's panel class).
  TrailPanel* AddPanel() {
    cWindowHolder& holder = game->GetPanelHolder();
    delete holder.GetWindow();
    game->SetGamePanel(nullptr);
    cObjectDelegatePtr created = holder.GetCreatedHandler();
    holder.GetCreatedHandler().Reset(nullptr);
    auto* panel = new TrailPanel();
    holder.SetWindow(panel);
    holder.GetCreatedHandler() = created;
    return panel;
  }
  // The window the script made, attached under the location by the next frame.
  cItemsFoundWindow* Found() {
    game->GetCurrentLocation()->CallFunction("found");
    Frame();
    return cItemsFoundWindow::Current();
  }
  void Click(cItemsFoundWindow* window, float x, float y) {
    cGameScene::Instance()->GetPickRay() = {cVector3(x, y, -1000.0f), cVector3(0.0f, 0.0f, 2000.0f)};
    platform::InjectMouseButton(0, true);
    cWin32Input::Instance()->Update(0.1f);
    window->OnInput();
    platform::InjectMouseButton(0, false);
    cWin32Input::Instance()->Update(0.1f);
  }
  std::vector<std::pair<std::string, int>> Inventory() const {
    std::vector<std::pair<std::string, int>> items;
    for (const cInventoryRecord& entry : Record()->mInventory) items.emplace_back(entry.itemName, entry.count);
    return items;
  }
  void Ok(cItemsFoundWindow* window) { window->FindDescendantByMarker("ok")->FireEvent(cNameId("on_click")); }

  using Items = std::vector<std::pair<std::string, int>>;
};

TEST_F(ItemsFound, ShowsTheItemsUnderTheLocationAndFliesThemFromTheMessage) {
  TrailPanel* panel = AddPanel();
  cItemsFoundWindow* window = Found();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetParent(), game->GetCurrentLocation());
  EXPECT_EQ(window->GetName(), cNameId("item_found"));
  EXPECT_EQ(window->GetItemNames(), (std::vector<std::string>{"key", "oil", "shell"}));
  ASSERT_EQ(window->GetItemModels().size(), 3u);
  EXPECT_NE(window->GetItemModels()[2].GetNode(), nullptr);
  EXPECT_EQ(window->GetLabels().size(), 3u);
  EXPECT_EQ(window->GetFontId(), 1);
  EXPECT_EQ(window->GetSortKey(), 2);
  EXPECT_EQ(window->GetBackObject()->GetSortKey(), 1);
  EXPECT_EQ(cGameScene::Instance()->GetModalTop(), window);

  Ok(window);
  // The event fires as the trails start, in the same frame.
  EXPECT_EQ(CountOf(LogText(), "room: acquired"), 1);
  EXPECT_EQ(window->GetState(), cPopupWindow::kDisappearing);
  ASSERT_EQ(panel->trails.size(), 3u);
  // 500 less half the widths of oil and shell, then on by each width.
  const float starts[3] = {460.0f, 500.0f, 520.0f};
  const char* names[3] = {"key", "oil", "shell"};
  for (int i = 0; i < 3; ++i) {
    const cItemTrail& trail = *panel->trails[i];
    EXPECT_EQ(trail.GetItemName(), names[i]);
    EXPECT_FLOAT_EQ(trail.GetStartPosition().x, starts[i]) << i;
    EXPECT_FLOAT_EQ(trail.GetStartPosition().y, 400.0f);
    EXPECT_EQ(trail.GetCount(), 1);
    EXPECT_TRUE(trail.IsShrinking());
    EXPECT_FLOAT_EQ(trail.GetStartDelay(), 0.0f);
    EXPECT_EQ(trail.GetTarget(), panel->title);
  }
  EXPECT_TRUE(window->GetItemNames().empty());
  EXPECT_EQ(window->GetLabels().size(), 3u);  // kept until the window goes

  // Hidden, deleted, and nothing given a second time.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(cItemsFoundWindow::Current(), nullptr);
  EXPECT_TRUE(Inventory().empty());
  EXPECT_EQ(CountOf(LogText(), "room: acquired"), 1);
}

TEST_F(ItemsFound, AClickBesideThePanelClosesItAndOneOnItDoesNot) {
  AddPanel();
  cItemsFoundWindow* window = Found();
  ASSERT_NE(window, nullptr);
  Frame();  // working
  Click(window, 600.0f, 450.0f);
  EXPECT_FALSE(window->IsClosed());
  Click(window, 900.0f, 450.0f);
  EXPECT_TRUE(window->IsClosed());
  // Another click while it disappears does not send anything again.
  Click(window, 900.0f, 450.0f);
  Ok(window);
  EXPECT_EQ(CountOf(LogText(), "room: acquired"), 1);
}

TEST_F(ItemsFound, ClosingWithoutAPanelPutsTheItemsInTheRecord) {
  // The location's run made the game's panel: it goes.
  delete game->GetPanelHolder().GetWindow();
  cItemsFoundWindow* window = Found();
  ASSERT_NE(window, nullptr);
  Record()->mInventory.push_back({"oil", 2});
  Ok(window);
  EXPECT_EQ(Inventory(), (Items{{"oil", 3}, {"key", 1}, {"shell", 1}}));
  EXPECT_EQ(CountOf(LogText(), "room: acquired"), 1);
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(cItemsFoundWindow::Current(), nullptr);
  EXPECT_EQ(Inventory(), (Items{{"oil", 3}, {"key", 1}, {"shell", 1}}));
}

// The window goes with its location before the player closed it: each item arrives
// once, through the panel's bar or, with no panel, through the record.
TEST_F(ItemsFound, AWindowDestroyedUnclosedDeliversItsItems) {
  for (bool withPanel : {false, true}) {
    SCOPED_TRACE(withPanel);
    Record()->mInventory.clear();
    TrailPanel* panel = withPanel ? AddPanel() : nullptr;
    cItemsFoundWindow* window = Found();
    ASSERT_NE(window, nullptr);
    delete window;
    EXPECT_EQ(cItemsFoundWindow::Current(), nullptr);
    EXPECT_EQ(Inventory(), (Items{{"key", 1}, {"oil", 1}, {"shell", 1}}));
    EXPECT_EQ(CountOf(LogText(), "room: acquired"), 0);
    if (panel) {
      EXPECT_TRUE(panel->trails.empty());
    }
  }
}

// No current location to show it in: the window goes at once, and the items with it.
TEST_F(ItemsFound, WithoutACurrentLocationTheItemsGoStraightIn) {
  cGameLocation* location = game->GetCurrentLocation();
  game->SetCurrentLocation(nullptr);
  location->CallFunction("found");
  game->SetCurrentLocation(location);
  EXPECT_EQ(cItemsFoundWindow::Current(), nullptr);
  EXPECT_EQ(Inventory(), (Items{{"key", 1}, {"oil", 1}, {"shell", 1}}));
}

}  // namespace

namespace {

// The drawn column: the items stacked upward from the message object, centred on it as
// a whole (no fonts here, so the labels take no room).
class ItemsFoundDraw : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    ASSERT_TRUE(CreateDevice());
    RegisterGSceneResource();
    scene = cGameScene::Instance();
    CreateDirectoryRecursive(work.File("models/"));
    WriteFileText(work.File("models/inventory.gscene"),
                  TestItemModelBytes({{"key", 100.0f, 60.0f}, {"oil", 100.0f, 40.0f}}));
    WriteFileText(work.File("window_found.resource"),
                  "<resources><resource name=\"window_found\" type=\"resource_scene\">"
                  "<object name=\"message\" marker=\"*\" local=\"1 0 0 0 1 0 0 0 1 512 300 0\"/>"
                  "</resource></resources>");
    ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(work.Path()));
  }
  void TearDown() override {
    delete cGameScene::Peek();
    GraphicsTest::TearDown();
  }
  bool White(const std::vector<std::uint32_t>& pixels, int y) const { return At(pixels, 512, 768 - y) == 0xFFFFFFFFu; }

  TempFolder work;
  cGameScene* scene = nullptr;
};

TEST_F(ItemsFoundDraw, ItemsStandInAColumnCentredOnTheMessage) {
  auto* window = new cItemsFoundWindow(cNameId("item_found"), scene->GetRoot());
  window->AddItem("key");
  window->AddItem("oil");
  window->Show();
  scene->Update(0.0f);
  mGraphics->BeginFrame();
  mGraphics->Clear(0xFF000000u, false);
  scene->Render();
  const std::vector<std::uint32_t> pixels = Read();
  mGraphics->EndFrame();
  // Half the oil's height below the message: the key over 250..310, the oil over 320..360.
  for (int y : {255, 305, 325, 355}) EXPECT_TRUE(White(pixels, y)) << y;
  for (int y : {245, 315, 365}) EXPECT_FALSE(White(pixels, y)) << y;
  delete window;
}

}  // namespace
