// A place's dialogue and the way to the main menu, in the whole program on the sample
// data: the menu's screen shows nothing of the keeper, the click on "Main menu" is not one
// of his lines, and his dialogue plays again when the player comes back. A click on the
// game panel while he speaks is the panel's alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameSession.h"
#include "ScreenCheck.h"
#include "game_scene/source/cMessageBox.h"
#include "game_scene/source/object/cText.h"
#include "game_scene/source/object/cTextVisual.h"
#include "sources/cDialogManager.h"
#include "sources/cGame.h"
#include "sources/cGameMenuWindow.h"
#include "sources/cGameProfile.h"

namespace {

std::u16string KeeperSays() {
  auto* text = dynamic_cast<cText*>(GameSession::Find("dialog_window_keeper\\cloud\\text"));
  return text ? text->GetTextVisual()->GetText() : u"";
}

// The texts of the frame just drawn that belong to a speaker's window.
std::vector<std::string> DialogueTexts() {
  std::vector<std::string> found;
  for (const std::string& path : VisibleTexts()) {
    if (path.rfind("dialog_window_", 0) == 0) found.push_back(path);
  }
  return found;
}

// The panel's "Menu" is a click in the place, which moves the keeper to his last line;
// there the next click ends his dialogue, and the menu's "Main menu" must not be it.
TEST(DialogueMenuSession, TheMainMenuShowsNothingOfTheKeeperWhoSpeaksAgainOnTheReturn) {
  GameSession session;
  session.NameFirstProfile(u"Tester");
  session.ClickObject("main_menu\\start");
  session.ChooseTheDifficulty();
  session.WaitForLog("shore: run", 900);
  session.Do([]() { cGameProfile::Current()->mDialogQueue.push_back({"demo_shore", "found_oil"}); });
  session.WaitUntil("the keeper's first line", []() { return KeeperSays() == u"The oil! The lamp can burn again."; }, 300);
  session.MainMenuFromTheGame();
  std::vector<std::string> keeperInTheMenu, menuFaults;
  std::size_t queued = 0;
  session.Do([&]() {
    gGame->Render();
    keeperInTheMenu = DialogueTexts();
    menuFaults = VisibleTextFaults();
    queued = cGameProfile::Current()->mDialogQueue.size();
  });
  session.ClickObject("main_menu\\start");
  session.WaitUntil("the keeper's first line again", []() {
    return KeeperSays() == u"The oil! The lamp can burn again.";
  }, 900);
  EXPECT_EQ(session.Run("", 6000), 0);
  EXPECT_EQ(session.Failure(), "") << session.LogText();
  EXPECT_EQ(keeperInTheMenu, std::vector<std::string>());
  EXPECT_EQ(menuFaults, std::vector<std::string>());
  EXPECT_EQ(queued, 1u) << "the click on \"Main menu\" ended the keeper's dialogue";
}

// A click on the game panel while the keeper speaks is the panel's alone: the window it
// opens finds him on the same line, and a one-line comment is still there when it closes.
struct PanelClickCase {
  const char* label;
  const char* part;
  // The dialogue queued, and its first line.
  const char* group;
  const char* dialogue;
  const char16_t* line;
  // The window the part opens, at work; none for a part that opens nothing now.
  bool (*opened)();
  // Its close.
  cGameObject* (*close)();
  // What he says after the next click in the place; none to skip.
  const char16_t* next;
};

void PrintTo(const PanelClickCase& c, std::ostream* out) { *out << c.label; }

bool GameMenuOpen() { return GameSession::IsWorking(cGameMenuWindow::Current()); }
bool DiaryBoxOpen() { return GetCurrentMessageBox() == GetMessageBoxOk() && GameSession::IsWorking(GetMessageBoxOk()); }
cGameObject* BackToTheGame() { return GameSession::Find("window_game_menu\\game"); }
cGameObject* DiaryBoxOk() { return GetMessageBoxOk()->FindDescendantByMarker("ok"); }

class PanelClickWhileTheKeeperSpeaks : public ::testing::TestWithParam<PanelClickCase> {};

TEST_P(PanelClickWhileTheKeeperSpeaks, IsNoneOfHisSteps) {
  const PanelClickCase& c = GetParam();
  GameSession session;
  session.NameFirstProfile(u"Tester");
  session.ClickObject("main_menu\\start");
  session.ChooseTheDifficulty();
  session.WaitForLog("shore: run", 900);
  session.Do([&c]() { cGameProfile::Current()->mDialogQueue.push_back({c.group, c.dialogue}); });
  session.WaitUntil("the keeper's line", [&c]() { return KeeperSays() == c.line; }, 300);
  session.Frames(15);
  session.ClickObject(std::string("games_panel\\") + c.part);
  std::u16string saysThen = u"unread";
  std::size_t queuedThen = 0;
  if (c.opened) {
    session.WaitUntil("the panel's window", c.opened, 90);
  } else {
    session.Frames(15);
  }
  session.Do([&]() {
    saysThen = KeeperSays();
    queuedThen = cGameProfile::Current()->mDialogQueue.size();
  });
  if (c.close) session.ClickFound("the window's close", c.close);
  session.Frames(30);
  std::u16string saysAfter = u"unread";
  bool windows = false;
  session.Do([&]() {
    saysAfter = KeeperSays();
    windows = gGame->GetDialogManager()->HasWindows();
  });
  // The next click in the place is his.
  if (c.next) {
    session.ClickAt(512, 500);
    session.WaitUntil("his next line", [&c]() { return KeeperSays() == c.next; }, 60);
  }
  EXPECT_EQ(session.Run("", 6000), 0);
  EXPECT_EQ(session.Failure(), "") << session.LogText();
  EXPECT_EQ(saysThen, c.line) << "the click on the panel moved him on";
  EXPECT_EQ(queuedThen, 1u) << "the click on the panel ended his dialogue";
  EXPECT_EQ(saysAfter, c.line);
  EXPECT_TRUE(windows) << "he went while the panel's window was open";
}

INSTANTIATE_TEST_SUITE_P(
    DialogueMenuSession, PanelClickWhileTheKeeperSpeaks,
    ::testing::Values(PanelClickCase{"Menu", "menu", "demo_shore", "found_oil", u"The oil! The lamp can burn again.",
                                     &GameMenuOpen, &BackToTheGame, u"Go up to the lamp."},
                      PanelClickCase{"DiaryOverAComment", "note", "wrong_click", "wrong_0", u"Just sand and salt there.",
                                     &DiaryBoxOpen, &DiaryBoxOk, nullptr},
                      PanelClickCase{"Hint", "hint_root\\hint", "demo_shore", "found_oil",
                                     u"The oil! The lamp can burn again.", nullptr, nullptr, u"Go up to the lamp."}),
    [](const ::testing::TestParamInfo<PanelClickCase>& info) { return std::string(info.param.label); });

}  // namespace
