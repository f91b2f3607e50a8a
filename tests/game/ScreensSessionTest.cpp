// Every screen of "Lantern Cove" as the player meets it, headless on the sample data: at
// each one a frame is drawn and its texts are checked (laid out as their words need,
// inside the screen, not covered by what is drawn after them); at a few the text's pixels
// are read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameSession.h"
#include "basic/source/win32/Strings.h"
#include "game_scene/source/object/cTextVisual.h"
#include "MinigameSolutions.h"
#include "ScreenCheck.h"
#include "game_scene/source/cPopupWindow.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/cCursor.h"
#include "minigames/cMinigame.h"
#include "sources/cDialogManager.h"
#include "sources/cExtrasScreen.h"
#include "sources/cGame.h"
#include "sources/cGameLocation.h"
#include "sources/cGamePanel.h"
#include "sources/cGameProfile.h"
#include "sources/cIspyManager.h"
#include "sources/cItemsFoundWindow.h"
#include "sources/cLoadingScreen.h"
#include "support/LogCapture.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "basic/source/win32/Folders.h"
#include "game_scene/source/cMessageBox.h"
#include "game_scene/source/object/cText.h"

namespace {

// The first object of that name, depth first from the scene root, that is shown.
cGameObject* Shown(cGameObject* from, const std::string& name) {
  for (cGameObject* child : from->GetChildren()) {
    if (!child->IsVisibleInTree()) continue;
    if (child->GetName().GetString() == name) return child;
    if (cGameObject* found = Shown(child, name)) return found;
  }
  return nullptr;
}
cGameObject* Shown(const std::string& name) { return Shown(cGameScene::Instance()->GetRoot(), name); }
cPopupWindow* ShownWindow(const std::string& name) { return dynamic_cast<cPopupWindow*>(Shown(name)); }

// A page's text keeps this far, in screen units, from the page's edges and pictures.
constexpr float kPageMargin = 16.0f;

// Windows that take the place of what lies under them while they are open: the texts
// they cover are not meant to be read then.
const std::vector<ScreenStandIn> kStandIns = {
    {"main_menu\\", "main_menu\\window_options\\"}, {"main_menu\\", "main_menu\\window_profile\\"},
    {"main_menu\\", "menu_extra\\"},                 {"games_panel\\", "screen_guide\\"},
    {"games_panel\\", "comics\\"},                   {"demo_shore\\", "diary\\"},
    {"games_panel\\inv_panel\\", "games_panel\\ispy_panel\\"}};

// What the player saw, screen by screen.
struct Seen {
  std::vector<std::string> texts, faults;
};

class Screens {
 public:
  explicit Screens(GameSession& session) : mSession(session) {}

  // Draws the frame now and keeps what its texts show.
  void Look(const std::string& screen) {
    mSession.Do([this, screen]() {
      gGame->Render();
      Seen& seen = mSeen[screen];
      seen.texts = VisibleTexts();
      seen.faults = VisibleTextFaults(kStandIns);
      for (const std::string& fault : CoveredThingFaults()) seen.faults.push_back(fault);
      for (const std::string& fault : CoveredDialogueFaults()) seen.faults.push_back(fault);
      for (const std::string& fault : UnlabelledControlFaults(cGameScene::Instance()->GetRoot()))
        seen.faults.push_back(fault);
    });
  }
  // The same, and the pixels of the text object found by that path from the scene root.
  void LookAt(const std::string& screen, const std::string& text) {
    Look(screen);
    mSession.Do([this, screen, text]() {
      cGameObject* object = GameSession::Find(text);
      mPixels[screen + ": " + text] = TextPixelCount(object);
      mContrast[screen + ": " + text] = TextContrast(object);
    });
  }
  // The same, and how clear of edges and pictures the text stands, in a band that wide.
  void LookAround(const std::string& screen, const std::string& text, float margin) {
    LookAt(screen, text);
    mSession.Do([this, screen, text, margin]() {
      mClearance[screen + ": " + text] = TextClearance(GameSession::Find(text), margin);
    });
  }
  // Clicks a shown object found by its name.
  void Click(const std::string& name) {
    mSession.ClickFound(name, [name]() { return Shown(name); });
  }

  std::map<std::string, Seen> mSeen;
  std::map<std::string, int> mPixels;
  std::map<std::string, double> mContrast, mClearance;

 private:
  GameSession& mSession;
};

TEST(ScreensSession, EveryScreenShowsItsTextsWholeAndUncovered) {
  GameSession session;
  Screens screens(session);
  session.NameFirstProfile(u"Tester");
  session.WaitUntil("the name box gone", []() { return !ShownWindow("window_create"); }, 120);
  screens.LookAt("main menu", "main_menu\\title");

  session.ClickObject("main_menu\\option");
  session.WaitUntil("the options", []() { return GameSession::IsOpenWindow("main_menu\\window_options"); }, 120);
  screens.Look("options");
  screens.Click("cancel");
  session.WaitUntil("the menu again", []() { return !ShownWindow("window_options"); }, 120);

  session.ClickObject("main_menu\\profile");
  session.WaitUntil("the players", []() { return GameSession::IsOpenWindow("main_menu\\window_profile"); }, 120);
  screens.Look("profiles");
  session.ClickFound("the players' ok", []() { return Shown("window_profile")->FindDescendantByMarker("ok"); });
  session.WaitUntil("the menu again", []() { return !ShownWindow("window_profile"); }, 120);

  session.ClickObject("main_menu\\credits");
  session.WaitUntil("the credits", []() { return GameSession::IsWorking(ShownWindow("credits")); }, 120);
  screens.LookAt("credits", "logo_manager\\credits\\page\\names\\title");
  session.ClickAt(512.0f, 384.0f);
  session.WaitUntil("the menu after the credits", []() { return GameSession::IsOpenWindow("main_menu"); }, 300);

  session.ClickObject("main_menu\\start");
  session.WaitUntil("the difficulty", []() { return GameSession::IsOpenWindow("window_difficulty"); }, 120);
  // Its first frame: the menu may still be on its way out, and must not show through it.
  screens.Look("difficulty appearing");
  session.Frames(2);
  screens.Look("difficulty");
  session.ClickObject("window_difficulty\\ok");
  session.WaitUntil("the loading screen", []() { return GameSession::IsWorking(gGame->GetLoadingScreen()); }, 120);
  screens.Look("loading");

  session.WaitUntil("the shore", []() { return GameSession::IsCurrent("demo_shore"); }, 600);
  session.WaitUntil("the list", []() { return GameSession::IsWorking(GameSession::Panel()) && GameSession::Ispy() && GameSession::Ispy()->IsListActive(); }, 120);
  // The list stands on its own strip, in a colour that reads against it.
  screens.LookAt("shore", "games_panel\\ispy_panel\\panels\\field_1\\ispy_text_4");
  for (const char* item : {"shell_a", "starfish", "shell_b", "bottle", "feather"}) {
    session.WaitUntil("no penalty", []() { return !GameSession::Ispy()->GetWrongWindow() || !GameSession::Ispy()->GetWrongWindow()->IsOpen(); },
                      120);
    session.ClickObject(std::string("demo_shore\\") + item);
    session.Frames(3);
  }
  session.WaitUntil("the items-found window", []() { return GameSession::IsWorking(cItemsFoundWindow::Current()); }, 300);
  screens.Look("items found: the key");
  session.ClickObject("demo_shore\\item_found\\ok");
  session.WaitUntil("the key in the bar", []() { return GameSession::SlotOf("key") && !cItemsFoundWindow::Current(); }, 200);

  screens.Click("guide");
  session.WaitUntil("the guide", []() { return GameSession::IsWorking(ShownWindow("screen_guide")); }, 300);
  screens.Look("guide");
  screens.Click("list_1");
  session.WaitUntil("the guide's first page", []() { return Shown("screen_guide")->FindByPath("root\\chapter")->IsVisible(); }, 120);
  session.Frames(2);
  screens.LookAround("guide page", "screen_guide\\root\\chapter\\chapter_name", kPageMargin);
  screens.LookAround("guide page", "screen_guide\\root\\chapter\\text", kPageMargin);
  session.ClickFound("the guide's ok", []() { return Shown("screen_guide")->FindDescendantByMarker("ok"); });
  session.WaitUntil("the guide closed", []() { return !ShownWindow("screen_guide"); }, 120);

  screens.Click("menu");
  session.WaitUntil("the in-game menu", []() { return GameSession::IsWorking(ShownWindow("window_game_menu")); }, 300);
  screens.Look("in-game menu");
  session.ClickFound("back to the game", []() { return Shown("window_game_menu")->FindDescendantByMarker("game"); });
  session.WaitUntil("the menu closed", []() { return !ShownWindow("window_game_menu"); }, 120);

  session.ClickObject("demo_shore\\chest");
  session.WaitUntil("the chest's close-up", []() {
    cGameLocation* sub = GameSession::Current()->GetOpenSubLocation();
    return sub && sub->GetName() == cNameId("demo_chest") && sub->GetState() == cPopupWindow::kWorking;
  }, 120);
  screens.Look("chest close-up");
  session.HoverObject("games_panel\\goup");
  session.Frames(40);
  session.ClickFound("the key's slot", []() { return GameSession::SlotOf("key"); });
  session.WaitUntil("the key held", []() { return GameSession::Panel()->GetHeldItem() == "key"; }, 30);
  session.ClickObject("demo_shore\\demo_chest\\lock");
  // The key starts the lock's minigame over the close-up; it is played as its own row does.
  session.WaitUntil("the lock's minigame at work", []() {
    cMinigame* lock = cMinigame::GetRunning();
    return lock && lock->GetName() == cNameId("mgame_l02_lock") && lock->GetState() == cPopupWindow::kWorking;
  }, 120);
  FindMinigameSolution("mgame_l02_lock")->steps(session, "mgame_l02_lock");
  session.WaitUntil("the lock gone", []() { return !cMinigame::GetRunning(); }, 200);
  session.WaitUntil("the oil found", []() { return GameSession::IsWorking(cItemsFoundWindow::Current()); }, 120);
  screens.Look("items found: the oil");
  bool lockShown = true;
  session.Do([&]() { lockShown = GameSession::Current()->GetOpenSubLocation()->FindObject("lock")->IsVisible(); });
  session.ClickObject("demo_shore\\item_found\\ok");
  session.WaitUntil("the keeper", []() { return gGame->GetDialogManager()->HasWindows(); }, 200);
  session.Frames(20);
  screens.LookAt("the keeper's line", "dialog_window_keeper\\cloud\\text");
  for (int line = 0; line < 2; ++line) {
    session.WaitUntil("a line", []() { return gGame->GetDialogManager()->HasWindows(); }, 120);
    session.Frames(10);
    session.ClickAt(512.0f, 300.0f);
  }
  session.WaitUntil("the dialogue's end", []() { return !gGame->GetDialogManager()->HasWindows(); }, 200);
  // The chest gave the diary its first page; opened over the close-up, it lies above it.
  screens.Click("note");
  session.WaitUntil("the diary over the close-up", []() { return GameSession::IsWorking(ShownWindow("diary")); }, 300);
  // Read back: under the close-up's darkening its label would not show in its own colour.
  screens.LookAt("diary over the chest", "diary\\close_text");
  session.ClickFound("the diary's back", []() { return Shown("diary")->FindDescendantByMarker("back"); });
  session.WaitUntil("the diary closed", []() { return !ShownWindow("diary"); }, 120);

  session.ClickAt(60.0f, 368.0f);
  session.WaitUntil("the shore again", []() { return !GameSession::Current()->GetOpenSubLocation() && GameSession::IsCurrent("demo_shore"); }, 120);
  screens.Click("note");
  session.WaitUntil("the diary", []() { return GameSession::IsWorking(ShownWindow("diary")); }, 300);
  screens.Look("diary");
  session.ClickFound("the diary's back", []() { return Shown("diary")->FindDescendantByMarker("back"); });
  session.WaitUntil("the diary closed", []() { return !ShownWindow("diary"); }, 120);
  session.ClickObject("demo_shore\\path");
  session.WaitUntil("the lighthouse", []() { return GameSession::IsCurrent("demo_lighthouse"); }, 600);
  screens.Look("lighthouse");
  session.HoverObject("games_panel\\goup");
  session.Frames(40);
  // The count of the oil and, with the pointer on it, its name leave its picture free.
  session.HoverFound("the oil's slot", []() { return GameSession::SlotOf("oil"); });
  session.Frames(20);
  screens.Look("lighthouse: the oil under the pointer");
  session.ClickFound("the oil's slot", []() { return GameSession::SlotOf("oil"); });
  session.WaitUntil("the oil held", []() { return GameSession::Panel()->GetHeldItem() == "oil"; }, 30);
  session.ClickObject("demo_lighthouse\\lamp");
  session.WaitUntil("the comic page", []() { return GameSession::ComicPage() != nullptr; }, 300);
  screens.LookAround("the end", "comics\\comic_end\\page\\caption", kPageMargin);
  session.ClickAt(512.0f, 384.0f);

  // The finished story opens the extras once.
  session.WaitUntil("the extras", []() { return GameSession::IsWorking(ShownWindow("menu_extra")); }, 900);
  // The first page is open; the button of the open page is disabled. A closed page's title
  // still reads whole.
  const char* const kExtrasPages[cExtrasScreen::kPageCount] = {"screensavers", "wallpapers", "concept_art",
                                                               "game_music",   "extra_game", "bonus"};
  for (int page = 0; page < cExtrasScreen::kPageCount; ++page) {
    if (page > 0) {
      session.ClickFound("an extras page", [page]() {
        return static_cast<cExtrasScreen*>(ShownWindow("menu_extra"))->GetSectionButton(page);
      });
    }
    session.Frames(5);
    screens.LookAt("extras page " + std::to_string(page),
                   std::string("menu_extra\\menu_back\\") + kExtrasPages[page] + "\\title");
  }
  session.ClickFound("the extras' back", []() { return Shown("menu_extra")->FindDescendantByMarker("back_to_menu"); });
  session.WaitUntil("the menu at the end", []() { return GameSession::IsOpenWindow("main_menu"); }, 300);

  EXPECT_EQ(session.Run("", 9000), 0);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  const char* const kScreens[] = {"main menu", "options", "profiles", "credits", "difficulty appearing", "difficulty",
                                  "loading", "shore", "items found: the key", "diary", "guide", "guide page",
                                  "in-game menu", "chest close-up", "items found: the oil", "the keeper's line",
                                  "diary over the chest", "lighthouse", "lighthouse: the oil under the pointer",
                                  "the end"};
  for (const char* name : kScreens) {
    SCOPED_TRACE(name);
    ASSERT_EQ(screens.mSeen.count(name), 1u);
    const Seen& seen = screens.mSeen[name];
    EXPECT_FALSE(seen.texts.empty()) << "no text at all";
    std::string faults;
    for (const std::string& fault : seen.faults) faults += fault + "\n";
    EXPECT_EQ(faults, "");
  }
  for (int page = 0; page < cExtrasScreen::kPageCount; ++page) {
    const Seen& seen = screens.mSeen["extras page " + std::to_string(page)];
    std::string faults;
    for (const std::string& fault : seen.faults) faults += fault + "\n";
    EXPECT_EQ(faults, "") << "extras page " << page;
  }
  for (const auto& read : screens.mPixels) EXPECT_GE(read.second, 20) << read.first << ": the text's pixels";
  for (const auto& read : screens.mContrast)
    EXPECT_GE(read.second, 4.5) << read.first << ": the text against what it stands on";
  for (const auto& read : screens.mClearance) EXPECT_GE(read.second, 0.99) << read.first << ": the text's margin";
  EXPECT_FALSE(lockShown) << "the padlock stays on the opened chest";
}

// The panel's exit shows only where a click on it acts. On the shore the round is the
// top-level location: stopping it would only run it again, so no exit shows and a click
// there changes nothing; over a minigame it shows and leaves the minigame unsolved.
TEST(ScreensSession, TheExitShowsOnlyWhereItActs) {
  GameSession session;
  session.WaitUntil("the list", []() {
    return GameSession::IsCurrent("demo_shore") && GameSession::IsWorking(GameSession::Panel()) &&
           GameSession::Ispy()->IsListActive();
  }, 600);
  session.Frames(5);
  bool shownInTheRound = true, shownWithAnExitFunction = false, shownOverTheMinigame = false;
  std::string cursorOnIt;
  session.Do([&]() { shownInTheRound = GameSession::Panel()->FindDescendantByMarker("exit")->IsVisibleInTree(); });
  session.PointTo(636.0f, 742.0f);
  session.Frames(2);
  session.ClickAt(636.0f, 742.0f);
  session.Frames(10);
  session.Do([&]() {
    if (cCursorEntry* cursor = cCursor::Instance()->GetCurrent())
      cursorOnIt = cursor == &cCursor::Instance()->GetEntries().at(cNameId("cur_down")) ? "cur_down" : "other";
    // A location whose stop runs a function of its own: stopping it is seen.
    cGameProfile::Current()->mLocationRecords[cNameId("demo_shore")].exitFunction = "onRunLocation";
  });
  session.Frames(2);
  session.Do([&]() {
    shownWithAnExitFunction = GameSession::Panel()->FindDescendantByMarker("exit")->IsVisibleInTree();
    cGameProfile::Current()->mLocationRecords[cNameId("demo_shore")].exitFunction.clear();
    gGame->StartMinigame(GameSession::Current(), "mgame_l02_lock");
  });
  session.WaitUntil("the lock at work", []() {
    return cMinigame::GetRunning() && cMinigame::GetRunning()->GetState() == cPopupWindow::kWorking;
  }, 120);
  session.Do([&]() { shownOverTheMinigame = GameSession::Panel()->FindDescendantByMarker("exit")->IsVisibleInTree(); });
  session.ClickAt(636.0f, 742.0f);
  session.WaitUntil("the lock left", []() { return !cMinigame::GetRunning(); }, 120);
  EXPECT_EQ(session.Run("-location demo_shore", 3000), 0);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  EXPECT_FALSE(shownInTheRound);
  EXPECT_EQ(CountOf(session.LogText(), "shore: run"), 1) << "the click on the hidden exit ran the shore again";
  EXPECT_EQ(cursorOnIt, "other");
  EXPECT_TRUE(shownWithAnExitFunction);
  EXPECT_TRUE(shownOverTheMinigame);
}

// Every button of the panel says what it does, by a word or a picture: a plain square
// beside the bar tells the player nothing.
TEST(ScreensSession, EveryButtonOfThePanelSaysWhatItDoes) {
  GameSession session;
  session.WaitUntil("the panel", []() {
    return GameSession::IsCurrent("demo_shore") && GameSession::IsWorking(GameSession::Panel());
  }, 600);
  session.Frames(10);
  std::vector<std::string> faults;
  session.Do([&]() {
    gGame->Render();
    faults = UnlabelledControlFaults(GameSession::Panel());
  });
  EXPECT_EQ(session.Run("-location demo_shore", 3000), 0);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  std::string all;
  for (const std::string& fault : faults) all += fault + "\n";
  EXPECT_EQ(all, "");
}

std::string Lines(const std::vector<std::string>& faults) {
  std::string all;
  for (const std::string& fault : faults) all += fault + "\n";
  return all;
}

// Every window the game shows, every button in it says what it does: the name box, the
// menu and its windows, every page of the extras open, the OK box of an install and the
// question before quitting. And the install's box holds its message, the path broken only
// after a separator, clear of the OK button's row.
TEST(ScreensSession, EveryWindowsButtonsSayWhatTheyDo) {
  // A pictures folder deep enough that its path takes more than a line of the box.
  TempFolder config;
  const std::string pictures = config.File("holiday_pictures/by_the_seaside_in_summer");
  CreateDirectoryRecursive(config.File("holiday_pictures/"));
  WriteFileText(config.File("user-dirs.dirs"), "XDG_PICTURES_DIR=\"" + pictures + "\"\n");
  ScopedEnvironment environment;
  environment.Set("XDG_CONFIG_HOME", config.Path().c_str());

  GameSession session;
  Screens screens(session);
  std::map<std::string, std::string> faults;
  // A box stands in front of the window that opened it.
  std::vector<ScreenStandIn> standIns = kStandIns;
  standIns.push_back({"main_menu\\", "camera\\window_"});
  standIns.push_back({"menu_extra\\", "camera\\window_"});
  auto look = [&](const std::string& screen) {
    session.Do([&faults, &standIns, screen]() {
      gGame->Render();
      std::vector<std::string> found = UnlabelledControlFaults(cGameScene::Instance()->GetRoot());
      for (const std::string& fault : VisibleTextFaults(standIns)) found.push_back(fault);
      faults[screen] = Lines(found);
    });
  };
  session.WaitUntil("the name box", []() {
    return GetCurrentMessageBox() == GetMessageBoxInput() && GetMessageBoxInput()->GetState() == cPopupWindow::kWorking;
  }, 300);
  look("the name box");
  session.NameFirstProfile(u"Tester");
  look("main menu");
  session.ClickObject("main_menu\\option");
  session.WaitUntil("the options", []() { return GameSession::IsOpenWindow("main_menu\\window_options"); }, 120);
  look("options");
  screens.Click("cancel");
  session.WaitUntil("the menu again", []() { return !ShownWindow("window_options"); }, 120);
  session.ClickObject("main_menu\\profile");
  session.WaitUntil("the players", []() { return GameSession::IsOpenWindow("main_menu\\window_profile"); }, 120);
  look("profiles");
  session.ClickFound("the players' ok", []() { return Shown("window_profile")->FindDescendantByMarker("ok"); });
  session.WaitUntil("the menu again", []() { return !ShownWindow("window_profile"); }, 120);

  // Both chapters done: every page of the extras is open, its controls all shown.
  session.Do([]() {
    auto& global = cGameProfile::Current()->mVariables[cNameId("global")];
    global["game_complete"] = "true";
    global["extra_game_complete"] = "true";
    cGameProfile::Current()->mExtrasShown = true;
  });
  session.ClickObject("main_menu\\wq");
  session.WaitUntil("the extras", []() { return GameSession::IsWorking(ShownWindow("menu_extra")); }, 300);
  std::vector<std::u16string> names;
  for (int page = 0; page < cExtrasScreen::kPageCount; ++page) {
    if (page > 0) {
      session.ClickFound("an extras page", [page]() {
        return static_cast<cExtrasScreen*>(ShownWindow("menu_extra"))->GetSectionButton(page);
      });
    }
    session.Frames(5);
    look("extras page " + std::to_string(page));
  }
  // The bonus page names each of its games.
  for (int position = 0; position <= cExtrasScreen::LastPosition(cExtrasScreen::kBonusGames); ++position) {
    if (position > 0) screens.Click("right");
    session.Frames(40);
    session.Do([&names]() {
      auto* name = dynamic_cast<cText*>(static_cast<cExtrasScreen*>(ShownWindow("menu_extra"))->GetBonusName());
      names.push_back(name && name->IsVisibleInTree() ? name->GetTextVisual()->GetText() : u"");
    });
  }
  look("extras: the last bonus game");
  session.ClickFound("the screensavers", []() {
    return static_cast<cExtrasScreen*>(ShownWindow("menu_extra"))->GetSectionButton(cExtrasScreen::kScreensavers);
  });
  session.Frames(5);
  screens.Click("install");
  session.WaitUntil("the install's box", []() {
    return GetCurrentMessageBox() == GetMessageBoxOk() && GetMessageBoxOk()->GetState() == cPopupWindow::kWorking;
  }, 300);
  look("the install's box");
  float message[4] = {}, ok[4] = {};
  std::u16string shown;
  session.Do([&]() {
    gGame->Render();
    cGameObject* text = GetMessageBoxOk()->FindDescendantByMarker("message");
    TextSceneRect(text, &message[0], &message[1], &message[2], &message[3]);
    for (const std::u16string& line : LaidOutLines(text)) shown += (shown.empty() ? u"" : u"\n") + line;
    const cBox& button = GetMessageBoxOk()->FindDescendantByMarker("ok")->GetWorldBounds();
    ok[0] = button.min.x, ok[1] = button.min.y, ok[2] = button.max.x, ok[3] = button.max.y;
  });
  session.Key(0x1C);
  session.WaitUntil("the box closed", []() { return !IsMessageBoxShown(); }, 60);
  session.ClickFound("the extras' back", []() { return Shown("menu_extra")->FindDescendantByMarker("back_to_menu"); });
  session.WaitUntil("the menu at the end", []() { return GameSession::IsOpenWindow("main_menu"); }, 300);
  session.ClickObject("main_menu\\exit");
  session.WaitUntil("the exit question", []() {
    return GetCurrentMessageBox() == GetMessageBoxYesNo() && GetMessageBoxYesNo()->GetState() == cPopupWindow::kWorking;
  }, 60);
  look("the exit question");
  session.Key(0x1C);
  session.Frames(30);

  EXPECT_EQ(session.Run("", 6000), 0);
  ASSERT_EQ(session.Failure(), "steps left when the program ended") << session.LogText();
  const char* const kLooks[] = {"the name box", "main menu", "options", "profiles", "extras page 0", "extras page 1",
                                "extras page 2", "extras page 3", "extras page 4", "extras page 5",
                                "extras: the last bonus game", "the install's box", "the exit question"};
  for (const char* name : kLooks) {
    ASSERT_EQ(faults.count(name), 1u) << name;
    EXPECT_EQ(faults[name], "") << name;
  }
  ASSERT_EQ(names.size(), 4u);
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_NE(names[i], u"") << "bonus game " << i;
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(names[i], names[j]);
  }
  // The message stands inside the box's width and above the OK button's row.
  EXPECT_GE(message[0], 272.0f);
  EXPECT_LE(message[2], 752.0f);
  EXPECT_GT(message[1], ok[3]) << WideToUtf8String(shown);
  // The path, which has no blank, is broken only just after a separator.
  std::u16string unbroken = shown;
  unbroken.erase(std::remove(unbroken.begin(), unbroken.end(), u'\n'), unbroken.end());
  const std::u16string path = Utf8ToWideString(pictures + "/");
  const std::size_t at = unbroken.find(path);
  ASSERT_NE(at, std::u16string::npos) << WideToUtf8String(shown);
  int insideWords = 0;
  std::size_t glyphs = 0;
  for (std::size_t k = 0; k < shown.size(); ++k) {
    if (shown[k] != u'\n') {
      ++glyphs;
      continue;
    }
    if (glyphs <= at || glyphs >= at + path.size()) continue;
    ++insideWords;
    EXPECT_EQ(shown[k - 1], u'/') << "a break inside a name: " << WideToUtf8String(shown);
  }
  EXPECT_GE(insideWords, 1) << "the path took one line: " << WideToUtf8String(shown);
}

// The bonus shell's popup comes in as one: its line never shows before its box, and the
// box stands clear of the panel's top row of buttons.
TEST(ScreensSession, TheBonusPopupsLineComesWithItsBoxClearOfThePanel) {
  GameSession session;
  session.WaitUntil("the shore", []() {
    return GameSession::IsCurrent("demo_shore") && GameSession::IsWorking(GameSession::Panel()) &&
           GameSession::Ispy()->IsListActive();
  }, 600);
  session.Frames(5);
  session.ClickObject("demo_shore\\shell_bonus");
  float lineAhead = 0.0f;
  std::vector<std::string> under;
  std::string line;
  session.WaitUntil("the popup at work", [&]() {
    auto* popup = dynamic_cast<cPopupWindow*>(GameSession::Find("demo_shore\\bonus_items"));
    if (!popup) return false;
    cGameObject* box = popup->FindByPath("frame\\back");
    cGameObject* text = popup->FindChild("text");
    lineAhead = std::max(lineAhead, text->GetEffectiveColor().a - box->GetEffectiveColor().a);
    if (!GameSession::IsWorking(popup)) return false;
    if (auto* visual = dynamic_cast<cTextVisual*>(text->GetVisual())) line = WideToUtf8String(visual->GetText());
    const cBox& place = box->GetWorldBounds();
    for (const char* button : {"guide", "exit", "note", "menu"}) {
      cGameObject* part = GameSession::Panel()->FindDescendantByMarker(button);
      if (!part || !part->IsVisibleInTree()) continue;
      const cBox& other = part->GetWorldBounds();
      if (place.min.x < other.max.x && place.max.x > other.min.x && place.min.y < other.max.y && place.max.y > other.min.y)
        under.push_back(button);
    }
    return true;
  }, 200);
  EXPECT_EQ(session.Run("-location demo_shore", 3000), 0);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  EXPECT_LE(lineAhead, 0.05f) << "the line showed before its box";
  EXPECT_EQ(under, std::vector<std::string>());
  EXPECT_EQ(line, "Shells: 1") << "no total was given to a shore started on its own";
}

// A cat of the hint animal shown on the panel, or the panel hidden (then nothing of it
// can stand on a dialogue).
bool CatShownOrPanelHidden() {
  cGamePanel* panel = GameSession::Panel();
  if (!panel || !panel->IsVisibleInTree()) return true;
  cGameObject* cats = panel->FindByPath("hint_root\\animations");
  for (cGameObject* cat : cats ? cats->GetChildren() : std::vector<cGameObject*>())
    if (cat->IsVisibleInTree() && cat->GetEffectiveColor().a > 0.5f) return true;
  return false;
}

// Every line of every dialogue the game holds, played over the shore with the hint's cat
// out: no picture from outside the speaker's window stands on its portrait, cloud or line.
TEST(ScreensSession, EveryDialogueLineStandsClearOfThePanel) {
  struct Line {
    std::string name, window, text;
  };
  GameSession session;
  session.WaitUntil("the shore", []() { return GameSession::IsCurrent("demo_shore"); }, 600);
  auto lines = std::make_shared<std::vector<Line>>();
  session.Do([lines]() {
    cGameProfile::Current()->mHintCharge = 1.0f;
    for (const auto& group : gGame->GetDialogManager()->GetTable()) {
      for (const auto& dialog : group.second) {
        cGameProfile::Current()->mDialogQueue.emplace_back(group.first, dialog.first);
        for (std::size_t k = 0; k < dialog.second.size(); ++k)
          lines->push_back({group.first + "\\" + dialog.first + " line " + std::to_string(k + 1),
                            dialog.second[k].window.first.GetString(), dialog.second[k].text});
      }
    }
  });
  session.PointTo(512.0f, 300.0f);
  // Each line once its window stands still with the cat out: a look, then a click on.
  auto next = std::make_shared<std::size_t>(0);
  auto clicked = std::make_shared<bool>(false);
  std::vector<std::string> faults;
  session.WaitUntil("every line seen", [&, lines, next, clicked]() {
    if (*clicked) {
      *clicked = false;
      GameSession::SetLeftButton(false);
      return false;
    }
    if (*next == lines->size()) return !gGame->GetDialogManager()->HasWindows();
    const Line& line = (*lines)[*next];
    auto* window = dynamic_cast<cPopupWindow*>(GameSession::Find(line.window));
    cGameObject* cloud = window ? window->FindByPath("cloud\\text") : nullptr;
    auto* text = cloud ? dynamic_cast<cTextVisual*>(cloud->GetVisual()) : nullptr;
    if (!GameSession::IsWorking(window) || !text || WideToUtf8String(text->GetText()) != line.text) return false;
    if (window->GetAnimationController().IsPlaying(cNameId("move_in")) || !CatShownOrPanelHidden()) return false;
    gGame->Render();
    for (const std::string& fault : CoveredDialogueFaults()) faults.push_back(line.name + ": " + fault);
    ++*next;
    *clicked = true;
    GameSession::SetLeftButton(true);
    return false;
  }, 3000);
  EXPECT_EQ(session.Run("-location demo_shore", 4000), 0);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  EXPECT_GE(lines->size(), 4u);
  std::string all;
  for (const std::string& fault : faults) all += fault + "\n";
  EXPECT_EQ(all, "");
}

}  // namespace
