// The chest lights: won in the program by the six clicks that light the sample lid; the
// cross of a click, the reset, clicks after the win and incomplete lids in a fixture.
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "../MinigameSolutions.h"
#include "SampleMinigameFixture.h"
#include "minigames/cMgChest.h"

namespace {

// Row by row the sample lid's lamp 1_1 stands alone and 2_2 .. 4_4 make a block: the
// block's corners and centre light all of it.
const char* const kSolution[] = {"1_1", "2_2", "2_4", "3_3", "4_2", "4_4"};

void SolveChest(GameSession& session, const std::string& name) {
  for (const char* lamp : kSolution) session.ClickObject(name + "\\" + lamp);
}

const bool kRow = AddMinigameSolution({"mgame_l35_chest", &SolveChest, 100});

// The lamps lit, by name, with the looks that show it checked on the way.
std::set<std::string> Lit(const cMgChest& chest) {
  std::set<std::string> lit;
  for (std::size_t r = 0; r < cMgChest::kSide; ++r) {
    for (std::size_t c = 0; c < cMgChest::kSide; ++c) {
      cGameObject* lamp = chest.GetLamps()[r][c];
      if (!lamp) continue;
      EXPECT_EQ(lamp->FindChild("on")->IsVisible(), chest.IsLit(r, c)) << GridCellName(r, c);
      EXPECT_NE(lamp->FindChild("off")->IsVisible(), chest.IsLit(r, c)) << GridCellName(r, c);
      if (chest.IsLit(r, c)) lit.insert(GridCellName(r, c));
    }
  }
  return lit;
}

class MgChest : public SampleMinigame {
 protected:
  cMgChest* Chest() { return dynamic_cast<cMgChest*>(StartWorking("mgame_l35_chest", {"found_item"})); }
};

struct CrossCase {
  const char* name;
  const char* lamp;
  std::set<std::string> lit;
};
void PrintTo(const CrossCase& row, std::ostream* out) { *out << row.name; }

class MgChestCross : public MgChest, public ::testing::WithParamInterface<CrossCase> {};

// Neighbours outside the grid and places without a lamp are passed over.
TEST_P(MgChestCross, AClickSwitchesTheLampAndItsPresentNeighbours) {
  cMgChest* chest = Chest();
  ASSERT_NE(chest, nullptr);
  ClickOn(chest->FindChild(GetParam().lamp));
  EXPECT_EQ(Lit(*chest), GetParam().lit);
  EXPECT_TRUE(Playing("found_item"));
  EXPECT_FALSE(chest->IsWon());
}

INSTANTIATE_TEST_SUITE_P(Lamps, MgChestCross,
                         ::testing::Values(CrossCase{"CornerWithoutNeighbours", "1_1", {"1_1"}},
                                           CrossCase{"BlockCorner", "2_2", {"2_2", "2_3", "3_2"}},
                                           CrossCase{"BlockEdge", "3_4", {"2_4", "3_3", "3_4", "4_4"}},
                                           CrossCase{"BlockCentre", "3_3", {"2_3", "3_2", "3_3", "3_4", "4_3"}}),
                         [](const ::testing::TestParamInfo<CrossCase>& info) { return std::string(info.param.name); });

TEST_F(MgChest, TheSameLampTwiceRestoresTheLidAndResetDarkensIt) {
  cMgChest* chest = Chest();
  ASSERT_NE(chest, nullptr);
  ClickOn(chest->FindChild("3_3"));
  ClickOn(chest->FindChild("3_3"));
  EXPECT_TRUE(Lit(*chest).empty());
  ClickOn(chest->FindChild("2_2"));
  ClickOn(chest->FindChild("1_1"));
  ASSERT_EQ(Lit(*chest).size(), 4u);
  ClickOn(chest->FindDescendantByMarker("reset"));
  EXPECT_TRUE(Lit(*chest).empty());
  EXPECT_TRUE(chest->IsLit(0, 1)) << "a place without a lamp counts as lit";
}

TEST_F(MgChest, AllLampsLitWinAndLaterClicksChangeNothing) {
  cMgChest* chest = Chest();
  ASSERT_NE(chest, nullptr);
  for (const char* lamp : kSolution) {
    EXPECT_FALSE(chest->IsWon()) << lamp;
    ClickOn(chest->FindChild(lamp));
  }
  EXPECT_TRUE(chest->IsWon());
  EXPECT_EQ(Lit(*chest).size(), 10u);
  ClickOn(chest->FindChild("3_3"));
  EXPECT_EQ(Lit(*chest).size(), 10u);
}

// The button takes clicks during the win countdown too; the won lid stays lit.
TEST_F(MgChest, ResetLeavesTheWonLidLit) {
  cMgChest* chest = Chest();
  ASSERT_NE(chest, nullptr);
  for (const char* lamp : kSolution) ClickOn(chest->FindChild(lamp));
  ASSERT_TRUE(chest->IsWon());
  ClickOn(chest->FindDescendantByMarker("reset"));
  EXPECT_EQ(Lit(*chest).size(), 10u);
}

const char kLamp[] =
    "<object name=\"2_2\" collision=\"demo.square\" local=\"80 0 0 0 80 0 0 0 1 300 400 -10\">"
    "<geometry name=\"on\" model=\"demo.plain\" local=\"1 0 0 0 1 0 0 0 1 0 0 0\"/>"
    "<geometry name=\"off\" model=\"demo.plain\" local=\"1 0 0 0 1 0 0 0 1 0 0 0\"/></object>";

// Without its button the lid still plays and wins; only the way back to dark is missing.
TEST_F(MgChest, ALidWithoutResetIsLoggedAndStillPlays) {
  auto* chest = dynamic_cast<cMgChest*>(StartWorking("mgame_l35_chest", {}, kLamp));
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(CountOf(LogText(), "Minigame 'mgame_l35_chest' has no 'reset' button"), 1);
  ClickOn(chest->FindChild("2_2"));
  EXPECT_TRUE(chest->IsWon());
}

}  // namespace
