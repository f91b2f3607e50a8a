// The dice and their levelled variant: won in the program by picking triples that sum to
// a number left; the variant through two levels, a sum matching nothing, No (level 0,
// the best kept) and Yes (the win); and the edges of a turn in a game fixture.
#include <algorithm>
#include <memory>
#include <string>

#include "../MinigameSolutions.h"
#include "SampleMinigameFixture.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/cMgDice.h"
#include "minigames/cMgDiceWq.h"

namespace {

cMgDice* Dice() { return dynamic_cast<cMgDice*>(cMinigame::GetRunning()); }

bool TurnReady(cMgDice* dice) {
  return dice && !dice->IsWon() && dice->IsPlayersTurn() && !dice->BarrelMoves() && dice->GetPicked() == 0;
}

// Three table dice whose pips sum to a number left (or, with match false, to none).
std::vector<cGameObject*> Triple(cMgDice* dice, bool match) {
  const std::vector<std::int32_t>& faces = dice->GetTableFaces();
  const std::vector<std::int32_t>& targets = dice->GetTargetNumbers();
  const std::vector<cGameObject*>& table = dice->GetTableDice();
  for (std::size_t i = 0; i < table.size(); ++i)
    for (std::size_t j = i + 1; j < table.size(); ++j)
      for (std::size_t k = j + 1; k < table.size(); ++k) {
        const std::int32_t sum = faces[i] + faces[j] + faces[k] + 3;
        if ((std::find(targets.begin(), targets.end(), sum) != targets.end()) == match) return {table[i], table[j], table[k]};
      }
  return {};
}

void Queue(cClickQueue& clicks, const std::vector<cGameObject*>& objects) {
  for (cGameObject* object : objects) clicks.push_back(object);
}

void SolveDice(GameSession& session, const std::string&) {
  DriveMinigame(session, "six numbers cleared", [](cClickQueue& clicks) {
    cMgDice* dice = Dice();
    if (!dice || dice->IsWon()) return true;
    if (!TurnReady(dice)) return false;
    std::vector<cGameObject*> triple = Triple(dice, true);
    // No three match: a sum of nothing only costs the throw.
    if (triple.empty()) triple = Triple(dice, false);
    Queue(clicks, triple);
    return false;
  }, 4000);
}

// Level 2 by clearing (a miss on the way is answered No), then a sum of nothing: No,
// level 0 with the best kept; then another: Yes, the win.
void SolveDiceLevels(GameSession& session, const std::string&) {
  auto stage = std::make_shared<int>(0);
  DriveMinigame(session, "two levels, No, then Yes", [stage](cClickQueue& clicks) {
    cMgDiceWq* dice = dynamic_cast<cMgDiceWq*>(Dice());
    if (!dice) return false;
    if (*stage == 3) return dice->IsWon();
    if (cGameObject* no = YesNoAnswer("no")) {
      if (*stage == 0) {
        clicks.push_back(no);
      } else if (*stage == 1) {
        clicks.push_back(no);
        *stage = 2;
      } else {
        clicks.push_back(YesNoAnswer("yes"));
        *stage = 3;
      }
      return false;
    }
    if (!TurnReady(dice)) return false;
    if (*stage == 2 && (MinigameText("cur_lvl") != u"0" || cGameProfile::Current()->mDiceBonusLevel < 2)) return false;
    if (*stage == 0 && dice->GetLevel() >= 2) *stage = 1;
    std::vector<cGameObject*> triple = Triple(dice, *stage == 0);
    if (triple.empty()) triple = Triple(dice, *stage != 0);
    Queue(clicks, triple);
    return false;
  }, 6000);
}

const bool kRows = AddMinigameSolution({"mgame_l05_dice", &SolveDice, 4000}) &&
                   AddMinigameSolution({"mg_bonus_3", &SolveDice, 4000}) &&
                   AddMinigameSolution({"mgame_l05_dice_wq", &SolveDiceLevels, 6000});

// --- The edges of a turn, on the sample layout ---

class DiceTurn : public SampleMinigame {
 protected:
  // The face a die shows: the number of its visible face picture, less one; -1 for none.
  static std::int32_t ShownFace(cGameObject* die) {
    for (int f = 1; f <= 6; ++f)
      if (die->FindChild(std::to_string(f))->IsVisible()) return f - 1;
    return -1;
  }
};

// The first die of the row lies on the first die of the table: one click there takes the
// first pick back (the second closes up to the left) and picks the returned die again.
TEST_F(DiceTurn, ATakeBackAndAPickHappenInOneClick) {
  std::string objects = SampleObjects("mgame_l05_dice");
  const std::string row = "name=\"dice_1\" collision=\"demo.square\" local=\"90 0 0 0 90 0 0 0 1 400 250 -10\"";
  const std::size_t at = objects.find(row);
  ASSERT_NE(at, std::string::npos);
  objects.replace(at, row.size(), "name=\"dice_1\" collision=\"demo.square\" local=\"90 0 0 0 90 0 0 0 1 250 440 -12\"");
  auto* dice = dynamic_cast<cMgDice*>(StartWorking("mgame_l05_dice", {}, objects));
  ASSERT_NE(dice, nullptr);
  for (int i = 0; i < 200 && !(dice->IsPlayersTurn() && !dice->BarrelMoves()); ++i) Frame(0.05f);
  ASSERT_TRUE(dice->IsPlayersTurn());
  const std::vector<cGameObject*>& table = dice->GetTableDice();
  const std::vector<std::int32_t> faces = dice->GetTableFaces();
  ClickOn(table[0]);
  ClickOn(table[1]);
  ASSERT_EQ(dice->GetPicked(), 2);
  ClickOn(table[0]);
  EXPECT_EQ(dice->GetPicked(), 2);
  EXPECT_FALSE(table[0]->IsVisible()) << "picked again";
  EXPECT_FALSE(table[1]->IsVisible());
  EXPECT_EQ(ShownFace(dice->FindChild("dice_1")), faces[1]);
  EXPECT_EQ(ShownFace(dice->FindChild("dice_2")), faces[0]);
  EXPECT_FALSE(dice->FindChild("dice_3")->IsVisible());
}

}  // namespace
