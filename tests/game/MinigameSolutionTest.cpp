// Every registered minigame is won in the program, headless, by its scripted solution;
// and every minigame that has its factory has a solution row (a lost registration, or a
// minigame built without its row, fails here).
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "MinigameSolutions.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/cMessageBox.h"
#include "game_scene/source/object/cTextVisual.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/cMinigame.h"
#include "sources/cGameProfile.h"

namespace {

// The vector is a function-local static because rows are added from file-scope constants in other
// test files, and C++ leaves the order of such initializers across files unspecified. The first
// call builds it, whoever makes it.
std::vector<MinigameSolution>& Rows() {
  static std::vector<MinigameSolution> rows;
  return rows;
}

}  // namespace

// Takes a row without looking for its name among the others; a name added twice is reported by
// EveryBuiltMinigameHasOneAndEveryOneHasItsMinigame.
bool AddMinigameSolution(const MinigameSolution& row) {
  Rows().push_back(row);
  return true;
}

const std::vector<MinigameSolution>& MinigameSolutions() { return Rows(); }

// The pointer leads into the vector itself, so it holds only while no further row is added. With
// two rows of one name the first is found.
const MinigameSolution* FindMinigameSolution(const std::string& name) {
  for (const MinigameSolution& row : Rows()) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

// This only queues the wait; the lambda runs later, frame by frame, inside Run. A click takes
// three frames: aim, press, release. Two queued clicks therefore take six frames, and decide() is
// asked again on the seventh.
void DriveMinigame(GameSession& session, const std::string& what, std::function<bool(cClickQueue& clicks)> decide,
                   int maxFrames) {
  struct State {
    cClickQueue clicks;
    int phase = 0;  // 0 nothing under way, 1 aimed, 2 pressed
  };
  // Shared, because the drive goes on after this function has returned and a std::function must be
  // copyable: every copy of the lambda has to see the same queue and phase.
  auto state = std::make_shared<State>();
  session.WaitUntil(what, [state, decide]() {
    switch (state->phase) {
      case 1:
        GameSession::SetLeftButton(true);
        state->phase = 2;
        return false;
      case 2:
        GameSession::SetLeftButton(false);
        state->phase = 0;
        return false;
      default:
        break;
    }
    // The queue holds plain pointers, so a queued object must still exist when its turn comes.
    if (!state->clicks.empty()) {
      GameSession::AimAt(state->clicks.front());
      state->clicks.pop_front();
      state->phase = 1;
      return false;
    }
    // Answering true ends the drive at once: clicks queued in that same call are not played.
    return decide(state->clicks);
  }, maxFrames);
}

cGameObject* MinigamePart(const std::string& path) {
  cMinigame* running = cMinigame::GetRunning();
  return running ? running->FindByPath(path) : nullptr;
}

std::u16string MinigameText(const char* marker) {
  cGameObject* object = cMinigame::GetRunning() ? cMinigame::GetRunning()->FindDescendantByMarker(marker) : nullptr;
  auto* text = object ? dynamic_cast<cTextVisual*>(object->GetVisual()) : nullptr;
  return text ? text->GetText() : u"(none)";
}

// Another message box may be the current one, and this one may still be fading, so both its
// identity and its working state are checked before its button is handed out.
cGameObject* YesNoAnswer(const char* marker) {
  cModalWindow* box = GetCurrentMessageBox();
  return box && box == GetMessageBoxYesNo() && box->GetState() == cPopupWindow::kWorking
             ? box->FindDescendantByMarker(marker)
             : nullptr;
}

namespace {

void WaitForTheMinigameAtWork(GameSession& session, const std::string& name) {
  session.WaitUntil("the minigame at work", [name]() {
    cMinigame* running = cMinigame::GetRunning();
    return running && running->GetName() == cNameId(name) && running->GetState() == cPopupWindow::kWorking;
  }, 120);
}

class MinigameSolved : public ::testing::TestWithParam<MinigameSolution> {};

TEST_P(MinigameSolved, IsWonByItsScriptedSolution) {
  const MinigameSolution& row = GetParam();
  GameSession session;
  WaitForTheMinigameAtWork(session, row.name);
  row.steps(session, row.name);
  bool won = false;
  // The win is kept once seen, since the minigame no longer exists when the checks after Run read
  // it.
  session.WaitUntil("the win", [&won]() {
    cMinigame* running = cMinigame::GetRunning();
    won = won || (running && running->IsWon());
    return won;
  }, row.frameBudget);
  // Three outcomes can be told apart in a failure: "(not read)" when the minigame never went, "(no
  // record)" without a profile, and the name itself when the record kept it.
  std::string nameLeft = "(not read)";
  session.WaitUntil("the minigame gone", [&nameLeft]() {
    if (cMinigame::GetRunning()) return false;
    nameLeft = cGameProfile::Current() ? cGameProfile::Current()->mCurrentMinigame : "(no record)";
    return true;
  }, 120);
  // The steps queued above play here, so the locals they capture by reference must live until it
  // returns. The 400 frames beyond the row's budget cover the waits before and after the win, up
  // to 120 each.
  session.Run("-minigame " + row.name, row.frameBudget + 400);
  EXPECT_EQ(session.Failure(), "") << session.FramesRun() << " frames\n" << session.LogText();
  EXPECT_TRUE(won);
  EXPECT_EQ(nameLeft, "");
}

INSTANTIATE_TEST_SUITE_P(Registered, MinigameSolved, ::testing::ValuesIn(MinigameSolutions()),
                         [](const ::testing::TestParamInfo<MinigameSolution>& info) { return info.param.name; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(MinigameSolved);

TEST(MinigameSolutions, EveryBuiltMinigameHasOneAndEveryOneHasItsMinigame) {
  std::set<std::string> built, solved;
  for (const cMinigameRow& row : MinigameRows()) {
    if (row.factory) built.insert(row.getId().GetString());
  }
  for (const MinigameSolution& row : MinigameSolutions()) {
    // insert() answers false in its second member when the name was there already, which is how a
    // doubled row shows.
    EXPECT_TRUE(solved.insert(row.name).second) << "two rows for " << row.name;
    // The aliases build the plain classes.
    if (row.name.rfind("mg_bonus_", 0) != 0) {
      EXPECT_EQ(built.count(row.name), 1u) << row.name << " has no factory";
    }
  }
  for (const std::string& name : built) EXPECT_EQ(solved.count(name), 1u) << name << " has no scripted solution";
}

// Started on its own and won: the main menu comes once the solved board has faded out,
// never over its "Solved!", however soon the menu is loaded.
TEST(MinigameLoneEnd, TheMainMenuShowsOnlyOnceTheSolvedBoardHasGone) {
  const std::string name = "mgame_l08_ropes";
  const MinigameSolution* row = FindMinigameSolution(name);
  ASSERT_NE(row, nullptr);
  GameSession session;
  WaitForTheMinigameAtWork(session, name);
  row->steps(session, name);
  session.WaitUntil("the win", []() { return cMinigame::GetRunning() && cMinigame::GetRunning()->IsWon(); }, row->frameBudget);
  int bothShown = 0;
  session.WaitUntil("the main menu", [&name, &bothShown]() {
    cGameObject* menu = GameSession::Find("main_menu");
    cGameObject* board = GameSession::Find(name);
    // Counted on each frame up to the menu's opening, so that a single frame with both on screen
    // is enough to fail.
    if (menu && menu->IsVisibleInTree() && board && board->IsVisibleInTree()) ++bothShown;
    // Frames as long as the program's own, so that the menu's load ends when it would.
    std::this_thread::sleep_for(std::chrono::duration<float>(GameSession::kFrameSeconds));
    return GameSession::IsOpenWindow("main_menu");
  }, 600);
  session.Run("-minigame " + name, row->frameBudget + 1000);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  EXPECT_EQ(bothShown, 0) << "frames with the menu over the solved board";
}

}  // namespace
