// The game's main menu: its start and credits, the extras button and the extras screen
// opened once by itself, and the developer keys that switch the completion marks.
#include <string>

#include "GameTestSupport.h"
#include "game_scene/source/cMenuContainer.h"
#include "sources/cExtrasScreen.h"
#include "sources/cMainMenuGame.h"

namespace {

constexpr std::uint8_t kF8 = 0x42;
constexpr std::uint8_t kU = 0x16;

class MainMenuGame : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // With the marker "*" an object is found by its own name as marker, which is how Child reaches
    // "wq" and "wq_lock". The menu_extra scene is left out here and added by WithExtras where a
    // test needs it.
    AddScene("main_menu", "<object name=\"start\" marker=\"*\"/><object name=\"credits\" marker=\"*\"/>"
                          "<object name=\"wq\" marker=\"*\"/><object name=\"wq_lock\" marker=\"*\"/>");
    AddScene("credits", "<object name=\"names\"/>");
    AddScene("form", "<object name=\"part\"/>");
  }
  // The game without its intro, and a menu under the root.
  cMainMenuGame* OpenMenu() {
    StartGame({"-form", "form"});
    // The menu hangs under the scene root and no test deletes it. It can also remove itself, as it
    // does once the extras screen works, and the returned pointer is dead from then on.
    auto* menu = new cMainMenuGame(cNameId("main_menu"), cGameScene::Instance()->GetRoot());
    menu->Show();
    Frame();
    return menu;
  }
  // Call this before OpenMenu, since the menu decides about its extras button when it is shown.
  void WithExtras() { AddScene("menu_extra", "<object name=\"back\"/>"); }
  cGameObject* Child(cMainMenuGame* menu, const char* marker) { return menu->FindDescendantByMarker(marker); }
  // This needs a profile, because Record() is null without one. A variable read for the first time
  // is created empty.
  std::map<std::string, std::string>& Global() { return Record()->mVariables[cNameId("global")]; }
  // Each change of the key gets its own frame, so the release is noticed and a second press of the
  // same key counts as a new one.
  void Press(std::uint8_t scanCode) {
    platform::InjectKey(scanCode, true);
    Frame();
    platform::InjectKey(scanCode, false);
    Frame();
  }
};

TEST_F(MainMenuGame, WithoutTheExtrasSceneNeitherExtrasButtonShows) {
  CreateProfile(u"Tester");
  Global()["game_complete"] = "true";
  cMainMenuGame* menu = OpenMenu();
  EXPECT_FALSE(Child(menu, "wq")->IsVisible());
  EXPECT_FALSE(Child(menu, "wq_lock")->IsVisible());
  EXPECT_EQ(RootChild("menu_extra"), nullptr);
  // The mark stays unset because nothing was opened, so the single automatic opening is not used
  // up.
  EXPECT_FALSE(Record()->mExtrasShown);
}

TEST_F(MainMenuGame, WithTheExtrasSceneOnlyTheButtonShows) {
  WithExtras();
  cMainMenuGame* menu = OpenMenu();
  EXPECT_TRUE(Child(menu, "wq")->IsVisible());
  EXPECT_FALSE(Child(menu, "wq_lock")->IsVisible());
  EXPECT_TRUE(Child(menu, "wq")->HasHandler(cNameId("on_click")));
}

TEST_F(MainMenuGame, ACompleteGameOpensTheExtrasOnceForTheRecord) {
  WithExtras();
  CreateProfile(u"Tester");
  // The value "1" counts as complete here, just as "true" does, although the developer key treats
  // the two differently.
  Global()["game_complete"] = "1";
  cMainMenuGame* menu = OpenMenu();
  Frame();
  auto* extras = static_cast<cPopupWindow*>(RootChild("menu_extra"));
  ASSERT_NE(extras, nullptr);
  EXPECT_TRUE(extras->IsOpen());
  EXPECT_TRUE(Record()->mExtrasShown);
  // The screen is removed by hand so that the second Show would visibly create a new one if the
  // record's mark did not prevent it.
  delete extras;
  menu->Show();
  Frame();
  EXPECT_EQ(RootChild("menu_extra"), nullptr);
}

TEST_F(MainMenuGame, TheExtrasButtonOpensOneScreenAfterItsAnimation) {
  WithExtras();
  cMainMenuGame* menu = OpenMenu();
  // The screen exists as soon as the call returns but opens only in a later frame. A second click
  // in between must find the same screen and not create another.
  menu->OnExtras();
  cPopupWindow* extras = menu->GetExtrasScreen();
  ASSERT_NE(extras, nullptr);
  EXPECT_NE(dynamic_cast<cExtrasScreen*>(extras), nullptr);
  menu->OnExtras();
  EXPECT_EQ(menu->GetExtrasScreen(), extras);
  Frame();
  EXPECT_TRUE(extras->IsOpen());
  EXPECT_TRUE(extras->HasHandler(cNameId("on_exit")));
  // Once the screen works the menu goes.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(RootChild("main_menu"), nullptr);
  EXPECT_NE(RootChild("menu_extra"), nullptr);
}

TEST_F(MainMenuGame, TheDeveloperKeysSwitchBothMarksOnlyInCheatMode) {
  CreateProfile(u"Tester");
  Global()["game_complete"] = "1";
  OpenMenu();
  Press(kF8);
  EXPECT_EQ(Global()["game_complete"], "1");
  cProfileManager::Instance()->SetCheatMode(true);
  Press(kF8);  // "1" is not "true": on
  EXPECT_EQ(Global()["game_complete"], "true");
  EXPECT_EQ(Global()["extra_game_complete"], "true");
  // Both marks stand at "true" after F8, and this key takes them both to "false".
  Press(kU);
  EXPECT_EQ(Global()["game_complete"], "false");
  EXPECT_EQ(Global()["extra_game_complete"], "false");
}

TEST_F(MainMenuGame, StartWithoutAProfileLeavesTheMenuShown) {
  cMainMenuGame* menu = OpenMenu();
  ASSERT_EQ(Record(), nullptr);
  // Without a record the start is ignored: the menu stays open and no difficulty window is
  // created.
  menu->OnStart();
  EXPECT_TRUE(menu->IsOpen());
  EXPECT_EQ(game->GetDifficultyHolder().GetWindow(), nullptr);
}

TEST_F(MainMenuGame, StartHidesTheMenuAndStartsTheGame) {
  CreateProfile(u"Tester");
  cMainMenuGame* menu = OpenMenu();
  menu->OnStart();
  EXPECT_EQ(menu->GetState(), cPopupWindow::kDisappearing);
  // The difficulty window is there when OnStart returns, while the menu is still fading out.
  EXPECT_NE(game->GetDifficultyHolder().GetWindow(), nullptr);
}

TEST_F(MainMenuGame, CreditsPlayAndLeadBackToTheMenu) {
  cMainMenuGame* menu = OpenMenu();
  menu->OnCredits();
  EXPECT_EQ(menu->GetState(), cPopupWindow::kDisappearing);
  Frame();
  // The credits play in a container named "logo_manager" under the root, with the credits scene as
  // its single item.
  auto* credits = static_cast<cMenuContainer*>(RootChild("logo_manager"));
  ASSERT_NE(credits, nullptr);
  ASSERT_EQ(credits->GetItems().size(), 1u);
  EXPECT_EQ(credits->GetItems().front()->GetName(), cNameId("credits"));
  // Hiding the only item ends the credits early. The menu may still be loading four frames later,
  // so either a running load or a finished window is accepted.
  credits->GetItems().front()->Hide();
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_TRUE(game->GetMainMenuHolder().IsLoading() || game->GetMainMenuHolder().GetWindow());
}

}  // namespace
