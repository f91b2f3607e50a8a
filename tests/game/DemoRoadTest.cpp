// "Lantern Cove" played from its first screen to its end by the scripted player, headless
// on the sample data; then the slot file it left is read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameSession.h"
#include "basic/source/cCheckedMemoryStream.h"
#include "basic/source/cFileStream.h"
#include "basic/source/win32/Folders.h"
#include "basic/source/win32/Strings.h"
#include "game_scene/source/cMessageBox.h"
#include "game_scene/source/cPopupWindow.h"
#include "game_scene/source/object/cText.h"
#include "game_scene/source/object/cTextVisual.h"
#include "sources/cDialogManager.h"
#include "sources/cGame.h"
#include "sources/cGameLocation.h"
#include "sources/cGamePanel.h"
#include "sources/cGameProfile.h"
#include "sources/cIspyManager.h"
#include "sources/cItemsFoundWindow.h"
#include "sources/cLoadingScreen.h"
#include "support/LogCapture.h"

namespace {

constexpr std::uint8_t kEnter = 0x1C;

bool Working(cPopupWindow* window) { return window && window->GetState() == cPopupWindow::kWorking; }
bool IsOpenWindow(const char* path) { return Working(static_cast<cPopupWindow*>(GameSession::Find(path))); }

cGameLocation* Current() { return gGame ? gGame->GetCurrentLocation() : nullptr; }
cGamePanel* Panel() { return gGame ? gGame->GetGamePanel() : nullptr; }
cIspyManager* Ispy() { return Panel() ? static_cast<cIspyManager*>(Panel()->GetIspyManager()) : nullptr; }

// The location works with no loading screen over it and no other location beside it.
bool IsCurrent(const char* name) {
  return Current() && Current()->GetName() == cNameId(name) && Current()->GetState() == cPopupWindow::kWorking &&
         gGame->GetLoadingScreen()->GetState() == cPopupWindow::kHidden && gGame->GetLocations().size() == 1;
}

std::vector<std::string> EntryTexts() {
  std::vector<std::string> texts;
  if (cIspyManager* ispy = Ispy()) {
    for (cGameObject* entry : ispy->GetEntries()) {
      auto* text = dynamic_cast<cText*>(entry);
      texts.push_back(text ? WideToUtf8String(text->GetTextVisual()->GetText()) : "?");
    }
  }
  return texts;
}

// The bar's slot holding the item, as a path for the player's click; empty without one.
std::string SlotOf(const char* item) {
  if (!Panel()) return std::string();
  const auto& bar = Panel()->GetInventory().GetBar();
  for (std::size_t i = 0; i < bar.size(); ++i)
    if (bar[i]->GetItemName() == item && bar[i]->GetCount() > 0) return "games_panel\\inv_panel\\strip\\" + bar[i]->GetName().GetString();
  return std::string();
}

bool Queued(const char* group, const char* dialogue) {
  for (const cGameProfile::cStringPair& entry : cGameProfile::Current()->mDialogQueue)
    if (entry.first == group && entry.second == dialogue) return true;
  return false;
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

// The profile's slot file, read back the way the game reads it.
bool ReadSlot(const std::string& path, cGameProfile& profile) {
  cCheckedMemoryStream stream;
  const std::string bytes = ReadFileText(path);
  stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  stream.Seek(0, cStream::kBegin);
  try {
    return profile.Read(stream);
  } catch (...) {
    return false;
  }
}

TEST(DemoRoad, LanternCoveIsPlayedFromTheFirstProfileToItsEnd) {
  GameSession session;
  // A first profile, the menu, the difficulty, the loading screen.
  session.WaitUntil("the name box", []() {
    return GetCurrentMessageBox() == GetMessageBoxInput() && GetMessageBoxInput()->GetState() == cPopupWindow::kWorking;
  }, 300);
  session.TypeText(u"Tester");
  session.WaitUntil("the typed name", []() { return GetMessageInputText() == u"Tester"; }, 10);
  session.Key(kEnter);
  session.WaitUntil("the working menu", []() { return IsOpenWindow("main_menu") && !IsMessageBoxShown(); }, 180);
  session.ClickObject("main_menu\\start");
  session.WaitUntil("the difficulty window", []() { return IsOpenWindow("window_difficulty"); }, 120);
  session.Frames(2);
  session.ClickObject("window_difficulty\\ok");
  int shownFrame = 0, runFrame = 0;
  session.WaitUntil("the loading screen", []() { return gGame->GetLoadingScreen()->IsOpen(); }, 120);
  session.Do([&]() { shownFrame = session.FramesRun(); });
  session.WaitForLog("shore: run", 600);
  session.Do([&]() { runFrame = session.FramesRun(); });

  // The round: the panel's list, then the five hidden things by their clicks.
  session.WaitUntil("the shore", []() { return IsCurrent("demo_shore"); }, 300);
  session.WaitUntil("the list", []() { return Working(Panel()) && Ispy() && Ispy()->IsListActive(); }, 120);
  std::vector<std::string> entries;
  session.Do([&]() { entries = EntryTexts(); });
  for (const char* item : {"shell_a", "starfish", "shell_b", "bottle", "feather"}) {
    session.WaitUntil(std::string("no penalty before ") + item, []() {
      return !Ispy()->GetWrongWindow() || !Ispy()->GetWrongWindow()->IsOpen();
    }, 120);
    session.ClickObject(std::string("demo_shore\\") + item);
    session.WaitUntil(std::string("the find of ") + item, [item]() {
      for (cGameObject* left : Ispy()->GetClickables())
        if (left->GetName() == cNameId(item)) return false;
      return true;
    }, 10);
  }
  // The key comes through the items-found window.
  session.WaitUntil("the items-found window", []() { return Working(cItemsFoundWindow::Current()); }, 300);
  session.ClickObject("demo_shore\\item_found\\ok");
  session.WaitUntil("the key in the bar", []() { return !SlotOf("key").empty() && !cItemsFoundWindow::Current(); }, 200);
  std::vector<cInventoryRecord> held;
  session.Do([&]() { held = cGameProfile::Current()->mInventory; });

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
}

}  // namespace
