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
  session.WaitUntil("the panel", []() { return GameSession::IsWorking(gGame->GetGamePanel()); }, 120);
  session.Do([]() {
    cResourcePtr<cScriptResource> debug;
    debug.SetByName("debug");
    ASSERT_TRUE(debug && debug->GetState());
    debug->GetState()->Call("items_found");
  });
  session.WaitUntil("the items-found window", []() { return GameSession::IsWorking(cItemsFoundWindow::Current()); }, 60);
  session.ClickObject("test_location\\item_found\\ok");
  session.WaitUntil("the trails under way", []() {
    cGamePanel* panel = gGame->GetGamePanel();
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
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].itemName, "key");
    EXPECT_EQ(records[1].itemName, "oil");
  });

  session.MainMenuFromTheGame();
  session.Do([]() { EXPECT_EQ(cGameMenuWindow::Current(), nullptr); });
  EXPECT_EQ(session.Run("-location test_location", 3000), 0);
  EXPECT_EQ(session.Failure(), "") << session.LogText();
}

}  // namespace
