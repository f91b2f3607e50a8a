// The ship: won in the program by holding it and pointing at the finish; in a game
// fixture the slide along the shore, the stop near the pointer and the sound of a release
// (water without a shape is in the refused layouts' table).
#include <string>

#include "../MinigameSolutions.h"
#include "SampleMinigameFixture.h"
#include "minigames/cMgShip.h"

namespace {

void SolveShip(GameSession& session, const std::string& name) {
  session.HoverObject(name + "\\ship");
  session.PressLeft();
  session.Do([]() { GameSession::AimAt(MinigamePart("finish")); });
}

const bool kRow = AddMinigameSolution({"mgame_l40_ship", &SolveShip, 200});

class Ship : public SampleMinigame {
 protected:
  cMgShip* Start() { return dynamic_cast<cMgShip*>(StartWorking("mgame_l40_ship", {"stay"})); }
  // Takes the ship, points at (x, y) and holds for that long.
  void Sail(cMgShip* ship, float x, float y, float seconds) {
    PointAt(ship->FindChild("ship"));
    Press();
    ASSERT_TRUE(ship->IsHeld());
    PointAt(x, y);
    for (float t = 0; t < seconds; t += 0.02f) Frame(0.02f);
  }
};

TEST_F(Ship, BlockedDiagonallyItSlidesAlongTheShore) {
  cMgShip* ship = Start();
  ASSERT_NE(ship, nullptr);
  const cVector3 start = WorldPosition(ship->FindChild("ship"));
  // Up and to the right, far beyond the channel's upper shore.
  Sail(ship, start.x + 200, start.y + 400, 0.5f);
  const cVector3 at = WorldPosition(ship->FindChild("ship"));
  EXPECT_TRUE(ship->IsOverArea(at));
  EXPECT_GT(at.y, start.y + 55) << "it went up to the shore, 60 above";
  // Diagonally it would have stopped at the shore 30 to the right.
  EXPECT_GT(at.x, start.x + 60) << "and on along it";
  EXPECT_EQ(at.z, start.z);
  EXPECT_FALSE(ship->IsWon());
  Release();
  EXPECT_FALSE(ship->IsHeld());
  EXPECT_TRUE(Playing("stay"));
}

TEST_F(Ship, NearThePointerItStopsAndDropsWhatItSavedUp) {
  cMgShip* ship = Start();
  ASSERT_NE(ship, nullptr);
  const cVector3 start = WorldPosition(ship->FindChild("ship"));
  Sail(ship, start.x + 6, start.y + 6, 0.2f);
  const cVector3 at = WorldPosition(ship->FindChild("ship"));
  EXPECT_EQ(at.x, start.x);
  EXPECT_EQ(at.y, start.y);
  EXPECT_EQ(ship->GetBudget(), 0.0f);
}

TEST_F(Ship, APressBesideTheShipTakesNothing) {
  cMgShip* ship = Start();
  ASSERT_NE(ship, nullptr);
  const cVector3 start = WorldPosition(ship->FindChild("ship"));
  PointAt(start.x + 100, start.y);
  Press();
  EXPECT_FALSE(ship->IsHeld());
  for (int i = 0; i < 10; ++i) Frame(0.02f);
  EXPECT_EQ(WorldPosition(ship->FindChild("ship")).x, start.x);
  Release();
  EXPECT_FALSE(Playing("stay")) << "only a ship let go settles";
}

}  // namespace
