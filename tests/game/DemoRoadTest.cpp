// "Lantern Cove" played by the scripted player, headless on the sample data: from the
// first profile through the round, the key's wrong use, the chest's close-up with its
// lock's hooters and the lighthouse to the story's end and back to the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameSession.h"
#include "MinigameSolutions.h"
#include "ScreenCheck.h"
#include "basic/source/win32/Folders.h"
#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cWin32Data.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/cMessageBox.h"
#include "game_scene/source/cPopupWindow.h"
#include "game_scene/source/cProfileManager.h"
#include "game_scene/source/object/cText.h"
#include "game_scene/source/object/cTextVisual.h"
#include "minigames/cMinigame.h"
#include "platform/window/window.h"
#include "sources/cDialogManager.h"
#include "sources/cGame.h"
#include "sources/cGameMenuWindow.h"
#include "sources/cGameLocation.h"
#include "sources/cGamePanel.h"
#include "sources/cGameProfile.h"
#include "sources/cIspyManager.h"
#include "sources/cItemsFoundWindow.h"
#include "sources/cLoadingScreen.h"
#include "support/LogCapture.h"

namespace {

constexpr std::uint8_t kEnter = 0x1C;

// The location works with no loading screen over it and no other location beside it.

std::vector<std::string> EntryTexts() {
  std::vector<std::string> texts;
  if (cIspyManager* ispy = GameSession::Ispy()) {
    for (cGameObject* entry : ispy->GetEntries()) {
      auto* text = dynamic_cast<cText*>(entry);
      texts.push_back(text ? WideToUtf8String(text->GetTextVisual()->GetText()) : "?");
    }
  }
  return texts;
}

bool NoDialogue() { return !gGame->GetDialogManager()->HasWindows() && cGameProfile::Current()->mDialogQueue.empty(); }

// Plays the open dialogue's lines away, one click each, until it ends.
void ClickThroughDialogue(GameSession& session, int lines) {
  for (int i = 0; i < lines; ++i) {
    session.WaitUntil("a dialogue line", []() { return gGame->GetDialogManager()->HasWindows(); }, 120);
    session.Frames(10);
    session.ClickAt(512.0f, 300.0f);
  }
  session.WaitUntil("the dialogue's end", NoDialogue, 200);
}

// A first profile, the menu, the difficulty, the loading screen: the frames at which the
// loading screen showed and the shore ran.
void BeginTheStory(GameSession& session, int& shownFrame, int& runFrame) {
  session.NameFirstProfile(u"Tester");
  session.ClickObject("main_menu\\start");
  session.ChooseTheDifficulty();
  session.WaitUntil("the loading screen", []() { return gGame->GetLoadingScreen()->IsOpen(); }, 120);
  session.Do([&]() { shownFrame = session.FramesRun(); });
  session.WaitForLog("shore: run", 600);
  session.Do([&]() { runFrame = session.FramesRun(); });
}

// The round: the panel's list (its texts into entries), then the five hidden things by
// their clicks, and the key they give in the bar.
void PlayTheRound(GameSession& session, std::vector<std::string>& entries) {
  session.WaitUntil("the shore", []() { return GameSession::IsCurrent("demo_shore"); }, 300);
  session.WaitUntil("the list", []() { return GameSession::IsWorking(GameSession::Panel()) && GameSession::Ispy() && GameSession::Ispy()->IsListActive(); }, 120);
  session.Do([&]() { entries = EntryTexts(); });
  session.FindInTheRound("demo_shore", {"shell_a", "starfish", "shell_b", "bottle", "feather"});
  // The key comes through the items-found window.
  session.WaitUntil("the items-found window", []() { return GameSession::IsWorking(cItemsFoundWindow::Current()); }, 300);
  session.ClickObject("demo_shore\\item_found\\ok");
  session.WaitUntil("the key in the bar", []() { return GameSession::SlotOf("key") && !cItemsFoundWindow::Current(); }, 200);
}

void UseTheKeyInTheCloseUp(GameSession& session);

bool LockAtWork() {
  cMinigame* lock = cMinigame::GetRunning();
  return lock && lock->GetName() == cNameId("mgame_l02_lock") && lock->GetState() == cPopupWindow::kWorking &&
         lock->GetParent() == GameSession::Current()->GetOpenSubLocation() && lock->GetSortKey() > lock->GetParent()->GetSortKey();
}

void OpenTheChest(GameSession& session) {
  session.ClickObject("demo_shore\\chest");
  session.WaitUntil("the chest's close-up", []() {
    cGameLocation* sub = GameSession::Current()->GetOpenSubLocation();
    return sub && sub->GetName() == cNameId("demo_chest") && sub->GetState() == cPopupWindow::kWorking;
  }, 120);
}

// From the shore, the key in the bar: the chest's close-up, the key on its lock, the lock's
// hooters at work over the close-up.
void UseTheKeyOnTheLock(GameSession& session) {
  OpenTheChest(session);
  UseTheKeyInTheCloseUp(session);
}

void UseTheKeyInTheCloseUp(GameSession& session) {
  session.ClickFound("the key's slot", []() { return GameSession::SlotOf("key"); });
  session.WaitUntil("the key held", []() { return GameSession::Panel()->GetHeldItem() == "key"; }, 30);
  session.ClickObject("demo_shore\\demo_chest\\lock");
  session.WaitUntil("the lock's minigame at work", LockAtWork, 120);
}

// The lock answered as its own solution does; the oil it gives in the bar, the dialogue
// after it played away.
void TakeTheOil(GameSession& session);

void OpenTheLock(GameSession& session) {
  FindMinigameSolution("mgame_l02_lock")->steps(session, "mgame_l02_lock");
  TakeTheOil(session);
}

void TakeTheOil(GameSession& session) {
  session.WaitUntil("the lock gone", []() { return !cMinigame::GetRunning(); }, 200);
  session.WaitUntil("the oil found", []() { return GameSession::IsWorking(cItemsFoundWindow::Current()); }, 120);
  session.ClickObject("demo_shore\\item_found\\ok");
  session.WaitUntil("the oil in the bar", []() { return GameSession::SlotOf("oil") && !cItemsFoundWindow::Current(); }, 200);
  ClickThroughDialogue(session, 2);
}

// The bar slides out under the pointer resting on its handle; a click on the item's slot
// takes it in hand.
void TakeFromTheBar(GameSession& session, const std::string& item) {
  session.HoverObject("games_panel\\goup");
  session.Frames(40);
  session.ClickFound("the " + item + "'s slot", [item]() { return GameSession::SlotOf(item.c_str()); });
  session.WaitUntil("the " + item + " held", [item]() { return GameSession::Panel()->GetHeldItem() == item; }, 30);
}

TEST(DemoRoad, LanternCoveIsPlayedFromTheFirstProfileToItsEnd) {
  GameSession session;
  int shownFrame = 0, runFrame = 0;
  BeginTheStory(session, shownFrame, runFrame);
  std::vector<std::string> entries;
  PlayTheRound(session, entries);
  std::vector<cInventoryRecord> held;
  session.Do([&]() { held = cGameProfile::Current()->mInventory; });

  // The key does not fit the boathouse door: the keeper says so, and the key goes back.
  TakeFromTheBar(session, "key");
  session.ClickObject("demo_shore\\door");
  session.WaitUntil("the keeper's comment", []() { return gGame->GetDialogManager()->HasWindows(); }, 120);
  ClickThroughDialogue(session, 1);
  session.WaitUntil("the key back in the bar", []() { return GameSession::Panel()->GetHeldItem().empty() && GameSession::SlotOf("key"); }, 60);

  // The chest's close-up, the key in hand again, the lock's hooters.
  UseTheKeyOnTheLock(session);
  OpenTheLock(session);
  bool lidOpen = false;
  session.Do([&]() { lidOpen = GameSession::Current()->GetOpenSubLocation()->FindObject("lid_open")->IsVisible(); });

  // A click beside the close-up closes it; the path leads up to the lighthouse.
  session.ClickAt(60.0f, 368.0f);
  session.WaitUntil("the shore again", []() { return !GameSession::Current()->GetOpenSubLocation() && GameSession::IsCurrent("demo_shore"); }, 120);
  session.ClickObject("demo_shore\\path");
  session.WaitUntil("the lighthouse", []() { return GameSession::IsCurrent("demo_lighthouse"); }, 600);
  std::string stored;
  session.Do([&]() { stored = cGameProfile::Current()->mLocationToRun; });

  // The oil lights the lamp; the comic page ends the story and the menu comes back.
  TakeFromTheBar(session, "oil");
  session.ClickObject("demo_lighthouse\\lamp");
  session.WaitUntil("the comic page", []() { return GameSession::ComicPage() != nullptr; }, 300);
  session.ClickAt(512.0f, 384.0f);
  session.WaitUntil("the main menu", []() { return GameSession::IsOpenWindow("main_menu") && !gGame->IsInGame(); }, 600);
  // What the slot file keeps of the story at its end.
  std::string complete;
  std::vector<std::string> pages;
  bool bagEmpty = false, roundGone = false, noDialogue = false;
  session.Do([&]() {
    cGameProfile* record = cGameProfile::Current();
    complete = record->GetVariable("global", "game_complete");
    pages = record->mDiaryPages;
    bagEmpty = record->mInventory.empty();
    roundGone = record->mIspyRecords.count("demo_shore") == 0;
    noDialogue = record->mDialogQueue.empty();
  });
  session.Frames(2);
  EXPECT_EQ(session.Run("", 6000), 0);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  EXPECT_GE((runFrame - shownFrame) * GameSession::kFrameSeconds, cLoadingScreen::kMinimumSeconds - 0.01f);
  ASSERT_GE(entries.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(entries.begin(), entries.begin() + 4),
            (std::vector<std::string>{"Bottle", "Feather", "Shell x 2", "Starfish"}));
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].itemName, "key");
  EXPECT_EQ(CountOf(session.LogText(), "shore: load"), 1);
  EXPECT_EQ(CountOf(session.LogText(), "shore: key on door"), 1);
  EXPECT_TRUE(lidOpen);
  EXPECT_EQ(stored, "demo_lighthouse");
  EXPECT_EQ(complete, "true");
  EXPECT_EQ(pages, (std::vector<std::string>{"page_chest", "page_lamp"}));
  EXPECT_TRUE(bagEmpty);
  EXPECT_TRUE(roundGone);
  EXPECT_TRUE(noDialogue);
}

bool IsWithin(const cGameObject* object, const cGameObject* ancestor) {
  for (const cGameObject* o = object; o; o = o->GetParent())
    if (o == ancestor) return true;
  return false;
}

// A full charge and a click on "Hint": what it showed, as the object the marker stands on
// (one of the candidates, paths from the scene root; drawn under the place it points into,
// the player would not see it), "a hidden thing", "the lock skipped"
// or "no hints" (whose line is played away so that the story goes on).
void AskForAHint(GameSession& session, const std::string& state, const std::vector<std::string>& candidates,
                 std::vector<std::string>& shown) {
  session.WaitUntil("the earlier hint gone before " + state, []() { return GameSession::Panel()->GetHintMarkers().empty(); }, 300);
  session.Do([]() { cGameProfile::Current()->mHintCharge = 1.0f; });
  session.ClickObject("games_panel\\hint_root\\hint");
  auto answer = std::make_shared<std::string>();
  session.WaitUntil("the hint in " + state, [candidates, answer]() {
    const std::list<cGameProfile::cStringPair>& queue = cGameProfile::Current()->mDialogQueue;
    if (std::find(queue.begin(), queue.end(), cGameProfile::cStringPair("global", "no_hints")) != queue.end())
      *answer = "no hints";
    else if (cMinigame* running = cMinigame::GetRunning())
      *answer = running->IsWon() ? "the lock skipped" : "";
    else if (!GameSession::Panel()->GetHintMarkers().empty()) {
      cGameObject* marker = GameSession::Panel()->GetHintMarkers().back();
      // Where a frame drawn now puts its ring (once it stands in the scene): after
      // everything of the place it points into.
      cGameLocation* place = GameSession::Current()->GetOpenSubLocation() ? GameSession::Current()->GetOpenSubLocation()
                                                                          : GameSession::Current();
      gGame->Render();
      const std::vector<cRenderItem>& list = cGameScene::Instance()->GetRenderList();
      int ring = -1, lastOfPlace = -1;
      for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        if (IsWithin(list[i].object, marker)) ring = i;
        if (IsWithin(list[i].object, place)) lastOfPlace = i;
      }
      if (ring < 0) return false;
      const cMatrix& at = marker->GetWorldMatrix();
      *answer = "a marker elsewhere";
      for (const std::string& path : candidates) {
        const cMatrix& world = GameSession::Find(path)->GetWorldMatrix();
        if (std::fabs(world.m[3][0] - at.m[3][0]) < 0.5f && std::fabs(world.m[3][1] - at.m[3][1]) < 0.5f)
          *answer = path;
      }
      if (ring < lastOfPlace) *answer += " (under the place)";
    } else if (GameSession::Ispy() && GameSession::Ispy()->GetHintEffect()->GetAnimationController().IsPlaying(cNameId("hint")))
      *answer = "a hidden thing";
    return !answer->empty();
  }, 60);
  session.Do([&shown, state, answer]() { shown.push_back(state + ": " + *answer); });
  // A line, when one came, clicked away: the button down one frame in twenty.
  session.PointTo(512.0f, 300.0f);
  auto frame = std::make_shared<int>(0);
  session.WaitUntil("no line after the hint in " + state, [frame]() {
    const bool done = NoDialogue();
    GameSession::SetLeftButton(!done && ++*frame % 20 == 10);
    return done;
  }, 400);
}

// Every step of the story where the player can act has its hint: the round's hidden
// things (the way back to them from the lighthouse and the close-up), the way to the chest
// and its lock with the key, the lock's skip, and with the oil the way out of the close-up
// and up to the lamp; from the lighthouse too.
TEST(DemoRoad, TheHintShowsTheNextStepAtEveryStepOfTheStory) {
  GameSession session;
  int shownFrame = 0, runFrame = 0;
  BeginTheStory(session, shownFrame, runFrame);
  std::vector<std::string> shown;
  const std::vector<std::string> shore = {"demo_shore\\chest", "demo_shore\\path", "demo_shore\\door"};
  const std::vector<std::string> chest = {"demo_shore\\demo_chest\\lock", "demo_shore\\demo_chest\\back"};
  const std::vector<std::string> lighthouse = {"demo_lighthouse\\lamp", "demo_lighthouse\\path_back"};
  // Up the path, a hint there, and back down to the shore.
  auto visitTheLighthouse = [&](const std::string& what) {
    session.ClickObject("demo_shore\\path");
    session.WaitUntil("the lighthouse", []() { return GameSession::IsCurrent("demo_lighthouse"); }, 600);
    AskForAHint(session, "the lighthouse, " + what, lighthouse, shown);
    session.ClickObject("demo_lighthouse\\path_back");
    session.WaitUntil("the shore again", []() { return GameSession::IsCurrent("demo_shore"); }, 600);
  };
  session.WaitUntil("the shore", []() { return GameSession::IsCurrent("demo_shore"); }, 300);
  session.WaitUntil("the list", []() { return GameSession::IsWorking(GameSession::Panel()) && GameSession::Ispy() && GameSession::Ispy()->IsListActive(); }, 300);
  AskForAHint(session, "the shore, things to find", shore, shown);
  visitTheLighthouse("things to find");
  OpenTheChest(session);
  AskForAHint(session, "the close-up, things to find", chest, shown);
  session.ClickObject("demo_shore\\demo_chest\\back");
  session.WaitUntil("the close-up gone", []() { return !GameSession::Current()->GetOpenSubLocation(); }, 120);
  std::vector<std::string> entries;
  PlayTheRound(session, entries);
  AskForAHint(session, "the shore, the key", shore, shown);
  visitTheLighthouse("the key");
  OpenTheChest(session);
  AskForAHint(session, "the close-up, the key", chest, shown);
  UseTheKeyInTheCloseUp(session);
  AskForAHint(session, "the lock", chest, shown);
  TakeTheOil(session);
  AskForAHint(session, "the close-up, the oil", chest, shown);
  session.ClickObject("demo_shore\\demo_chest\\back");
  session.WaitUntil("the shore with the oil", []() { return !GameSession::Current()->GetOpenSubLocation() && GameSession::IsCurrent("demo_shore"); }, 120);
  AskForAHint(session, "the shore, the oil", shore, shown);
  session.ClickObject("demo_shore\\path");
  session.WaitUntil("the lighthouse with the oil", []() { return GameSession::IsCurrent("demo_lighthouse"); }, 600);
  AskForAHint(session, "the lighthouse, the oil", lighthouse, shown);
  session.Frames(2);
  EXPECT_EQ(session.Run("", 9000), 0);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  EXPECT_EQ(shown, (std::vector<std::string>{"the shore, things to find: a hidden thing",
                                             "the lighthouse, things to find: demo_lighthouse\\path_back",
                                             "the close-up, things to find: demo_shore\\demo_chest\\back",
                                             "the shore, the key: demo_shore\\chest",
                                             "the lighthouse, the key: demo_lighthouse\\path_back",
                                             "the close-up, the key: demo_shore\\demo_chest\\lock",
                                             "the lock: the lock skipped",
                                             "the close-up, the oil: demo_shore\\demo_chest\\back",
                                             "the shore, the oil: demo_shore\\path",
                                             "the lighthouse, the oil: demo_lighthouse\\lamp"}));
}

// The ways out of the lock's puzzle before it is solved: the panel's exit (back to the
// close-up, the key used on the lock again), the in-game menu to the main menu and the
// window closed; after those two "start" continues the game with the lock open again.
enum class Leave { kExit, kMenu, kQuit };

struct LeaveCase {
  const char* name;
  Leave leave;
};

void PrintTo(const LeaveCase& c, std::ostream* out) { *out << c.name; }

bool KeyInTheBag() {
  for (const cInventoryRecord& item : cGameProfile::Current()->mInventory)
    if (item.itemName == "key" && item.count > 0) return true;
  return false;
}

// "start" continues the game on the shore with the chest's close-up and its lock open
// again, the key still in the bag.
void ContinueToTheLock(GameSession& session, bool& keyKept) {
  session.WaitUntil("the main menu", []() { return GameSession::IsOpenWindow("main_menu") && !gGame->IsInGame(); }, 600);
  session.Do([&]() { keyKept = KeyInTheBag(); });
  session.ClickObject("main_menu\\start");
  session.WaitUntil("the lock's minigame at work again", LockAtWork, 900);
}

// What the steps up to the lock write; it outlives them.
struct StoryToTheLock {
  int shownFrame = 0, runFrame = 0;
  std::vector<std::string> entries;
};

// A new story played to the lock's minigame at work.
void PlayToTheLock(GameSession& session, StoryToTheLock& story) {
  BeginTheStory(session, story.shownFrame, story.runFrame);
  PlayTheRound(session, story.entries);
  UseTheKeyOnTheLock(session);
}

// The window closed as a player closes it: the program ends in that frame and saves; the
// steps after it run in the next start.
void CloseTheWindow(GameSession& session) {
  session.Do([]() { platform::PostMessage(cWin32Data::Instance()->GetWindow(), platform::WindowMessage::Close, 0, 0); });
}

class DemoRoadLeavingTheLock : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(DemoRoadLeavingTheLock, KeepsTheKeyAndTheStoryGoesOnToTheOil) {
  GameSession session;
  StoryToTheLock story;
  PlayToTheLock(session, story);
  bool keptWhilePlaying = false, keptAfterLeaving = false;
  session.Do([&]() { keptWhilePlaying = KeyInTheBag(); });
  const Leave leave = GetParam().leave;
  if (leave == Leave::kExit) {
    session.ClickObject("games_panel\\exit");
    session.WaitUntil("the lock gone", []() { return !cMinigame::GetRunning(); }, 200);
    session.WaitUntil("the key in the bar", []() { return GameSession::SlotOf("key") != nullptr; }, 60);
    session.Do([&]() { keptAfterLeaving = KeyInTheBag(); });
    UseTheKeyInTheCloseUp(session);
  } else if (leave == Leave::kMenu) {
    session.ClickObject("games_panel\\menu");
    session.WaitUntil("the in-game menu", []() { return GameSession::IsWorking(cGameMenuWindow::Current()); }, 60);
    session.ClickObject("window_game_menu\\exit");
    ContinueToTheLock(session, keptAfterLeaving);
  } else {
    CloseTheWindow(session);
    EXPECT_EQ(session.Run("", 9000), 0);
    ASSERT_EQ(session.Failure(), "") << session.LogText();
    ContinueToTheLock(session, keptAfterLeaving);
  }
  OpenTheLock(session);
  bool keyGone = false, lidOpen = false;
  session.Do([&]() {
    keyGone = !KeyInTheBag() && !GameSession::SlotOf("key");
    lidOpen = GameSession::Current()->GetOpenSubLocation()->FindObject("lid_open")->IsVisible();
  });
  session.Frames(2);
  EXPECT_EQ(session.Run("", 9000), 0);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  EXPECT_TRUE(keptWhilePlaying);
  EXPECT_TRUE(keptAfterLeaving);
  EXPECT_TRUE(keyGone) << "the key stays in the opened lock";
  EXPECT_TRUE(lidOpen);
}

INSTANTIATE_TEST_SUITE_P(Ways, DemoRoadLeavingTheLock,
                         ::testing::Values(LeaveCase{"Exit", Leave::kExit}, LeaveCase{"Menu", Leave::kMenu},
                                           LeaveCase{"Quit", Leave::kQuit}),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

// The key taken from the bar and the lock clicked in one jump of the pointer, as a quick
// hand does: the bar never sees the pointer leave the key's slot. Inside the lock no item
// is held and no name follows the pointer, wherever it goes on the board; the panel's exit
// leaves the key in the bar as the chest's script left it.
TEST(DemoRoad, InsideTheLockNoItemIsHeldAndNoNameFollowsThePointer) {
  GameSession session;
  StoryToTheLock story;
  BeginTheStory(session, story.shownFrame, story.runFrame);
  PlayTheRound(session, story.entries);
  OpenTheChest(session);
  session.ClickFound("the key's slot", []() { return GameSession::SlotOf("key"); });
  session.WaitUntil("the key held", []() { return GameSession::Panel()->GetHeldItem() == "key"; }, 30);
  session.Do([]() {
    GameSession::AimAt(GameSession::Find("demo_shore\\demo_chest\\lock"));
    GameSession::SetLeftButton(true);
  });
  session.Do([]() { GameSession::SetLeftButton(false); });
  session.WaitUntil("the lock's minigame at work", LockAtWork, 120);
  std::vector<std::string> seen;
  for (const auto& point : {std::make_pair(512.0f, 420.0f), std::make_pair(300.0f, 600.0f), std::make_pair(760.0f, 250.0f)}) {
    session.PointTo(point.first, point.second);
    session.Frames(3);
    session.Do([&]() {
      cGamePanel* panel = GameSession::Panel();
      if (!panel->GetHeldItem().empty()) seen.push_back("held '" + panel->GetHeldItem() + "'");
      if (panel->HasCursorLabel()) seen.push_back("a name at the pointer");
      if (panel->GetInventory().GetHoveredSlot()) seen.push_back("a hovered slot");
    });
  }
  session.ClickObject("games_panel\\exit");
  session.WaitUntil("the lock gone", []() { return !cMinigame::GetRunning(); }, 200);
  bool keyInTheBar = false;
  session.Do([&]() { keyInTheBar = KeyInTheBag() && GameSession::SlotOf("key"); });
  session.Frames(2);
  EXPECT_EQ(session.Run("", 9000), 0);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  EXPECT_EQ(seen, std::vector<std::string>());
  EXPECT_TRUE(keyInTheBar);
}

// The window closed while the solved lock counts down to its end: the win still counts,
// and the next start continues with the oil in the bar and the key gone.
TEST(DemoRoad, AQuitDuringTheLocksWinKeepsTheOil) {
  GameSession session;
  StoryToTheLock story;
  PlayToTheLock(session, story);
  FindMinigameSolution("mgame_l02_lock")->steps(session, "mgame_l02_lock");
  session.WaitUntil("the lock won", []() { return cMinigame::GetRunning() && cMinigame::GetRunning()->IsWon(); }, 200);
  CloseTheWindow(session);
  EXPECT_EQ(session.Run("", 9000), 0);
  ASSERT_EQ(session.Failure(), "") << session.LogText();

  session.WaitUntil("the main menu", []() { return GameSession::IsOpenWindow("main_menu") && !gGame->IsInGame(); }, 600);
  session.ClickObject("main_menu\\start");
  session.WaitUntil("the shore with the oil in the bar", []() {
    return GameSession::Current() && GameSession::Current()->GetName() == cNameId("demo_shore") && GameSession::SlotOf("oil");
  }, 900);
  bool keyGone = false, lockGone = false, lidOpen = false;
  session.Do([&]() {
    keyGone = !KeyInTheBag() && !GameSession::SlotOf("key");
    lockGone = !cMinigame::GetRunning();
    cGameLocation* chest = GameSession::Current()->GetOpenSubLocation();
    lidOpen = chest && chest->FindObject("lid_open")->IsVisible();
  });
  session.Frames(2);
  EXPECT_EQ(session.Run("", 9000), 0);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  EXPECT_TRUE(keyGone);
  EXPECT_TRUE(lockGone);
  EXPECT_TRUE(lidOpen);
}

// The lock skipped: "Solved!" fades out alone, then the oil shows alone, then the keeper
// speaks, his portrait never drawn past the screen's edge. Looked at in every frame.
TEST(DemoRoad, AfterTheLocksSkipEachScreenComesAlone) {
  GameSession session;
  StoryToTheLock story;
  PlayToTheLock(session, story);
  session.Do([]() {
    cGameProfile::Current()->mHintCharge = 1.0f;
    GameSession::Panel()->FireEvent(cNameId("on_skip_mg"));
  });
  std::vector<std::string> faults;
  auto look = [&faults]() {
    cItemsFoundWindow* found = cItemsFoundWindow::Current();
    const bool foundShown = found && found->IsVisible();
    cMinigame* lock = cMinigame::GetRunning();
    if (foundShown && lock && lock->IsVisible()) faults.push_back("the found oil over the lock's fade");
    if (gGame->GetDialogManager()->HasWindows() && found) faults.push_back("the keeper with the found oil");
    gGame->Render();
    for (const std::string& fault : EdgeCutFaults())
      if (fault.find("dialog_window") != std::string::npos) faults.push_back(fault);
  };
  session.WaitUntil("the oil found", [&]() {
    look();
    return GameSession::IsWorking(cItemsFoundWindow::Current());
  }, 300);
  session.ClickObject("demo_shore\\item_found\\ok");
  session.WaitUntil("the keeper in place", [&]() {
    look();
    auto* keeper = dynamic_cast<cPopupWindow*>(GameSession::Find("dialog_window_keeper"));
    return GameSession::IsWorking(keeper) && !keeper->GetAnimationController().IsPlaying(cNameId("move_in"));
  }, 300);
  EXPECT_EQ(session.Run("", 9000), 0);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  std::sort(faults.begin(), faults.end());
  faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
  std::string all;
  for (const std::string& fault : faults) all += fault + "\n";
  EXPECT_EQ(all, "");
}

// The pixels of the object's picture, as drawn now, in the red of the lamp oil's can.
int OilRedPixels(cGameObject* object) {
  gGame->Render();
  const cBox& box = object->GetWorldBounds();
  std::vector<std::pair<float, float>> points;
  for (float x = box.min.x; x < box.max.x; x += 2.0f)
    for (float y = box.min.y; y < box.max.y; y += 2.0f) points.emplace_back(x, y);
  int red = 0;
  for (std::uint32_t rgb : ScreenPixels(points)) {
    const std::uint32_t r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
    red += r > 150 && g < 90 && b < 90;
  }
  return red;
}

// What the shore, or the chest's close-up over it, shows of the chest.
struct ChestLook {
  bool closedOnShore = true, openOnShore = false;
  bool lidOpen = false, padlock = true;
  int redInside = -1;
};

void LookAtTheShore(GameSession& session, ChestLook& look) {
  session.Do([&look]() {
    look.closedOnShore = GameSession::Current()->IsItemVisible("chest");
    look.openOnShore = GameSession::Current()->IsItemVisible("chest_open");
  });
}

void LookIntoTheChest(GameSession& session, ChestLook& look) {
  session.Do([&look]() {
    cGameLocation* chest = GameSession::Current()->GetOpenSubLocation();
    look.lidOpen = chest->IsItemVisible("lid_open");
    look.padlock = chest->IsItemVisible("lock");
    look.redInside = OilRedPixels(chest->FindObject("lid_open"));
  });
}

// Once the lock gives, the chest stands open on the shore and holds nothing more, the oil
// being in the bag; so it stays when the window is closed and the game continued.
TEST(DemoRoad, TheOpenedChestStaysOpenAndEmptyOnTheShoreAfterAContinue) {
  GameSession session;
  StoryToTheLock story;
  PlayToTheLock(session, story);
  OpenTheLock(session);
  ChestLook opened, shore, continued;
  LookIntoTheChest(session, opened);
  session.ClickAt(60.0f, 368.0f);
  session.WaitUntil("the shore again", []() { return !GameSession::Current()->GetOpenSubLocation() && GameSession::IsCurrent("demo_shore"); }, 120);
  LookAtTheShore(session, shore);
  CloseTheWindow(session);
  EXPECT_EQ(session.Run("", 9000), 0);
  ASSERT_EQ(session.Failure(), "") << session.LogText();

  session.WaitUntil("the main menu", []() { return GameSession::IsOpenWindow("main_menu") && !gGame->IsInGame(); }, 600);
  session.ClickObject("main_menu\\start");
  session.WaitUntil("the shore", []() { return GameSession::IsCurrent("demo_shore") && GameSession::IsWorking(GameSession::Panel()); }, 900);
  LookAtTheShore(session, continued);
  // The chest shown leads into its close-up, open or not.
  session.ClickFound("the shore's chest", []() {
    cGameLocation* shore = GameSession::Current();
    return shore->FindObject(shore->IsItemVisible("chest_open") ? "chest_open" : "chest");
  });
  session.WaitUntil("the chest's close-up", []() {
    cGameLocation* sub = GameSession::Current()->GetOpenSubLocation();
    return sub && sub->GetName() == cNameId("demo_chest") && sub->GetState() == cPopupWindow::kWorking;
  }, 120);
  LookIntoTheChest(session, continued);
  session.Frames(2);
  EXPECT_EQ(session.Run("", 9000), 0);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  for (const ChestLook* look : {&opened, &continued}) {
    SCOPED_TRACE(look == &opened ? "just opened" : "continued");
    EXPECT_TRUE(look->lidOpen);
    EXPECT_FALSE(look->padlock);
    EXPECT_EQ(look->redInside, 0) << "the oil is in the bag, not in the chest";
  }
  for (const ChestLook* look : {&shore, &continued}) {
    SCOPED_TRACE(look == &shore ? "just opened" : "continued");
    EXPECT_FALSE(look->closedOnShore) << "the shore's chest with its padlock";
    EXPECT_TRUE(look->openOnShore);
  }
}

// The start plays on a record of its own, but the player it made has a new game saved
// to continue.
TEST(DemoRoad, TheShoreWithoutAProfileMakesThePlayerProfileAndItsSlotFile) {
  GameSession session;
  session.WaitUntil("the shore", []() { return GameSession::IsCurrent("demo_shore"); }, 600);
  std::u16string name;
  session.Do([&]() { name = cProfileManager::Instance()->GetCurrent()->GetName(); });
  EXPECT_EQ(session.Run("-location demo_shore", 3000), 0);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  EXPECT_EQ(name, u"Player");
  EXPECT_TRUE(FileExists(session.DataRoot() + "Nimbrel/Kelvarin_OskamereWQ/slot0.slot"));
}

}  // namespace
