// The fence: won in the program by the 31 moves of the five-plank tower; the picks, the
// refused moves, the wrong post and clicks after the win in a fixture.
#include <string>
#include <vector>

#include "../MinigameSolutions.h"
#include "SampleMinigameFixture.h"
#include "minigames/cMgFence.h"

namespace {

const char* const kPlanks[] = {"fiol", "zelen", "jelt", "siniy", "krasn"};
const char* const kAxes[] = {"axis_1", "axis_2", "axis_3"};

struct TowerMove {
  int plank, from, to;  // plank index 0 (smallest) .. 4; posts 0 .. 2
};

// The shortest tower move: the n - 1 smaller planks aside, the largest over, the rest on it.
void Tower(int planks, int from, int to, std::vector<TowerMove>& moves) {
  if (planks == 0) return;
  const int via = 3 - from - to;
  Tower(planks - 1, from, via, moves);
  moves.push_back({planks - 1, from, to});
  Tower(planks - 1, via, to, moves);
}

std::vector<TowerMove> TowerMoves(int from, int to) {
  std::vector<TowerMove> moves;
  Tower(cMgFence::kPlanks, from, to, moves);
  return moves;
}

// Each move: the plank, then the post it goes to.
void SolveFence(GameSession& session, const std::string& name) {
  const std::vector<TowerMove> moves = TowerMoves(0, 2);
  EXPECT_EQ(moves.size(), 31u);
  for (const TowerMove& move : moves) {
    session.ClickObject(name + "\\" + kPlanks[move.plank]);
    session.ClickObject(name + "\\" + kAxes[move.to]);
  }
}

const bool kRow = AddMinigameSolution({"mgame_l18_zabor", &SolveFence, 800});

class MgFence : public SampleMinigame {
 protected:
  cMgFence* Fence() {
    fence = dynamic_cast<cMgFence*>(StartWorking("mgame_l18_zabor", {"metal_up"}));
    return fence;
  }
  void Move(int plank, int to) {
    ClickOn(fence->GetPlank(plank));
    ClickOn(fence->GetAxis(to));
  }
  std::vector<int> Stack(int axis) const {
    const auto& stack = fence->GetStack(axis);
    return {stack[0], stack[1], stack[2], stack[3], stack[4]};
  }
  // The move sound played so far stopped, so the next check sees only what follows.
  void Quiet() {
    cSoundPtr sound;
    sound.SetByName("metal_up");
    cSnd::Instance()->GetEffects().StopSound(sound.Get());
    cSnd::Instance()->GetEffects().Update(0.0f);
    ASSERT_FALSE(Playing("metal_up"));
  }
  cMgFence* fence = nullptr;
};

TEST_F(MgFence, ShowStacksTheTowerOnTheFirstPostAtItsPositions) {
  ASSERT_NE(Fence(), nullptr);
  EXPECT_EQ(Stack(0), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(Stack(1), (std::vector<int>{0, 0, 0, 0, 0}));
  cGameObject* positions = fence->GetAxis(0);
  for (int plank = 0; plank < cMgFence::kPlanks; ++plank) {
    // The largest at the bottom, on position 1.
    cGameObject* at = positions->FindChild(std::to_string(cMgFence::kPlanks - plank));
    EXPECT_FLOAT_EQ(WorldPosition(fence->GetPlank(plank)).y, WorldPosition(at).y) << kPlanks[plank];
    EXPECT_FALSE(at->IsVisible());
    EXPECT_FALSE(fence->GetPlank(plank)->FindChild("click")->IsVisible());
  }
  EXPECT_TRUE(Playing("metal_up"));
}

TEST_F(MgFence, OnlyATopPlankIsPickedAndEveryClickDropsTheSelection) {
  ASSERT_NE(Fence(), nullptr);
  ClickOn(fence->GetPlank(1));
  EXPECT_EQ(fence->GetSelected(), nullptr) << "zelen lies under fiol";
  ClickOn(fence->GetPlank(0));
  EXPECT_EQ(fence->GetSelected(), fence->GetPlank(0));
  EXPECT_TRUE(fence->GetPlank(0)->FindChild("click")->IsVisible());
  // The post it stands on: dropped, and picked again under the pointer.
  ClickOn(fence->GetPlank(0));
  EXPECT_EQ(fence->GetSelected(), fence->GetPlank(0));
  // The same post away from the planks: dropped, nothing picked.
  PointAt(WorldPosition(fence->GetAxis(0)).x + 90, WorldPosition(fence->GetAxis(0)).y + 120);
  Click();
  EXPECT_EQ(fence->GetSelected(), nullptr);
  EXPECT_FALSE(fence->GetPlank(0)->FindChild("click")->IsVisible());
  EXPECT_EQ(Stack(0), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(MgFence, ALargerPlankOntoASmallerOneIsRefusedSilently) {
  ASSERT_NE(Fence(), nullptr);
  Move(0, 1);
  EXPECT_EQ(Stack(1), (std::vector<int>{0, 0, 0, 0, 1}));
  EXPECT_EQ(WorldPosition(fence->GetPlank(0)).y, WorldPosition(fence->GetAxis(1)->FindChild("1")).y);
  Quiet();
  // zelen onto fiol, clicked on fiol: refused, and fiol under the pointer is picked.
  ClickOn(fence->GetPlank(1));
  ClickOn(fence->GetPlank(0));
  EXPECT_EQ(Stack(0), (std::vector<int>{0, 2, 3, 4, 5}));
  EXPECT_EQ(Stack(1), (std::vector<int>{0, 0, 0, 0, 1}));
  EXPECT_EQ(fence->GetSelected(), fence->GetPlank(0));
  EXPECT_FALSE(Playing("metal_up"));
  // fiol back onto zelen is fine.
  ClickOn(fence->GetAxis(0));
  EXPECT_EQ(Stack(0), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(Playing("metal_up"));
}

TEST_F(MgFence, TheTowerOnTheSecondPostDoesNotWinOnTheThirdItDoesAndThenClicksChangeNothing) {
  ASSERT_NE(Fence(), nullptr);
  for (const TowerMove& move : TowerMoves(0, 1)) Move(move.plank, move.to);
  EXPECT_EQ(Stack(1), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_FALSE(fence->IsWon());
  for (const TowerMove& move : TowerMoves(1, 2)) {
    EXPECT_FALSE(fence->IsWon());
    Move(move.plank, move.to);
  }
  EXPECT_TRUE(fence->IsWon());
  Move(0, 0);
  EXPECT_EQ(Stack(2), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(fence->GetSelected(), nullptr);
}

}  // namespace
