// The door sliders: won in the program by up_0, up_1, up_1, down_3, each once the sliders
// have stopped; and the start, the coupled buttons, the waits and the win in a game
// fixture.
#include <array>
#include <string>

#include "../MinigameSolutions.h"
#include "SampleMinigameFixture.h"
#include "game_scene/source/object/cMotionPlayer.h"
#include "minigames/cMgDoor.h"

namespace {

using Positions = std::array<std::int32_t, cMgDoor::kSliders>;

cMgDoor* Door() { return dynamic_cast<cMgDoor*>(cMinigame::GetRunning()); }

// Where the slider stands in the minigame (its world matrix follows at the next frame).
float Height(cGameObject* slider) { return slider->GetLocalMatrix().m[3][1]; }

void SolveDoor(GameSession& session, const std::string& name) {
  for (const char* button : {"up_0", "up_1", "up_1", "down_3"}) {
    session.WaitUntil("the sliders at rest", []() { return Door() && !Door()->IsMoving(); }, 90);
    session.ClickObject(name + "\\" + button);
  }
}

const bool kRow = AddMinigameSolution({"mgame_l10_door", &SolveDoor, 200});

class DoorSliders : public SampleMinigame {
 protected:
  // At work once faded in; the game panel shown with it takes the clicks until it has
  // appeared too.
  cMgDoor* StartDoor(const std::string& objects = "") {
    auto* door = dynamic_cast<cMgDoor*>(StartWorking("mgame_l10_door", {}, objects));
    Frames(0.6f);
    return door;
  }
  void Press(cMgDoor* door, const std::string& button) { ClickOn(door->FindChild(button)); }
  // Until nothing moves, at most three seconds.
  void Settle(cMgDoor* door) {
    for (int i = 0; i < 60 && door->IsMoving(); ++i) Frame(0.05f);
  }
};

TEST_F(DoorSliders, ShowPosesTheStartAtOnceUnsolvedAndFadesIn) {
  auto* door = dynamic_cast<cMgDoor*>(Start("mgame_l10_door"));
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->GetPositions(), (Positions{1, 0, 2, 3}));
  EXPECT_FALSE(door->IsMoving());
  EXPECT_EQ(door->GetState(), cPopupWindow::kAppearing);
  EXPECT_EQ(door->GetFadeColor().a, 0.0f);
  EXPECT_FALSE(door->IsWon());
  for (int i = 0; i < cMgDoor::kSliders; ++i)
    EXPECT_FLOAT_EQ(Height(door->GetSlider(i)), 310.0f + 40.0f * static_cast<float>(door->GetPositions()[i]))
        << "slider " << i;
}

// A press begun in the door's first frames, before a frame has drawn it, was aimed at the
// screen before: a quick one, or one held until the door shows, opens no help and moves
// no slider; the next press does.
struct EarlyPress {
  const char* label;
  const char* part;
  int heldFrames;
};

void PrintTo(const EarlyPress& c, std::ostream* out) { *out << c.label; }

class DoorBeforeItIsDrawn : public DoorSliders, public ::testing::WithParamInterface<EarlyPress> {};

TEST_P(DoorBeforeItIsDrawn, APressBegunThenMovesNothing) {
  const EarlyPress& c = GetParam();
  auto* door = dynamic_cast<cMgDoor*>(Start("mgame_l10_door"));
  ASSERT_NE(door, nullptr);
  // What lies behind is at work, as a location is, and lets the input through.
  auto* behind = dynamic_cast<cPopupWindow*>(RootChild("form"));
  ASSERT_NE(behind, nullptr);
  behind->SetState(cPopupWindow::kWorking);
  door->UpdateHierarchy(true, true);
  PointAt(door->FindChild(c.part));
  SampleMinigame::Press(0.05f);
  for (int i = 0; i < c.heldFrames; ++i) Frame(0.05f);
  Release(0.05f);
  Frames(1.0f);
  ASSERT_EQ(door->GetState(), cPopupWindow::kWorking);
  EXPECT_FALSE(door->IsHelpShown());
  EXPECT_FALSE(door->IsMoving());
  EXPECT_EQ(door->GetPositions(), (Positions{1, 0, 2, 3}));
  ClickOn(door->FindChild(c.part));
  EXPECT_TRUE(door->IsHelpShown() || door->IsMoving()) << "the door took no press once shown";
}

INSTANTIATE_TEST_SUITE_P(Presses, DoorBeforeItIsDrawn,
                         ::testing::Values(EarlyPress{"ATapOnAnArrow", "up_0", 0},
                                           EarlyPress{"AnArrowHeldUntilItShows", "down_3", 20},
                                           EarlyPress{"ATapOnTheHelp", "b_info", 0},
                                           EarlyPress{"TheHelpHeldUntilItShows", "b_info", 20}),
                         [](const ::testing::TestParamInfo<EarlyPress>& info) { return std::string(info.param.label); });

// Each button from the state the one before left: its slider one way, the coupled one the
// other way, nothing else.
TEST_F(DoorSliders, EachButtonMovesItsSliderAndTheCoupledOneTheOtherWay) {
  struct Case {
    const char* button;
    Positions change;
  };
  const Case cases[] = {{"up_0", {1, 0, -1, 0}},   {"up_1", {0, 1, 0, -1}},   {"up_2", {0, 0, 1, 0}},
                        {"up_3", {-1, 0, 0, 1}},   {"down_0", {-1, 0, 1, 0}}, {"down_1", {0, -1, 0, 1}},
                        {"down_2", {0, 0, -1, 0}}, {"down_3", {1, 0, 0, -1}}};
  cMgDoor* door = StartDoor();
  ASSERT_NE(door, nullptr);
  for (const Case& c : cases) {
    Positions expected = door->GetPositions();
    for (int i = 0; i < cMgDoor::kSliders; ++i) expected[i] = (expected[i] + c.change[i] + 4) % 4;
    Press(door, c.button);
    EXPECT_TRUE(door->IsMoving()) << c.button;
    Settle(door);
    EXPECT_EQ(door->GetPositions(), expected) << c.button;
  }
}

TEST_F(DoorSliders, AClickWhileASliderMovesIsNotQueued) {
  cMgDoor* door = StartDoor();
  Press(door, "up_2");
  Press(door, "up_1");
  EXPECT_EQ(door->GetPendingSteps(), (Positions{0, 0, 0, 0}));
  Settle(door);
  EXPECT_EQ(door->GetPositions(), (Positions{1, 0, 3, 3}));
}

// Forward from 3 and back from 0 both take the fourth clip: up_3 at the start turns
// slider 3 over to 0 and slider 0 back to 0; down_1 takes slider 1 from 0 back to 3.
TEST_F(DoorSliders, TheFourthClipJoinsThreeAndZeroBothWays) {
  cMgDoor* door = StartDoor();
  Press(door, "up_3");
  cMotionPlayer* over = door->GetSlider(3)->GetMotionPlayer();
  cMotionPlayer* back = door->GetSlider(0)->GetMotionPlayer();
  EXPECT_EQ(over->GetCurrentId(), cNameId("slide_4"));
  EXPECT_FALSE(over->TestFlags(cAnimatable::kBackwards));
  EXPECT_EQ(back->GetCurrentId(), cNameId("slide_1"));
  EXPECT_TRUE(back->TestFlags(cAnimatable::kBackwards));
  Settle(door);
  Press(door, "down_1");
  cMotionPlayer* under = door->GetSlider(1)->GetMotionPlayer();
  EXPECT_EQ(under->GetCurrentId(), cNameId("slide_4"));
  EXPECT_TRUE(under->TestFlags(cAnimatable::kBackwards));
  Settle(door);
  EXPECT_EQ(door->GetPositions(), (Positions{0, 3, 2, 1}));
  EXPECT_FLOAT_EQ(Height(door->GetSlider(1)), 310.0f + 120.0f);
}

TEST_F(DoorSliders, TheDoorOpensOnceTheLastSlideHasEnded) {
  cMgDoor* door = StartDoor();
  for (const char* button : {"up_0", "up_1", "up_1"}) {
    Press(door, button);
    Settle(door);
  }
  Press(door, "down_3");
  Frames(0.1f);
  EXPECT_TRUE(door->IsMoving());
  EXPECT_EQ(door->GetPositions(), (Positions{3, 2, 1, 0})) << "both steps taken";
  EXPECT_FALSE(door->IsWon()) << "the sliders still move";
  Settle(door);
  Frame(0.05f);
  EXPECT_TRUE(door->IsWon());
}

// Only buttons 0 to 3 belong to the lock: a fifth one would move a slider that does not
// exist.
TEST_F(DoorSliders, AFifthButtonMovesNothing) {
  std::string objects = SampleObjects("mgame_l10_door");
  objects += "<button name=\"up_4\" collision=\"demo.square\" local=\"56 0 0 0 56 0 0 0 1 820 520 -10\"/>";
  cMgDoor* door = StartDoor(objects);
  ASSERT_NE(door, nullptr);
  EXPECT_FALSE(door->FindChild("up_4")->HasHandler(cNameId("on_click")));
  Press(door, "up_4");
  EXPECT_FALSE(door->IsMoving());
  EXPECT_EQ(door->GetPositions(), (Positions{1, 0, 2, 3}));
}

}  // namespace
