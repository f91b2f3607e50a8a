// A place's dialogue and the way to the main menu, in the whole program on the sample
// data: the menu's screen shows nothing of the keeper, the click on "Main menu" is not one
// of his lines, and his dialogue plays again when the player comes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameSession.h"
#include "ScreenCheck.h"
#include "game_scene/source/object/cText.h"
#include "game_scene/source/object/cTextVisual.h"
#include "sources/cGame.h"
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

}  // namespace
