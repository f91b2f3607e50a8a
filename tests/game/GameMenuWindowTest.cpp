// The in-game menu: its sort keys, the one options window above it, "game" going back to
// play, "exit" returning to the main menu only once the menu has disappeared, and
// nothing of that return while the program shuts down.
#include <string>

#include "game_scene/source/cOptionsWindow.h"
#include "sources/cGameMenuWindow.h"
#include "tests/game/GameTestSupport.h"

namespace {

class GameMenu : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    AddScene("window_game_menu",
             "<geometry name=\"back\" model=\"samples.quad\" motion=\"samples.window\" local=\"300 0 0 0 300 0 0 0 1 512 384 0\"/>"
             "<object name=\"game\" marker=\"*\"/><object name=\"options\" marker=\"*\"/>"
             "<object name=\"exit\" marker=\"*\"/>");
    AddScene("window_options", "<object name=\"ok\" marker=\"*\"/>");
    AddLocation("room", "function menu(h) log(\"room: main menu\\n\") end\n");
    CreateProfile(u"Tester");
    StartGame({"-location", "room"});
    FinishLoads();
    Frame();
    ASSERT_TRUE(game->IsInGame());
    Record()->mEvents["on_main_menu"] = "room.menu";
  }
  void Click(cGameMenuWindow* menu, const char* button) {
    menu->FindDescendantByMarker(button)->FireEvent(cNameId("on_click"));
  }
  // The menu opened and played in until it works.
  cGameMenuWindow* Open() {
    cGameMenuWindow* menu = cGameMenuWindow::Open();
    for (int i = 0; i < 8; ++i) Frame();
    return menu;
  }
};

TEST_F(GameMenu, OpensOnceAboveThePlayAndTheOptionsAboveIt) {
  cGameMenuWindow* menu = Open();
  EXPECT_EQ(cGameMenuWindow::Current(), menu);
  EXPECT_EQ(cGameMenuWindow::Open(), menu);
  EXPECT_EQ(menu->GetParent(), cGameScene::Instance()->GetRoot());
  EXPECT_EQ(menu->GetState(), cPopupWindow::kWorking);
  EXPECT_EQ(menu->GetSortKey(), 90);
  EXPECT_EQ(menu->FindChild("back")->GetSortKey(), 90);
  EXPECT_EQ(cGameScene::Instance()->GetModalTop(), menu);

  Click(menu, "options");
  cOptionsWindow* options = menu->GetOptionsWindow();
  ASSERT_NE(options, nullptr);
  Frame();
  EXPECT_EQ(options->GetParent(), menu);
  EXPECT_EQ(options->GetSortKey(), 95);
  EXPECT_TRUE(options->IsOpen());
  Click(menu, "options");
  EXPECT_EQ(menu->GetOptionsWindow(), options);
  EXPECT_TRUE(options->IsOpen());
}

TEST_F(GameMenu, AMessageBoxOpenBeforeTheMenuCloses) {
  ShowMessageOk(u"t", u"m", cObjectDelegatePtr());
  Frame();
  ASSERT_TRUE(GetMessageBoxOk()->IsOpen());
  Open();
  EXPECT_FALSE(GetMessageBoxOk()->IsOpen());
}

TEST_F(GameMenu, GameGoesBackToPlay) {
  cGameMenuWindow* menu = Open();
  Click(menu, "game");
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(cGameMenuWindow::Current(), nullptr);
  EXPECT_TRUE(game->IsInGame());
  EXPECT_EQ(CountOf(LogText(), "room: main menu"), 0);
}

TEST_F(GameMenu, ExitReturnsToTheMainMenuOnceTheMenuHasDisappeared) {
  cPopupWindow* panel = game->GetPanelHolder().GetWindow();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->IsVisible());
  cGameMenuWindow* menu = Open();
  Click(menu, "exit");
  EXPECT_TRUE(menu->IsExitRequested());
  Frame();  // the disappear animation (0.5 s) still plays
  EXPECT_EQ(menu->GetState(), cPopupWindow::kDisappearing);
  EXPECT_TRUE(game->IsInGame());
  for (int i = 0; i < 8 && cGameMenuWindow::Current(); ++i) Frame();
  EXPECT_EQ(cGameMenuWindow::Current(), nullptr);
  EXPECT_FALSE(game->IsInGame());
  EXPECT_EQ(CountOf(LogText(), "room: main menu"), 1);
  EXPECT_FALSE(panel->IsVisible());
}

// The program ends while the menu disappears after "exit": the game goes, then the scene
// with the menu, and no return to the main menu starts on the way.
TEST_F(GameMenu, ExitDuringShutdownDoesNothing) {
  cGameMenuWindow* menu = Open();
  Click(menu, "exit");
  Frame();
  ASSERT_EQ(cGameMenuWindow::Current(), menu);
  game->CloseAll();
  game.reset();
  delete cGameScene::Peek();
  EXPECT_EQ(cGameMenuWindow::Current(), nullptr);
  EXPECT_EQ(CountOf(LogText(), "room: main menu"), 0);
}

}  // namespace
