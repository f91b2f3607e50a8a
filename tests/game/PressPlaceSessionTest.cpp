// Clicks made quicker than a frame, in the whole program on the sample data: the pointer
// jumps to a thing, presses and lets go there and goes on, all before the frame's poll, as
// a quick hand on a busy machine or a touch screen does. The click acts where it was made.
#include <gtest/gtest.h>

#include <string>

#include "GameSession.h"
#include "game_scene/source/cPopupWindow.h"
#include "minigames/cMinigame.h"
#include "sources/cDialogManager.h"
#include "sources/cGame.h"
#include "sources/cGameLocation.h"
#include "sources/cGameMenuWindow.h"
#include "sources/cGamePanel.h"
#include "sources/cGameProfile.h"
#include "sources/cIspyManager.h"
#include "sources/cItemsFoundWindow.h"

namespace {

// Beside the chest's close-up, on none of the panel's controls: a press there closes it.
constexpr float kBesideX = 60.0f, kBesideY = 368.0f;

void ToTheShore(GameSession& session) {
  session.NameFirstProfile(u"Tester");
  session.ClickObject("main_menu\\start");
  session.ChooseTheDifficulty();
  session.WaitUntil("the shore", []() { return GameSession::IsCurrent("demo_shore"); }, 900);
  session.WaitUntil("the list", []() {
    return GameSession::IsWorking(GameSession::Panel()) && GameSession::Ispy() && GameSession::Ispy()->IsListActive();
  }, 120);
}

// In one frame: the pointer to the object, the left button down and up there, and the
// pointer on to the point.
void QuickClick(GameSession& session, const std::string& path, float onX, float onY) {
  session.Do([path, onX, onY]() {
    ASSERT_TRUE(GameSession::AimAt(GameSession::Find(path))) << path;
    GameSession::SetLeftButton(true);
    GameSession::SetLeftButton(false);
    GameSession::PlacePointer(onX, onY);
  });
}

cGameLocation* OpenCloseUp() { return GameSession::Current() ? GameSession::Current()->GetOpenSubLocation() : nullptr; }

TEST(PressPlaceSession, TheKeyJumpedToTheLockIsUsedOnItAndTheCloseUpStays) {
  GameSession session;
  ToTheShore(session);
  session.FindInTheRound("demo_shore", {"shell_a", "starfish", "shell_b", "bottle", "feather"});
  session.WaitUntil("the items-found window", []() { return GameSession::IsWorking(cItemsFoundWindow::Current()); }, 300);
  session.ClickObject("demo_shore\\item_found\\ok");
  session.WaitUntil("the key in the bar", []() { return GameSession::SlotOf("key") && !cItemsFoundWindow::Current(); }, 200);
  session.ClickObject("demo_shore\\chest");
  session.WaitUntil("the chest's close-up", []() {
    cGameLocation* sub = OpenCloseUp();
    return sub && sub->GetName() == cNameId("demo_chest") && sub->GetState() == cPopupWindow::kWorking;
  }, 120);
  session.ClickFound("the key's slot", []() { return GameSession::SlotOf("key"); });
  session.WaitUntil("the key held", []() { return GameSession::Panel()->GetHeldItem() == "key"; }, 30);
  QuickClick(session, "demo_shore\\demo_chest\\lock", kBesideX, kBesideY);
  bool lockRuns = false, closeUpOpen = false;
  session.WaitUntil("the lock's minigame", [&]() {
    closeUpOpen = OpenCloseUp() && OpenCloseUp()->GetState() == cPopupWindow::kWorking;
    cMinigame* lock = cMinigame::GetRunning();
    lockRuns = lock && lock->GetName() == cNameId("mgame_l02_lock");
    return lockRuns || !closeUpOpen;
  }, 60);
  session.Frames(2);
  EXPECT_EQ(session.Run("", 9000), 0);
  EXPECT_EQ(session.Failure(), "") << session.LogText();
  EXPECT_TRUE(lockRuns) << "the key was not used on the lock";
  EXPECT_TRUE(closeUpOpen) << "the click closed the close-up";
}

TEST(PressPlaceSession, MenuClickedInItsOwnFrameWhileTheKeeperSpeaksOpensPaused) {
  GameSession session;
  ToTheShore(session);
  session.Do([]() { cGameProfile::Current()->mDialogQueue.push_back({"demo_shore", "found_oil"}); });
  session.WaitUntil("the keeper speaks", []() { return gGame->GetDialogManager()->HasWindows(); }, 300);
  session.Frames(10);
  QuickClick(session, "games_panel\\menu", 512.0f, 300.0f);
  session.WaitUntil("Paused", []() { return GameSession::IsWorking(cGameMenuWindow::Current()); }, 60);
  EXPECT_EQ(session.Run("", 6000), 0);
  EXPECT_EQ(session.Failure(), "") << session.LogText();
}

}  // namespace
