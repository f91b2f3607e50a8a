// The demo locations' scripts over the sample data, in a whole headless session: what
// the shore sets up when it is first built, its close-up, and the road to the lighthouse
// and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include "GameSession.h"
#include "script/source/cScriptState.h"
#include "minigames/cMinigame.h"
#include "sources/cGame.h"
#include "sources/cGameLocation.h"
#include "sources/cGameProfile.h"
#include "sources/cLoadingScreen.h"
#include "support/LogCapture.h"

namespace {

// Calls a function of the current location's script as the game would: handle first.
void CallCurrent(const char* function, const std::vector<std::string>& texts) {
  cScriptState* script = GameSession::Current()->GetScript();
  script->QueueNumberArg(static_cast<int>(GameSession::Current()->GetHandle()));
  for (const std::string& text : texts) script->QueueStringArg(text);
  script->Call(function);
}

TEST(DemoLocations, TheShoreSetsUpItsRoundOnceOpensTheChestAndTheLighthouseLeadsBack) {
  GameSession session;
  session.WaitUntil("the shore", []() { return GameSession::IsCurrent("demo_shore"); }, 600);
  cLocationRecord shore;
  std::vector<std::string> chosen;
  session.Do([&]() {
    cGameProfile* record = cGameProfile::Current();
    shore = record->mLocationRecords[cNameId("demo_shore")];
    const auto& items = record->mIspyRecords["demo_shore"].chosenItems;
    chosen.assign(items.begin(), items.end());
    EXPECT_TRUE(GameSession::Current()->IsItemEnabled("chest"));
    EXPECT_TRUE(GameSession::Current()->IsItemEnabled("path"));
  });
  // The chest opens its close-up; a click beside it closes it again.
  session.Frames(5);
  session.ClickObject("demo_shore\\chest");
  session.WaitUntil("the chest's close-up", []() {
    cGameLocation* sub = GameSession::Current()->GetOpenSubLocation();
    return sub && sub->GetName() == cNameId("demo_chest") && sub->GetState() == cPopupWindow::kWorking;
  }, 120);
  session.ClickAt(40.0f, 740.0f);
  session.WaitUntil("the close-up gone", []() { return !GameSession::Current()->GetOpenSubLocation(); }, 120);
  // The path leads up to the lighthouse.
  session.ClickObject("demo_shore\\path");
  session.WaitUntil("the lighthouse", []() { return GameSession::IsCurrent("demo_lighthouse"); }, 600);
  // A wrong use changes nothing; the way back finds the shore as it was left.
  session.Do([]() {
    CallCurrent("use", {"path_back", "key"});
    EXPECT_FALSE(GameSession::Current()->IsItemVisible("lamp_on"));
  });
  session.Frames(5);
  session.ClickObject("demo_lighthouse\\path_back");
  session.WaitUntil("the shore again", []() { return GameSession::IsCurrent("demo_shore"); }, 600);
  // The key on the chest's lock (until the round hands it over, a test step does).
  session.Frames(5);
  session.ClickObject("demo_shore\\chest");
  session.WaitUntil("the chest again", []() {
    cGameLocation* sub = GameSession::Current()->GetOpenSubLocation();
    return sub && sub->GetState() == cPopupWindow::kWorking;
  }, 120);
  std::list<cGameProfile::cStringPair> dialogues;
  std::vector<std::string> pages;
  bool lidOpen = false;
  session.Do([&]() {
    cGameLocation* chest = GameSession::Current()->GetOpenSubLocation();
    cGameProfile::Current()->UpdateInventory("key", 1, true);
    cScriptState* script = chest->GetScript();
    script->QueueNumberArg(static_cast<int>(chest->GetHandle()));
    script->QueueStringArg("lock");
    script->QueueStringArg("key");
    script->Call("use");
    // The key starts the lock's hooters over the close-up; won, they open the lid.
    cMinigame* lock = cMinigame::GetRunning();
    EXPECT_TRUE(lock && lock->GetName() == cNameId("mgame_l02_lock") && lock->GetParent() == chest);
    if (lock) lock->Win();
  });
  session.WaitUntil("the lock gone", []() { return !cMinigame::GetRunning(); }, 200);
  session.Do([&]() {
    cGameLocation* chest = GameSession::Current()->GetOpenSubLocation();
    lidOpen = chest->IsItemVisible("lid_open");
    dialogues = cGameProfile::Current()->mDialogQueue;
    pages = cGameProfile::Current()->mDiaryPages;
  });
  session.Frames(2);
  EXPECT_EQ(session.Run("-location demo_shore", 3000), 0);
  EXPECT_EQ(session.Failure(), "") << session.LogText();
  EXPECT_EQ(CountOf(session.LogText(), "shore: load"), 1);
  EXPECT_EQ(CountOf(session.LogText(), "lighthouse: run"), 1);
  EXPECT_EQ(CountOf(session.LogText(), "shore: run"), 2);
  EXPECT_TRUE(lidOpen);
  EXPECT_NE(std::find(dialogues.begin(), dialogues.end(), cGameProfile::cStringPair("demo_shore", "found_oil")),
            dialogues.end());
  EXPECT_NE(std::find(pages.begin(), pages.end(), "page_chest"), pages.end());
  EXPECT_EQ(shore.clickFunction, "click");
  EXPECT_EQ(shore.inventoryFunction, "use");
  EXPECT_EQ(shore.ispyEndFunction, "round_end");
  EXPECT_EQ(shore.ambientSounds, std::vector<std::string>{"waves"});
  EXPECT_EQ(shore.musicTrack, "track01ispy");
  // All five hidden things, both shells among them.
  std::sort(chosen.begin(), chosen.end());
  EXPECT_EQ(chosen, (std::vector<std::string>{"bottle", "feather", "shell_a", "shell_b", "starfish"}));
}

}  // namespace
