// A minigame started on its own ("-minigame NAME"), won or left: the program goes on from
// the main menu, with the game panel gone, instead of leaving an empty screen.
#include <string>

#include <gtest/gtest.h>

#include "../GameSession.h"
#include "../MinigameSolutions.h"
#include "minigames/cMinigame.h"
#include "sources/cGame.h"
#include "sources/cGamePanel.h"

namespace {

enum class End { kWon, kLeft };

class LoneMinigame : public ::testing::TestWithParam<End> {};

TEST_P(LoneMinigame, EndsInTheMainMenu) {
  const std::string name = "mgame_l09_map";
  GameSession session;
  session.WaitUntil("the minigame at work", []() {
    cMinigame* running = cMinigame::GetRunning();
    return running && running->GetState() == cPopupWindow::kWorking;
  }, 120);
  if (GetParam() == End::kWon) {
    const MinigameSolution* solution = FindMinigameSolution(name);
    ASSERT_NE(solution, nullptr);
    solution->steps(session, name);
  } else {
    session.ClickFound("the panel's exit", []() { return GameSession::Panel()->FindDescendantByMarker("exit"); });
  }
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

}  // namespace
