/*
 * Checks that the inventory bar and the profile record agree while items are added, used up,
 * synced, scrolled and selected. The model moves slots between its free list and the bar and
 * writes the counts to the current record, and the tests read both sides. Panel, scroll buttons
 * and cursor reach the model through a small host that keeps what it is given. No game is started,
 * so time passes just where a test calls Update: on a slot for its fade, on the model for gliding
 * and scrolling.
 */
#include <memory>
#include <string>
#include <vector>

#include "game_scene/source/object/cText.h"
#include "game_scene/source/object/cTextVisual.h"
#include "resource_man/source/cResourceManager.h"
#include "sources/cInventory.h"
#include "support/DemoContent.h"
#include "tests/game/GameTestSupport.h"

namespace {

// Ten slots in a row 100 units apart under a panel with the arrow buttons, over the
// demo's "inventory" models and a record of its own.
class InventoryFixture : public GameFixture {
 protected:
  // The base comes first because it resets the services and makes the work folder current. The
  // models file is written before the container is opened, so the pack has it from the start.
  void SetUp() override {
    GameFixture::SetUp();
    WriteFileText(mWork.File("game_pack/models/inventory.gscene"), InventoryGSceneBytes());
    RegisterGSceneResource();
    cGameScene::Instance();
    ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(mWork.File("game_pack")));
    record = std::make_unique<cGameProfile>();
    record->MakeCurrent();
    model = std::make_unique<cInventoryModel>(&host);
    // The host needs its panel, and the panel its two buttons, before the model becomes active and
    // can ask for them.
    host.panel = &panel;
    new cGameObject(cNameId("moveleft"), &panel);
    new cGameObject(cNameId("moveright"), &panel);
    model->MakeActive();
    for (int i = 0; i < 10; ++i) {
      // The panel owns the slots, and each slot its children; the vector merely points at them.
      // Slot i sits at x = 100 * i, so the row runs from 0 to 900.
      auto* slot = new cInventory(cNameId("slot" + std::to_string(i)), &panel);
      cMatrix local;
      local.SetTranslation(cVector3(100.0f * i, 50.0f, 0.0f));
      slot->SetLocalMatrix(local);
      new cText(cNameId("text"), slot);
      new cGameObject(cNameId("selection"), slot);
      // Called after the label and the selection exist: the slot picks up its children here, and
      // tests call it again after taking one away.
      slot->OnLoaded();
      slots.push_back(slot);
    }
    // Has to follow the loop, because the positions are read from the slots where they now stand.
    model->CapturePositions();
  }
  // The slots go while the model and the record are still alive, and all three before the base
  // destroys the services. Left to the member destructors, this would happen after the services
  // are gone.
  void TearDown() override {
    panel.DeleteChildren();
    model.reset();
    record.reset();
    GameFixture::TearDown();
  }

  // Stands in for the games panel. The cursor model is a borrowed pointer into a slot, so tests
  // compare addresses and the host never frees it.
  struct Host : cInventoryHost {
    cGameObject* GetPanelObject() override { return panel; }
    cGameObject* GetScrollButton(bool right) override { return panel->FindChild(right ? "moveright" : "moveleft"); }
    void SetCursorModel(const cModelRefEx* model) override { cursorModel = model; }
    void SetCursorLabel(const std::string& item) override { cursorLabel = item; }
    cGameObject* panel = nullptr;
    std::string cursorLabel;
    const cModelRefEx* cursorModel = nullptr;
  };

  std::vector<std::string> BarNames() const {
    std::vector<std::string> names;
    for (cInventory* slot : model->GetBar()) names.push_back(slot->GetItemName());
    return names;
  }
  // Kept apart from BarNames because the two orders can differ after a sync.
  std::vector<std::string> RecordNames() const {
    std::vector<std::string> names;
    for (const cInventoryRecord& entry : record->mInventory) names.push_back(entry.itemName);
    return names;
  }
  float X(cInventory* slot) const { return slot->GetLocalMatrix().m[3][0]; }
  bool Enabled(const char* name) { return panel.FindChild(name)->IsEnabled(); }

  Host host;
  cGameObject panel{cNameId("games_panel"), nullptr};
  std::unique_ptr<cGameProfile> record;
  std::unique_ptr<cInventoryModel> model;
  std::vector<cInventory*> slots;
};

TEST_F(InventoryFixture, AddedItemsFillSlotsInOrderAndEnterTheRecord) {
  EXPECT_EQ(model->GetFreeSlots().size(), 10u);
  ASSERT_EQ(model->GetPositions().size(), 10u);
  model->AddItem("key", 1);
  model->AddItem("oil", 2);
  model->AddItem("key", 2);
  EXPECT_EQ(BarNames(), (std::vector<std::string>{"key", "oil"}));
  // The second key joins the slot and the record entry that exist, 1 + 2 = 3, and takes no new
  // slot.
  EXPECT_EQ(model->GetBar()[0]->GetCount(), 3);
  EXPECT_FLOAT_EQ(X(model->GetBar()[0]), 0.0f);
  EXPECT_FLOAT_EQ(X(model->GetBar()[1]), 100.0f);
  // The free slots wait in a row behind the bar.
  EXPECT_FLOAT_EQ(X(model->GetFreeSlots()[0]), 200.0f);
  ASSERT_EQ(record->mInventory.size(), 2u);
  EXPECT_EQ(record->mInventory[0].itemName, "key");
  EXPECT_EQ(record->mInventory[0].count, 3);
  EXPECT_EQ(record->mInventory[1].count, 2);
  // The slot shows the model node named after the item.
  ASSERT_NE(model->GetBar()[0]->GetItemModel().GetNode(), nullptr);
  // Contains asks for at least that many: with two oils, 2 is met and 3 is not.
  EXPECT_TRUE(model->Contains("oil", 2));
  EXPECT_FALSE(model->Contains("oil", 3));
  EXPECT_FALSE(model->Contains("shell", 1));
}

TEST_F(InventoryFixture, CountLabelShowsCountOverRequiredCount) {
  // The required count comes from the record. The key has no such entry and a count of one, so its
  // label stays hidden.
  record->mItemCounts["shell"] = 5;
  model->AddItem("shell", 3);
  model->AddItem("key", 1);
  cInventory* shell = model->GetBar()[0];
  EXPECT_TRUE(shell->GetCountLabel()->IsVisible());
  EXPECT_EQ(static_cast<cText*>(shell->GetCountLabel())->GetTextVisual()->GetText(), u"3/5");
  EXPECT_FALSE(model->GetBar()[1]->GetCountLabel()->IsVisible());
}

TEST_F(InventoryFixture, ReachingZeroFadesOutErasesTheRecordAndGlidesTheRest) {
  model->AddItem("key", 1);
  model->AddItem("oil", 1);
  model->AddItem("shell", 1);
  cInventory* key = model->GetBar()[0];
  model->SelectItem(key);
  EXPECT_EQ(model->GetHeldItem(), "key");
  // The record entry and the held slot go at once, but the slot stays in the bar until its fade
  // has run out.
  model->AddItem("key", -1);
  EXPECT_EQ(model->GetHeldSlot(), nullptr);
  EXPECT_EQ(RecordNames(), (std::vector<std::string>{"oil", "shell"}));
  EXPECT_FLOAT_EQ(key->GetFadeTimer(), 0.5f);
  // Half of the 0.5 s fade leaves half the alpha. The next step brings the total to 0.55 s, past
  // the end, and the slot leaves the bar.
  key->Update(0.25f);
  EXPECT_FLOAT_EQ(key->GetAlpha(), 0.5f);
  key->Update(0.3f);
  EXPECT_EQ(BarNames(), (std::vector<std::string>{"oil", "shell"}));
  // 100 units to go at 300 per second.
  model->Update(0.2f);
  // The oil starts at 100 and moves 0.2 * 300 = 60 units, which leaves 40. The next step could
  // cover 60 again but must stop at 0 instead of running to -20.
  EXPECT_NEAR(X(model->GetBar()[0]), 40.0f, 1e-3f);
  model->Update(0.2f);
  EXPECT_FLOAT_EQ(X(model->GetBar()[0]), 0.0f);
  EXPECT_FLOAT_EQ(X(model->GetBar()[1]), 100.0f);
}

// The key is clicked in the bar and used at once (or a minigame it starts takes the
// input): its slot is still the hovered one when the key is used up.
TEST_F(InventoryFixture, AnItemUsedUpTakesItsNameAwayFromThePointer) {
  model->AddItem("key", 1);
  model->AddItem("oil", 1);
  // The key held and hovered; then the oil only hovered (a script takes it).
  for (const bool held : {true, false}) {
    SCOPED_TRACE(held ? "held" : "only hovered");
    // Index 1 is still the oil on the second pass: no Update has run, so the used-up key is fading
    // in slot 0 and has not left the bar.
    cInventory* slot = model->GetBar()[held ? 0 : 1];
    const std::string item = slot->GetItemName();
    model->SetHoveredSlot(slot);
    // Set by hand, since nothing else here fills the label; otherwise the empty label expected
    // below would prove nothing.
    host.SetCursorLabel(item);
    if (held) model->SelectItem(slot);
    model->AddItem(item, -1);
    EXPECT_EQ(host.cursorLabel, "");
    EXPECT_EQ(model->GetHoveredSlot(), nullptr);
  }
}

TEST_F(InventoryFixture, FullBarKeepsTheItemInTheRecordForTheNextSync) {
  for (int i = 0; i < 10; ++i) model->AddItem("item" + std::to_string(i), 1);
  model->AddItem("feather", 1);
  model->AddItem("feather", 2);
  EXPECT_EQ(model->GetBar().size(), 10u);
  EXPECT_FALSE(model->Contains("feather", 1));
  ASSERT_EQ(record->mInventory.size(), 11u);
  EXPECT_EQ(record->mInventory.back().itemName, "feather");
  // Both additions add up in the record, 1 + 2 = 3, although no slot shows the feather.
  EXPECT_EQ(record->mInventory.back().count, 3);
  EXPECT_NE(LogText().find("Inventory full: feather"), std::string::npos);
  // Once a slot is free the sync shows it.
  model->AddItem("item0", -1);
  // 0.6 s outlasts the 0.5 s fade, which frees the slot. The sync after it gives that slot to the
  // feather.
  model->GetBar()[0]->Update(0.6f);
  model->SyncFromProfile();
  EXPECT_TRUE(model->Contains("feather", 3));
}

TEST_F(InventoryFixture, SyncsOfAFullBarLeaveTheCountOfAnItemKeptInTheRecord) {
  for (int i = 0; i < 10; ++i) model->AddItem("item" + std::to_string(i), 1);
  model->AddItem("feather", 3);
  // Repeated because an error that adds the kept count again would grow with each sync. The sum
  // runs over all entries, so a second feather entry would show up too.
  for (int sync = 0; sync < 3; ++sync) {
    model->SyncFromProfile();
    std::int32_t feathers = 0;
    for (const cInventoryRecord& entry : record->mInventory)
      if (entry.itemName == "feather") feathers += entry.count;
    EXPECT_EQ(feathers, 3) << "after sync " << sync;
    EXPECT_EQ(record->mInventory.size(), 11u);
    EXPECT_EQ(model->GetBar().size(), 10u);
  }
}

// The held item's slot loses its item in a sync: nothing of it stays selected or on the
// cursor, with a selection child or without one.
TEST_F(InventoryFixture, ASyncThatDropsTheHeldSlotLetsGoOfItsItem) {
  for (bool withSelection : {true, false}) {
    SCOPED_TRACE(withSelection ? "selection" : "cursor model");
    // Empties the bar through a sync, so that the second pass starts without the oil left by the
    // first.
    record->mInventory.clear();
    model->SyncFromProfile();
    model->AddItem("key", 1);
    model->AddItem("oil", 1);
    cInventory* key = model->GetBar()[0];
    std::unique_ptr<cGameObject> gone;
    if (!withSelection) {
      // Takes over the selection and detaches it, so that the slot's destruction does not delete
      // it a second time. OnLoaded then makes the slot notice that it has none.
      gone.reset(key->GetSelection());
      gone->SetParent(nullptr);
      key->OnLoaded();
    }
    model->SelectItem(key);
    ASSERT_EQ(model->GetHeldSlot(), key);
    // A slot with a selection child marks itself and leaves the cursor alone; a slot without one
    // lends its item model to the cursor.
    EXPECT_EQ(host.cursorModel, withSelection ? nullptr : &key->GetItemModel());
    // Written straight into the record, past the model, so the loss of the key first comes to
    // light in the sync.
    record->mInventory = {{"oil", 1}};
    model->SyncFromProfile();
    EXPECT_EQ(model->GetHeldSlot(), nullptr);
    EXPECT_EQ(model->GetHeldItem(), "");
    EXPECT_EQ(host.cursorModel, nullptr);
    if (key->GetSelection()) {
      EXPECT_FALSE(key->GetSelection()->IsVisible());
    }
  }
}

TEST_F(InventoryFixture, ScrollingPastEightSlotsAndBack) {
  for (int i = 0; i < 8; ++i) model->AddItem("item" + std::to_string(i), 1);
  EXPECT_FALSE(Enabled("moveright"));
  // Eight items fit in view, so there is nothing to scroll to. The ninth allows an offset of 9 - 8
  // = 1 and no more.
  model->ScrollRight();
  EXPECT_EQ(model->GetScrollOffset(), 0);
  model->AddItem("key", 1);
  EXPECT_TRUE(Enabled("moveright"));
  EXPECT_FALSE(Enabled("moveleft"));
  model->ScrollRight();
  EXPECT_EQ(model->GetScrollOffset(), 1);
  EXPECT_FALSE(Enabled("moveright"));
  EXPECT_TRUE(Enabled("moveleft"));
  // An item leaving the end of a scrolled bar scrolls it back by itself.
  model->AddItem("key", -1);
  // The last slot is the fading key. Once it has left, eight items remain, and the model's own
  // Update takes the offset back to 0.
  model->GetBar().back()->Update(0.6f);
  model->Update(0.01f);
  EXPECT_EQ(model->GetScrollOffset(), 0);
  EXPECT_FALSE(Enabled("moveleft"));
}

TEST_F(InventoryFixture, SelectingShowsSelectionOrPutsTheModelOnTheCursor) {
  model->AddItem("key", 1);
  model->AddItem("oil", 1);
  cInventory* key = model->GetBar()[0];
  model->SelectItem(key);
  EXPECT_TRUE(key->GetSelection()->IsVisible());
  EXPECT_TRUE(model->IsHeldWithSelection());
  // Selecting the held slot again changes nothing.
  model->SelectItem(key);
  EXPECT_EQ(model->GetHeldSlot(), key);
  cInventory* oil = model->GetBar()[1];
  oil->GetSelection()->SetParent(nullptr);
  std::unique_ptr<cGameObject> gone(oil->GetSelection());
  // Has to follow the detaching and precede the selecting, so that the slot no longer counts on a
  // selection when it is picked.
  oil->OnLoaded();
  model->SelectItem(oil);
  EXPECT_FALSE(key->GetSelection()->IsVisible());
  EXPECT_EQ(host.cursorModel, &oil->GetItemModel());
  model->SelectItem(nullptr);
  EXPECT_EQ(model->GetHeldItem(), "");
  EXPECT_EQ(host.cursorModel, nullptr);
}

TEST_F(InventoryFixture, SyncFromRecordKeepsSlotsThatShowTheSameItems) {
  model->AddItem("key", 1);
  model->AddItem("oil", 1);
  model->AddItem("shell", 1);
  cInventory* oil = model->GetBar()[1];
  record->mInventory = {{"feather", 2}, {"oil", 4}, {"bottle", 1}};
  model->SyncFromProfile();
  // The oil is in both lists and moves to the front as the key and the shell leave. The feather
  // and the bottle follow in record order.
  EXPECT_EQ(BarNames(), (std::vector<std::string>{"oil", "feather", "bottle"}));
  // Compares the slot itself, not its name: the item must stay in its old slot and just take the
  // new count.
  EXPECT_EQ(model->GetBar()[0], oil);
  EXPECT_EQ(oil->GetCount(), 4);
  EXPECT_EQ(model->GetBar()[1]->GetCount(), 2);
  // The record does not take the order of the bar: here the oil's entry ends up behind the two new
  // ones.
  EXPECT_EQ(RecordNames(), (std::vector<std::string>{"feather", "bottle", "oil"}));
  EXPECT_EQ(record->mInventory[2].count, 4);
  // 10 - 3 = 7 without any Update, so slots dropped by a sync are free at once and do not fade
  // first.
  EXPECT_EQ(model->GetFreeSlots().size(), 7u);
}

}  // namespace
