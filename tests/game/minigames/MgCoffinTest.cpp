// The coffin: won in the program by turning each piece upright (30 clicks, each after the
// turn before has ended); and the start, the lifting, the stacking and the win in a game
// fixture.
#include <string>

#include "../MinigameSolutions.h"
#include "SampleMinigameFixture.h"
#include "minigames/cMgCoffin.h"

namespace {

cMgCoffin* Coffin() { return dynamic_cast<cMgCoffin*>(cMinigame::GetRunning()); }

// A piece still turned away, in the order the pieces were found.
cGameObject* TurnedPiece(cMgCoffin* coffin) {
  for (std::int32_t group = 1; group <= 4; ++group)
    for (std::int32_t number = 1; number <= 4; ++number) {
      cGameObject* piece = coffin->FindChild(std::to_string(group) + "_" + std::to_string(number));
      if (piece && coffin->GetOrientation(piece) != 0) return piece;
    }
  return nullptr;
}

void SolveCoffin(GameSession& session, const std::string&) {
  DriveMinigame(session, "every piece upright", [](cClickQueue& clicks) {
    cMgCoffin* coffin = Coffin();
    if (!coffin) return false;
    if (coffin->IsWon()) return true;
    if (coffin->GetTurningPiece()) return false;
    if (cGameObject* piece = TurnedPiece(coffin)) clicks.push_back(piece);
    return false;
  }, 600);
}

const bool kRow = AddMinigameSolution({"mgame_l10_coffin", &SolveCoffin, 600});

float Depth(cGameObject* piece) { return piece->GetLocalMatrix().m[3][2]; }

class CoffinPieces : public SampleMinigame {
 protected:
  // At work once faded in; the game panel shown with it takes the clicks until it has
  // appeared too.
  cMgCoffin* StartCoffin(const std::string& objects = "") {
    auto* coffin = dynamic_cast<cMgCoffin*>(StartWorking("mgame_l10_coffin", {}, objects));
    Frames(0.6f);
    return coffin;
  }
};

TEST_F(CoffinPieces, ShowTurnsEveryPieceAwayAtOnceAndStacksThemInOrder) {
  auto* coffin = dynamic_cast<cMgCoffin*>(Start("mgame_l10_coffin"));
  ASSERT_NE(coffin, nullptr);
  ASSERT_EQ(coffin->GetPieces().size(), cMgCoffin::kMostPieces);
  EXPECT_EQ(coffin->GetState(), cPopupWindow::kAppearing) << "at work before a frame drew it";
  EXPECT_FALSE(coffin->GetAnimationController().IsAnyPlaying()) << "the start turns ran out";
  for (std::size_t k = 0; k < coffin->GetPieces().size(); ++k) {
    cGameObject* piece = coffin->GetPieces()[k];
    EXPECT_EQ(coffin->GetOrientation(piece), cMgCoffin::kStartTurns[k]) << piece->GetName().GetString();
    EXPECT_FLOAT_EQ(Depth(piece), cMgCoffin::kBackDepth - static_cast<float>(k));
  }
  EXPECT_FALSE(coffin->IsWon());
}

TEST_F(CoffinPieces, ATurningPieceIsLiftedAndClicksWaitUntilItLiesOnTop) {
  cMgCoffin* coffin = StartCoffin();
  cGameObject* first = coffin->FindChild("1_1");
  cGameObject* second = coffin->FindChild("1_2");
  ClickOn(first);
  EXPECT_EQ(coffin->GetTurningPiece(), first);
  EXPECT_EQ(coffin->GetOrientation(first), 0) << "from 3 by the fourth clip";
  EXPECT_FLOAT_EQ(Depth(first), cMgCoffin::kTurningDepth);
  ClickOn(second);
  EXPECT_EQ(coffin->GetOrientation(second), 2) << "passed over, not queued";
  Frames(0.4f);
  EXPECT_EQ(coffin->GetTurningPiece(), nullptr);
  EXPECT_EQ(coffin->GetOrientation(second), 2);
  EXPECT_EQ(coffin->GetPieces().back(), first);
  EXPECT_FLOAT_EQ(Depth(first), cMgCoffin::kBackDepth - 15.0f);
  EXPECT_FLOAT_EQ(Depth(second), cMgCoffin::kBackDepth) << "moved up behind it";
  // Three more quarters bring it round again, and it stays on top.
  for (int k = 0; k < 3; ++k) {
    ClickOn(second);
    Frames(0.4f);
    ClickOn(first);
    Frames(0.4f);
  }
  EXPECT_EQ(coffin->GetOrientation(first), 3);
  EXPECT_EQ(coffin->GetPieces().back(), first);
}

// Two pieces on one spot: the one further back is turned and comes to the front, so the
// next click turns the other.
TEST_F(CoffinPieces, OfTwoPiecesUnderThePointerTheOneFurtherBackTurns) {
  const std::string piece = "motion=\"mg.quarter\" collision=\"demo.square\" local=\"96 0 0 0 96 0 0 0 1 500 400 -505\"/>";
  cMgCoffin* coffin = StartCoffin("<object name=\"1_1\" " + piece + "<object name=\"1_2\" " + piece);
  ASSERT_NE(coffin, nullptr);
  cGameObject* back = coffin->FindChild("1_1");
  cGameObject* front = coffin->FindChild("1_2");
  ClickOn(back);
  Frames(0.4f);
  EXPECT_EQ(coffin->GetOrientation(back), 0);
  EXPECT_EQ(coffin->GetOrientation(front), 2);
  EXPECT_EQ(coffin->GetPieces().front(), front);
  ClickOn(back);
  EXPECT_EQ(coffin->GetOrientation(front), 3);
  EXPECT_EQ(coffin->GetOrientation(back), 0);
}

TEST_F(CoffinPieces, TheWinWaitsForTheLastQuarterAndLightsTheLid) {
  cMgCoffin* coffin = StartCoffin();
  int clicks = 0;
  while (cGameObject* piece = TurnedPiece(coffin)) {
    ClickOn(piece);
    ++clicks;
    EXPECT_FALSE(coffin->IsWon()) << "the quarter still turns";
    Frames(0.4f);
    ASSERT_LT(clicks, 40);
  }
  EXPECT_EQ(clicks, 30);
  EXPECT_TRUE(coffin->IsWon());
  EXPECT_TRUE(coffin->FindChild("gilding")->GetAnimationController().Has(cNameId("show")));
}

}  // namespace
