// A minigame started on its own ("-minigame NAME"), won or left: the program goes on from
// the main menu, with the game panel gone, instead of leaving an empty screen.
#include <cerrno>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "../GameSession.h"
#include "../MinigameSolutions.h"
#include "game_scene/source/cProfileManager.h"
#include "minigames/cMinigame.h"
#include "sources/cGame.h"
#include "sources/cGameMenuWindow.h"
#include "sources/cGamePanel.h"
#include "sources/cGameProfile.h"
#include "support/FileFaults.h"
#include "support/TempFolder.h"

namespace {

enum class End { kWon, kLeft };

// The steps of a lone minigame, once it works: solved, or left by the panel's exit.
void PlayTheMinigame(GameSession& session, const std::string& name, End end) {
  session.WaitUntil("the minigame at work", []() {
    cMinigame* running = cMinigame::GetRunning();
    return running && running->GetState() == cPopupWindow::kWorking;
  }, 120);
  if (end == End::kWon) {
    const MinigameSolution* solution = FindMinigameSolution(name);
    ASSERT_NE(solution, nullptr);
    solution->steps(session, name);
  } else {
    session.ClickFound("the panel's exit", []() { return GameSession::Panel()->FindDescendantByMarker("exit"); });
  }
}

class LoneMinigame : public ::testing::TestWithParam<End> {};

TEST_P(LoneMinigame, EndsInTheMainMenu) {
  const std::string name = "mgame_l09_map";
  GameSession session;
  PlayTheMinigame(session, name, GetParam());
  session.WaitUntil("the minigame gone", []() { return cMinigame::GetRunning() == nullptr; }, 600);
  session.WaitUntil("the main menu", []() { return GameSession::IsOpenWindow("main_menu"); }, 120);
  bool panelShown = true;
  session.Do([&panelShown]() { panelShown = GameSession::Panel() && GameSession::Panel()->IsOpen(); });
  session.Frames(30);
  session.Run("-minigame " + name, 1200);
  EXPECT_EQ(session.Failure(), "") << session.FramesRun() << " frames\n" << session.LogText();
  EXPECT_FALSE(panelShown);
}

INSTANTIATE_TEST_SUITE_P(Ends, LoneMinigame, ::testing::Values(End::kWon, End::kLeft),
                         [](const ::testing::TestParamInfo<End>& info) {
                           return std::string(info.param == End::kWon ? "Won" : "Left");
                         });

// A game under way at the shore, saved at exit; then a start of its own, played and ended
// in the main menu by each road back, or a plain start that only shows the menu: at the
// close the player's files are byte for byte what they were, and the record the main
// menu's Play goes on with is the saved game. The menu looks at the record's completion
// mark, which an unfinished game does not hold: a look that created it would grow the slot.
enum class Lone { kMinigameWon, kMinigameLeft, kLocation, kScript, kScriptRestart, kPlain };

class LoneStart : public ::testing::TestWithParam<Lone> {};

// The panel's "Menu", then the in-game menu's "Main menu".
void LeaveByTheMenus(GameSession& session) {
  session.ClickObject("games_panel\\menu");
  session.WaitUntil("the in-game menu", []() { return GameSession::IsWorking(cGameMenuWindow::Current()); }, 60);
  session.ClickObject("window_game_menu\\exit");
}

TEST_P(LoneStart, LeavesTheSavedGameAsItWas) {
  GameSession session;
  session.NameFirstProfile(u"Kira");
  session.ClickObject("main_menu\\start");
  session.WaitUntil("the difficulty window", []() { return GameSession::IsOpenWindow("window_difficulty"); }, 120);
  session.Frames(2);
  session.ClickObject("window_difficulty\\ok");
  session.WaitForLog("shore: run", 600);
  session.Frames(2);
  session.Run("", 2000);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  const std::string folder = session.DataRoot() + "Nimbrel/Kelvarin_OskamereWQ/";
  const std::string slot = ReadFileText(folder + "slot0.slot");
  const std::string index = ReadFileText(folder + "profile_desc.info");
  ASSERT_GT(slot.size(), 131u) << "a game under way";
  ASSERT_EQ(slot.find("game_complete"), std::string::npos) << "an unfinished game holds no completion mark";

  const std::string minigame = "mgame_l09_map";
  std::string commandLine;
  switch (GetParam()) {
    case Lone::kMinigameWon:
    case Lone::kMinigameLeft:
      commandLine = "-minigame " + minigame;
      PlayTheMinigame(session, minigame, GetParam() == Lone::kMinigameWon ? End::kWon : End::kLeft);
      break;
    case Lone::kLocation:
      commandLine = "-location demo_shore";
      session.WaitForLog("shore: run", 600);
      LeaveByTheMenus(session);
      break;
    case Lone::kScript:
      commandLine = "-script to_test_location";
      session.WaitForLog("test_location: run", 600);
      LeaveByTheMenus(session);
      break;
    case Lone::kScriptRestart:
      // The script asks for a restart and goes back to the menu itself.
      commandLine = "-script restart_next_game";
      break;
    case Lone::kPlain:
      break;
  }
  session.WaitUntil("the main menu", []() { return GameSession::IsOpenWindow("main_menu"); }, 300);
  std::u16string player;
  int difficulty = -2;
  bool restart = true;
  session.Do([&]() {
    const cGameProfile* record = cGameProfile::Current();
    player = record ? record->GetName() : u"";
    difficulty = record ? record->mDifficulty : -2;
    restart = record && record->mRestartRequest;
  });
  session.Frames(2);
  session.Run(commandLine, 3000);
  EXPECT_EQ(session.Failure(), "") << session.FramesRun() << " frames\n" << session.LogText();
  EXPECT_EQ(player, u"Kira");
  EXPECT_EQ(difficulty, 0) << "Play goes on with the saved game, without asking for the difficulty";
  EXPECT_FALSE(restart) << "the lone run's restart is its own";
  EXPECT_EQ(ReadFileText(folder + "slot0.slot"), slot);
  EXPECT_EQ(ReadFileText(folder + "profile_desc.info"), index);
  EXPECT_TRUE(FileExists(folder + "config.xml"));
}

INSTANTIATE_TEST_SUITE_P(Starts, LoneStart,
                         ::testing::Values(Lone::kMinigameWon, Lone::kMinigameLeft, Lone::kLocation, Lone::kScript,
                                           Lone::kScriptRestart, Lone::kPlain),
                         [](const ::testing::TestParamInfo<Lone>& info) {
                           switch (info.param) {
                             case Lone::kMinigameWon: return std::string("MinigameWon");
                             case Lone::kMinigameLeft: return std::string("MinigameLeft");
                             case Lone::kLocation: return std::string("Location");
                             case Lone::kScript: return std::string("Script");
                             case Lone::kScriptRestart: return std::string("ScriptRestart");
                             case Lone::kPlain: return std::string("Plain");
                           }
                           return std::string();
                         });

// An index that exists but cannot be read names no player, and cannot be written: the
// player a lone start makes plays, but no slot is written that no index names, and the
// files on disk stay as they were.
TEST(LoneStartWithoutTheIndex, WritesNoSlotTheIndexCannotName) {
  GameSession session;
  session.NameFirstProfile(u"Kira");
  session.Run("", 1000);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  const std::string folder = session.DataRoot() + "Nimbrel/Kelvarin_OskamereWQ/";
  const std::string slot = ReadFileText(folder + "slot0.slot");
  const std::string index = ReadFileText(folder + "profile_desc.info");
  ASSERT_FALSE(slot.empty());

  FileFaultScope unreadable(platform::FileOperation::kOpenRead, "profile_desc.info", 0,
                            platform::FileError::kNoAccess);
  const std::string minigame = "mgame_l09_map";
  PlayTheMinigame(session, minigame, End::kLeft);
  session.WaitUntil("the main menu", []() { return GameSession::IsOpenWindow("main_menu"); }, 300);
  std::u16string player;
  session.Do([&player]() {
    const cGameProfile* record = cGameProfile::Current();
    player = record ? record->GetName() : u"";
  });
  session.Frames(2);
  session.Run("-minigame " + minigame, 3000);
  EXPECT_EQ(session.Failure(), "") << session.FramesRun() << " frames\n" << session.LogText();
  EXPECT_EQ(player, u"Player");
  EXPECT_FALSE(FileExists(folder + "slot1.slot"));
  EXPECT_EQ(ReadFileText(folder + "slot0.slot"), slot);
  EXPECT_EQ(ReadFileText(folder + "profile_desc.info"), index);
  const std::string refusal = "slot1.slot', as the index cannot be saved: " + std::string(std::strerror(EACCES)) + "\n";
  EXPECT_NE(session.LogText().find(refusal), std::string::npos) << session.LogText();
}

}  // namespace
