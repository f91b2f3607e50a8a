// The main road of the game, played headless on the sample data by a scripted player.
#include <gtest/gtest.h>

#include "GameSession.h"
#include "basic/source/win32/Folders.h"
#include "game_scene/source/cMessageBox.h"
#include "game_scene/source/cPopupWindow.h"
#include "sources/cGame.h"
#include "sources/cGameLocation.h"
#include "sources/cGameProfile.h"
#include "sources/cLoadingScreen.h"
#include "platform/input/input.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

constexpr std::uint8_t kEnter = 0x1C;

// The session calls queue up steps, and Run plays them. The lambdas therefore write to the locals
// later, so those must outlive Run, and their values may be checked only after it.
TEST(GameRoad, NoProfileToTheShoreThroughTheMenusAndTheLoadingScreen) {
  GameSession session;
  // No profile yet: the menu asks for a name.
  session.NameFirstProfile(u"Tester");
  session.WaitUntil("the profile", []() { return cGameProfile::Current() && cGameProfile::Current()->GetName() == u"Tester"; },
                    1);
  session.ClickObject("main_menu\\start");
  session.ChooseTheDifficulty();
  double shown = 0;
  session.WaitUntil("the loading screen", [&]() { return gGame->GetLoadingScreen()->IsOpen(); }, 120);
  // The clock is read in a step of its own, right after the wait for the loading screen has ended;
  // read directly here, it would give the time before the program had started.
  session.Do([&]() { shown = session.GameSeconds(); });
  session.WaitForLog("shore: run", 400);
  double ran = 0;
  int chosen = -1;
  std::string story;
  session.Do([&]() {
    ran = session.GameSeconds();
    chosen = cGameProfile::Current()->mDifficulty;
    story = cGameProfile::Current()->GetVariable(cNameId("global"), "story");
    EXPECT_TRUE(gGame->IsInGame());
    EXPECT_NE(gGame->GetCurrentLocation(), nullptr);
    EXPECT_TRUE(gGame->GetCurrentLocation()->IsVisible());
  });
  session.Frames(2);
  EXPECT_EQ(session.Run("", 2000), 0);
  EXPECT_EQ(session.Failure(), "") << session.LogText();
  // The location may run only after the loading screen's minimum time, however fast the data
  // loads.
  EXPECT_GE(ran - shown, cLoadingScreen::kMinimumSeconds);
  EXPECT_EQ(CountOf(session.LogText(), "shore: load"), 1);
  // Easy was chosen, the profile exists on disk.
  EXPECT_EQ(chosen, 0);
  EXPECT_EQ(story, "begun");
}

TEST(GameRoad, AFirstProfileThenTheExitQuestionEndsTheProgramAndLeavesItsFiles) {
  GameSession session;
  session.NameFirstProfile(u"Kira");
  session.QuitFromTheMainMenu();
  EXPECT_EQ(session.Run("", 2000), 0);
  // Here this text is the expected result: the exit question ends the program before the script of
  // steps is used up.
  EXPECT_EQ(session.Failure(), "steps left when the program ended") << session.LogText();
  const std::string settings = session.DataRoot() + "Nimbrel/Kelvarin_OskamereWQ/";
  EXPECT_TRUE(FileExists(settings + "config.xml"));
  EXPECT_TRUE(FileExists(settings + "slot0.slot"));
  // The index names the typed profile (UTF-16) and its slot.
  const std::string index = ReadFileText(settings + "profile_desc.info");
  // The length 8 is needed because the text contains zero bytes: without it the string would end
  // after "K". Four letters of two bytes each make 8.
  EXPECT_NE(index.find(std::string("K\0i\0r\0a\0", 8)), std::string::npos);
  EXPECT_NE(index.find("slot0.slot"), std::string::npos);
}

}  // namespace
