// The extras screen in the whole program on the sample data: opened by the main menu's
// extras button once the story is complete, clicked through by a scripted player.
#include <gtest/gtest.h>

#include "GameSession.h"
#include "game_scene/source/cMessageBox.h"
#include "game_scene/source/cPopupWindow.h"
#include "game_scene/source/object/cText.h"
#include "game_scene/source/object/cTextVisual.h"
#include "platform/input/input.h"
#include "sources/cExtrasScreen.h"
#include "sources/cGameProfile.h"
#include "support/LogCapture.h"

namespace {

constexpr std::uint8_t kEnter = 0x1C;

bool IsOpenWindow(const char* path) {
  auto* window = static_cast<cPopupWindow*>(GameSession::Find(path));
  return window && window->IsOpen() && window->GetState() == cPopupWindow::kWorking;
}

cExtrasScreen* Extras() { return dynamic_cast<cExtrasScreen*>(GameSession::Find("menu_extra")); }

std::u16string BoxTitle() {
  auto* title = dynamic_cast<cText*>(GetMessageBoxOk()->FindDescendantByMarker("title"));
  return title ? title->GetTextVisual()->GetText() : u"";
}

TEST(ExtrasSession, TheMainMenuOpensTheExtrasAndTheirBackButtonReturns) {
  GameSession session;
  session.WaitUntil("the name box", []() {
    return GetCurrentMessageBox() == GetMessageBoxInput() && GetMessageBoxInput()->GetState() == cPopupWindow::kWorking;
  }, 300);
  session.TypeText(u"Tester");
  session.WaitUntil("the typed name", []() { return GetMessageInputText() == u"Tester"; }, 10);
  session.Key(kEnter);
  session.WaitUntil("the working menu", []() { return IsOpenWindow("main_menu") && !IsMessageBoxShown(); }, 120);
  // The story done, the bonus chapter not yet; the menu has opened the extras by itself once.
  session.Do([]() {
    cGameProfile::Current()->mVariables[cNameId("global")]["game_complete"] = "true";
    cGameProfile::Current()->mExtrasShown = true;
  });
  session.ClickObject("main_menu\\wq");
  session.WaitUntil("the extras", []() { return IsOpenWindow("menu_extra") && Extras(); }, 120);
  session.Do([]() {
    EXPECT_TRUE(Extras()->GetPage(cExtrasScreen::kScreensavers)->IsVisible());
    EXPECT_TRUE(Extras()->GetLockCover()->IsVisible());
  });
  session.ClickObject("menu_extra\\menu_back\\tab_extra_game");
  session.Do([]() {
    EXPECT_TRUE(Extras()->GetPage(cExtrasScreen::kBonusChapter)->IsVisible());
    EXPECT_FALSE(Extras()->GetLockCover()->IsVisible()) << "the story is complete";
  });
  session.ClickObject("menu_extra\\menu_back\\tab_wallpapers");
  session.ClickObject("menu_extra\\menu_back\\lock");
  session.WaitUntil("the locked box", []() {
    return GetCurrentMessageBox() == GetMessageBoxOk() && GetMessageBoxOk()->GetState() == cPopupWindow::kWorking;
  }, 60);
  session.Do([]() { EXPECT_EQ(BoxTitle(), u"Locked"); });
  session.Key(kEnter);
  session.WaitUntil("the box closed", []() { return !IsMessageBoxShown(); }, 60);
  session.ClickObject("menu_extra\\menu_back\\to_menu");
  session.WaitUntil("the menu again", []() { return IsOpenWindow("main_menu") && !Extras(); }, 240);
  session.ClickObject("main_menu\\exit");
  session.WaitUntil("the exit question", []() {
    return GetCurrentMessageBox() == GetMessageBoxYesNo() && GetMessageBoxYesNo()->GetState() == cPopupWindow::kWorking;
  }, 60);
  session.Do([]() { platform::InjectKey(kEnter, true); });
  session.Frames(30);
  EXPECT_EQ(session.Run("", 3000), 0);
  EXPECT_EQ(session.Failure(), "steps left when the program ended") << session.LogText();
  EXPECT_EQ(session.LogText().find("menu_extra: no"), std::string::npos);
}

}  // namespace
