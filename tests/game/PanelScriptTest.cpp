// The panel's script functions, with the panel and without it.
#include <string>

#include "GameTestSupport.h"
#include "sources/cGamePanel.h"
#include "support/DemoContent.h"

namespace {

// Some tests check the player's record, some the panel's live objects, and several check both,
// since a script call has to keep the two in step. SetUp starts a game in a room that carries
// these one-line functions, so a test begins with a panel on screen. Call then runs a function by
// its name. DropPanel removes the panel midway, after which the same calls must still reach the
// record.
const char kScript[] =
    "function add(h) game_update_inventory(\"key\", 2) end\n"
    "function take(h) game_update_inventory(\"key\", -1) end\n"
    "function has(h) log(\"has: \", game_in_inventory(\"key\", 1), \" \", game_in_inventory(\"key\", 3), \"\\n\") end\n"
    "function counted(h) game_set_item_count(\"key\", 5) end\n"
    "function hide(h) game_panel(false) end\n"
    "function show(h) game_panel(true) end\n"
    "function special(h) game_panel_special(\"star\") end\n"
    "function unspecial(h) game_panel_special(\"star\", \"remove\") end\n"
    "function oddspecial(h) game_panel_special(\"moon\", \"flip\") end\n"
    "function bar(h) game_inv_panel(true) end\n"
    "function nobar(h) game_inv_panel(false) end\n"
    "function handlers(h) game_special_handlers(\"pebble\", \"pebble\", \"rock\") end\n"
    "function minigame(h) game_minigame_panel(\"dice\") end\n"
    "function release(h) game_release_inventory() end\n";

class PanelScript : public GameFixture {
 protected:
  // The models, the room and the panel scene are written before StartGame, which needs them. The
  // panel is checked only after the loads are finished and one frame has run.
  void SetUp() override {
    GameFixture::SetUp();
    WriteFileText(mWork.File("game_pack/models/demo.gscene"), DemoGSceneBytes());
    WriteFileText(mWork.File("game_pack/models/inventory.gscene"), InventoryGSceneBytes());
    AddLocation("room", kScript);
    // The bar has just two slots, a and b, so two other items are enough to fill it.
    AddScene("games_panel",
             "<object name=\"inv_panel\" motion=\"demo.bar\"><object name=\"clip_rect\"/>"
             "<inventory name=\"a\"><object name=\"selection\"/></inventory><inventory name=\"b\"/></object>"
             "<object name=\"special\" marker=\"*\"><object name=\"star\"/></object>"
             "<object name=\"pebble\" marker=\"*\"/>");
    CreateProfile(u"Tester");
    cGameScene::Instance();
    RegisterInventoryType();
    StartGame({"-location", "room"});
    FinishLoads();
    Frame();
    ASSERT_NE(Panel(), nullptr);
  }
  cGamePanel* Panel() const { return game->GetGamePanel(); }
  void Call(const char* function) { game->GetCurrentLocation()->CallFunction(function); }
  // The game goes on without its panel.
  void DropPanel() {
    // The game must forget the deleted panel by itself: GetGamePanel has to give null afterwards.
    delete Panel();
    ASSERT_EQ(Panel(), nullptr);
  }
  std::int32_t RecordCount(const std::string& item) const {
    for (const cInventoryRecord& entry : Record()->mInventory)
      if (entry.itemName == item) return entry.count;
    // -1 means no entry at all, which a test can tell from an entry with count 0.
    return -1;
  }
};

TEST_F(PanelScript, UpdateInventoryChangesTheCountWithAndWithoutThePanel) {
  Call("add");
  Call("add");
  EXPECT_TRUE(Panel()->GetInventory().Contains("key", 4));
  EXPECT_EQ(RecordCount("key"), 4);
  Call("has");
  EXPECT_NE(LogText().find("has: 1 1"), std::string::npos) << LogText();
  DropPanel();
  // From 4, one take gives 3 and one add gives 5, now in the record alone.
  Call("take");
  EXPECT_EQ(RecordCount("key"), 3);
  Call("add");
  EXPECT_EQ(RecordCount("key"), 5);
  // Without this, the first "has: 1 1" would still be in the log and satisfy the check below.
  ClearLog();
  Call("has");
  EXPECT_NE(LogText().find("has: 1 1"), std::string::npos) << LogText();
  // Five takes bring 5 down to 0, and the entry must then be gone, not stay with a zero.
  for (int i = 0; i < 5; ++i) Call("take");
  EXPECT_EQ(RecordCount("key"), -1);
}

TEST_F(PanelScript, AFullBarKeepsTheDeliveredItemInTheRecordAndShowsItOnceASlotFrees) {
  Panel()->GetInventory().AddItem("oil", 1);
  Panel()->GetInventory().AddItem("shell", 1);
  Call("add");
  EXPECT_FALSE(Panel()->GetInventory().Contains("key", 1));
  EXPECT_EQ(RecordCount("key"), 2);
  EXPECT_NE(LogText().find("Inventory full: key kept in the record only"), std::string::npos);
  // The script asks the bar: an item the bar cannot show counts as missing.
  Call("has");
  // The record holds 2, so asking it would have logged "1 0".
  EXPECT_NE(LogText().find("has: 0 0"), std::string::npos) << LogText();
  Panel()->GetInventory().AddItem("oil", -1);
  // One second of game time in steps of 0.1 passes before the bar is filled from the record again.
  for (int i = 0; i < 10; ++i) Frame(0.1f);
  Panel()->GetInventory().SyncFromProfile();
  EXPECT_TRUE(Panel()->GetInventory().Contains("key", 2));
}

TEST_F(PanelScript, TheItemCountGivesTheCountLabel) {
  Call("counted");
  EXPECT_EQ(Record()->mItemCounts["key"], 5);
}

TEST_F(PanelScript, PanelShowsAndHidesByTheRecordsFlag) {
  Call("hide");
  EXPECT_FALSE(Record()->mPanelVisible);
  // The record's flag changes at once, but the panel gets a second of frames to disappear.
  for (int i = 0; i < 10; ++i) Frame(0.1f);
  EXPECT_FALSE(Panel()->IsVisible());
  Call("show");
  EXPECT_TRUE(Record()->mPanelVisible);
  EXPECT_TRUE(Panel()->IsVisible());
  DropPanel();
  Call("hide");
  EXPECT_FALSE(Record()->mPanelVisible);
}

TEST_F(PanelScript, SpecialsWithAndWithoutThePanel) {
  Call("special");
  EXPECT_TRUE(Record()->mPanelSpecials["star"]);
  EXPECT_TRUE(Panel()->FindByPath("special\\star")->IsVisible());
  Call("unspecial");
  // Removal erases the entry; a stored false would still count as 1.
  EXPECT_EQ(Record()->mPanelSpecials.count("star"), 0u);
  // An unknown action must not leave an entry behind, with the panel or without it.
  Call("oddspecial");
  EXPECT_EQ(Record()->mPanelSpecials.count("moon"), 0u);
  DropPanel();
  Call("special");
  EXPECT_TRUE(Record()->mPanelSpecials["star"]);
  Call("oddspecial");
  EXPECT_EQ(Record()->mPanelSpecials.count("moon"), 0u);
  Call("unspecial");
  EXPECT_EQ(Record()->mPanelSpecials.count("star"), 0u);
}

TEST_F(PanelScript, TheBarOpensForTenThousandSecondsAndCloses) {
  Call("bar");
  EXPECT_FLOAT_EQ(Panel()->GetBarHideTimer(), 10000.0f);
  Call("nobar");
  EXPECT_FLOAT_EQ(Panel()->GetBarHideTimer(), 0.0f);
}

TEST_F(PanelScript, HandlersAreListedOnceAndReachThePanel) {
  Call("handlers");
  // The script names pebble twice; it is kept once, in the order first given.
  EXPECT_EQ(Record()->mSpecialHandlers, (std::vector<std::string>{"pebble", "rock"}));
  // The panel scene has no rock, yet its place in the list is kept.
  ASSERT_EQ(Panel()->GetSpecialHandlers().size(), 2u);
  EXPECT_EQ(Panel()->GetSpecialHandlers()[0], Panel()->FindDescendantByMarker("pebble"));
}

TEST_F(PanelScript, MinigameAndReleaseReachTheRecordAndTheBar) {
  Call("minigame");
  EXPECT_EQ(Record()->mCurrentMinigame, "dice");
  // The panel takes up the minigame in a frame, here one in which no time passes.
  Frame(0.0f);
  EXPECT_TRUE(Panel()->IsMinigameMode());
  Call("add");
  cInventoryModel& inventory = Panel()->GetInventory();
  inventory.SelectItem(inventory.GetBar()[0]);
  EXPECT_EQ(inventory.GetHeldItem(), "key");
  Call("release");
  EXPECT_EQ(inventory.GetHeldItem(), "");
  DropPanel();
  // With no panel, these two calls only have to return.
  Call("release");
  Call("bar");
}

}  // namespace
