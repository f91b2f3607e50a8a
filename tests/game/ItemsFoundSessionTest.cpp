// Found items in the running program: the items-found window over the test location, its
// "ok", the items flying into the panel's bar; then the in-game menu back to the main menu.
#include <gtest/gtest.h>

#include "GameSession.h"
#include "resource_man/source/cResourcePtr.h"
#include "script/source/cScriptResource.h"
#include "script/source/cScriptState.h"
#include "sources/cGame.h"
#include "sources/cGameMenuWindow.h"
#include "sources/cGamePanel.h"
#include "sources/cGameProfile.h"
#include "sources/cItemsFoundWindow.h"
#include "support/LogCapture.h"

namespace {

// Plays whole sessions of the program and follows found items from their window through the flying
// trails into the panel's bar and the profile's record. Waits on a condition alternate with
// actions, so each action relies on the state the wait before it has established. The bar is
// checked by name and a count of exactly 1, so an item delivered twice would not pass; with no
// game or no panel the answer is simply false.
bool InBar(const char* item) {
  cGamePanel* panel = gGame ? gGame->GetGamePanel() : nullptr;
  if (!panel) return false;
  for (cInventory* slot : panel->GetInventory().GetBar())
    if (slot->GetItemName() == item && slot->GetCount() == 1) return true;
  return false;
}

TEST(ItemsFoundSession, FoundItemsFlyIntoTheBarAndTheMenuLeavesForTheMainMenu) {
  GameSession session;
  session.WaitForLog("test_location: run", 600);
  // The condition uses gGame without a null check, so it has to come after the wait for the
  // location's log line.
  session.WaitUntil("the panel", []() { return GameSession::IsWorking(gGame->GetGamePanel()); }, 120);
  session.Do([]() {
    cResourcePtr<cScriptResource> debug;
    debug.SetByName("debug");
    // A failed ASSERT leaves only this lambda, not the test; the wait for the window that follows
    // would then not be met.
    ASSERT_TRUE(debug && debug->GetState());
    debug->GetState()->Call("items_found");
  });
  session.WaitUntil("the items-found window", []() { return GameSession::IsWorking(cItemsFoundWindow::Current()); }, 60);
  session.ClickObject("test_location\\item_found\\ok");
  session.WaitUntil("the trails under way", []() {
    cGamePanel* panel = gGame->GetGamePanel();
    // Holds only between the click and the landing: both trails exist and neither item is in the
    // bar yet.
    return panel->GetItemTrails().size() == 2 && !InBar("key") && !InBar("oil");
  }, 10);
  session.Do([]() {
    cGameObject* title = gGame->GetGamePanel()->FindByPath("inv_panel\\inv_panel_title");
    ASSERT_NE(title, nullptr);
    for (const auto& trail : gGame->GetGamePanel()->GetItemTrails()) EXPECT_EQ(trail->GetTarget(), title);
  });
  session.WaitUntil("the window gone", []() { return cItemsFoundWindow::Current() == nullptr; }, 60);
  session.WaitUntil("the key and the oil in the bar", []() { return InBar("key") && InBar("oil"); }, 120);
  session.Do([]() {
    const std::vector<cInventoryRecord>& records = cGameProfile::Current()->mInventory;
    // Exactly two entries, in the order key, oil; a second delivery under a new entry would show
    // here.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].itemName, "key");
    EXPECT_EQ(records[1].itemName, "oil");
  });

  session.MainMenuFromTheGame();
  session.Do([]() { EXPECT_EQ(cGameMenuWindow::Current(), nullptr); });
  EXPECT_EQ(session.Run("-location test_location", 3000), 0);
  EXPECT_EQ(session.Failure(), "") << session.LogText();
}

// Two windows: the newer closed and its item landed while the older still holds its own.
// Until the older's item is in the record too, no save counts it as settled.
TEST(ItemsFoundSession, AnOlderWindowStillHoldingItsItemKeepsTheRecordUnsettled) {
  GameSession session;
  session.WaitForLog("test_location: run", 600);
  session.WaitUntil("the panel", []() { return GameSession::IsWorking(gGame->GetGamePanel()); }, 120);
  // Set in one step and read in later ones through capture by reference, so both pointers have to
  // live as long as the session's steps.
  cItemsFoundWindow* older = nullptr;
  cItemsFoundWindow* newer = nullptr;
  session.Do([&]() {
    cResourcePtr<cScriptResource> debug;
    debug.SetByName("debug");
    ASSERT_TRUE(debug && debug->GetState());
    // The first pass finds older still null and stores the key's window there; the second stores
    // the oil's window in newer.
    for (const char* item : {"key", "oil"}) {
      debug->GetState()->QueueStringArg(item);
      debug->GetState()->Call("game_items_found");
      (older ? newer : older) = cItemsFoundWindow::Current();
    }
    ASSERT_NE(older, newer);
  });
  session.WaitUntil("the newer window", [&]() { return GameSession::IsWorking(newer); }, 60);
  session.Do([&]() { newer->Close(); });
  session.WaitUntil("the oil in the bar, its window gone", [&]() {
    // The window may already be deleted here, so newer is only compared and not dereferenced.
    return InBar("oil") && gGame->GetGamePanel()->GetItemTrails().empty() && cItemsFoundWindow::Current() != newer;
  }, 300);
  session.Do([&]() {
    ASSERT_EQ(older->GetItemNames(), std::vector<std::string>{"key"});
    // The oil has landed and no trail is flying, so the key in the older window is all that keeps
    // the record unsettled.
    EXPECT_FALSE(gGame->IsRecordSettled()) << "the key is still in its window";
    EXPECT_EQ(cItemsFoundWindow::Current(), older) << "the older window is the one on screen now";
    older->Close();
  });
  session.WaitUntil("the key in the bar", []() { return InBar("key") && gGame->GetGamePanel()->GetItemTrails().empty(); }, 300);
  session.Do([]() { EXPECT_TRUE(gGame->IsRecordSettled()); });
  EXPECT_EQ(session.Run("-location test_location", 3000), 0);
  EXPECT_EQ(session.Failure(), "") << session.LogText();
}

}  // namespace
