// The key chest: won in the program by its seven clicks, each step waited for; the fixed
// start, the field's edges, a step clicked while one plays, a key chosen during a step
// and clicks after the win in a fixture.
#include <string>

#include "../MinigameSolutions.h"
#include "SampleMinigameFixture.h"
#include "minigames/cMgKeyChest.h"

namespace {

cMgKeyChest* KeyChest() { return dynamic_cast<cMgKeyChest*>(cMinigame::GetRunning()); }

// Gold down; silver left, down, down; bronze right.
const char* const kSolution[] = {"down", "l22_key_silv", "left", "down", "down", "l22_key_bronz", "right"};

void SolveKeyChest(GameSession& session, const std::string& name) {
  for (const char* button : kSolution) {
    session.ClickObject(name + "\\" + button);
    session.WaitUntil("the step to end", []() { return KeyChest() && !KeyChest()->IsMoving(); }, 30);
  }
}

const bool kRow = AddMinigameSolution({"mgame_l22_sunduk", &SolveKeyChest, 300});

class MgKeyChest : public SampleMinigame {
 protected:
  cMgKeyChest* Chest() {
    chest = dynamic_cast<cMgKeyChest*>(StartWorking("mgame_l22_sunduk"));
    if (chest) {
      for (int i = 0; i < 3; ++i) origin[i] = WorldPosition(chest->GetKey(i));
    }
    return chest;
  }
  void Press(const char* button) { ClickOn(chest->FindChild(button)); }
  void WaitForStep() {
    for (int i = 0; i < 40 && chest->IsMoving(); ++i) Frame(0.05f);
    ASSERT_FALSE(chest->IsMoving());
  }
  void Step(const char* button) {
    Press(button);
    WaitForStep();
  }
  // The key stands in that field, by its counters and by its place (60 units a field
  // from where Show left it).
  void ExpectAt(int key, int column, int row, int startColumn, int startRow) {
    EXPECT_EQ(chest->GetColumn(key), column) << key;
    EXPECT_EQ(chest->GetRow(key), row) << key;
    const cVector3 at = WorldPosition(chest->GetKey(key));
    EXPECT_NEAR(at.x - origin[key].x, 60.0f * static_cast<float>(column - startColumn), 0.01f) << key;
    EXPECT_NEAR(at.y - origin[key].y, 60.0f * static_cast<float>(row - startRow), 0.01f) << key;
  }
  cMgKeyChest* chest = nullptr;
  cVector3 origin[3];
};

TEST_F(MgKeyChest, ShowLaysOutTheFixedStartWithGoldChosen) {
  ASSERT_NE(Chest(), nullptr);
  const int start[3][2] = {{1, 1}, {2, 2}, {0, 0}};
  // Where the sample layout puts them: each in its field's column 0, row 0.
  const cVector3 layout[3] = {{120, 400, 0}, {330, 400, 0}, {540, 400, 0}};
  for (int key = 0; key < 3; ++key) {
    EXPECT_EQ(chest->GetColumn(key), start[key][0]);
    EXPECT_EQ(chest->GetRow(key), start[key][1]);
    EXPECT_NEAR(origin[key].x, layout[key].x + 60.0f * static_cast<float>(start[key][0]), 0.01f) << key;
    EXPECT_NEAR(origin[key].y, layout[key].y + 60.0f * static_cast<float>(start[key][1]), 0.01f) << key;
  }
  EXPECT_EQ(chest->GetSelected(), chest->GetKey(cMgKeyChest::kGold));
  EXPECT_FALSE(chest->FindChild("l22_key_gold")->IsVisible());
  EXPECT_TRUE(chest->FindChild("l22_key_silv")->IsVisible());
  EXPECT_TRUE(chest->FindChild("l22_key_bronz")->IsVisible());
}

TEST_F(MgKeyChest, AStepPastTheFieldsEdgeDoesNothingAndOneClickedDuringAStepIsNotQueued) {
  ASSERT_NE(Chest(), nullptr);
  Press("l22_key_bronz");
  EXPECT_TRUE(chest->FindChild("l22_key_gold")->IsVisible());
  EXPECT_FALSE(chest->FindChild("l22_key_bronz")->IsVisible());
  Press("left");
  Press("down");
  EXPECT_FALSE(chest->IsMoving());
  ExpectAt(cMgKeyChest::kBronze, 0, 0, 0, 0);
  // Up twice, the second while the first plays.
  Press("up");
  ASSERT_TRUE(chest->IsMoving());
  Press("up");
  WaitForStep();
  Frames(0.5f);
  ExpectAt(cMgKeyChest::kBronze, 0, 1, 0, 0);
}

// The step is taken into the place of the key that made it: the gold key chosen again
// steps on from where it went, and silver, chosen during the step, has not moved.
TEST_F(MgKeyChest, AKeyChosenDuringAStepLeavesTheStepWithTheKeyThatMadeIt) {
  ASSERT_NE(Chest(), nullptr);
  Press("down");
  ASSERT_TRUE(chest->IsMoving());
  Press("l22_key_silv");
  EXPECT_EQ(chest->GetSelected(), chest->GetKey(cMgKeyChest::kSilver));
  // Silver waits until the gold step has ended.
  Press("left");
  WaitForStep();
  ExpectAt(cMgKeyChest::kSilver, 2, 2, 2, 2);
  Press("l22_key_gold");
  Step("right");
  ExpectAt(cMgKeyChest::kGold, 2, 0, 1, 1);
  ExpectAt(cMgKeyChest::kSilver, 2, 2, 2, 2);
}

TEST_F(MgKeyChest, TheOpenChestSetsItsVariableAndTakesNoMoreSteps) {
  ASSERT_NE(Chest(), nullptr);
  for (const char* button : kSolution) {
    EXPECT_EQ(Record()->GetVariable(cNameId("global"), "mgame_l22_sunduk"), "") << button;
    Press(button);
    WaitForStep();
  }
  EXPECT_TRUE(chest->IsWon());
  EXPECT_EQ(Record()->GetVariable(cNameId("global"), "mgame_l22_sunduk"), "1");
  EXPECT_TRUE(chest->GetKey(cMgKeyChest::kGold)->GetAnimationController().IsPlaying(cNameId("show")));
  // The buttons still take clicks while the win counts down.
  Press("up");
  EXPECT_FALSE(chest->IsMoving());
  ExpectAt(cMgKeyChest::kBronze, 1, 0, 0, 0);
}

// Once open, the icons choose no other key: the chest stays as it was won.
TEST_F(MgKeyChest, TheOpenChestKeepsItsChosenKey) {
  ASSERT_NE(Chest(), nullptr);
  for (const char* button : kSolution) Step(button);
  ASSERT_TRUE(chest->IsWon());
  for (const char* icon : {"l22_key_gold", "l22_key_silv"}) {
    Press(icon);
    EXPECT_EQ(chest->GetSelected(), chest->GetKey(cMgKeyChest::kBronze)) << icon;
    EXPECT_EQ(chest->GetSelectedIndex(), cMgKeyChest::kBronze) << icon;
    EXPECT_TRUE(chest->FindChild("l22_key_gold")->IsVisible()) << icon;
    EXPECT_TRUE(chest->FindChild("l22_key_silv")->IsVisible()) << icon;
    EXPECT_FALSE(chest->FindChild("l22_key_bronz")->IsVisible()) << icon;
  }
}

}  // namespace
