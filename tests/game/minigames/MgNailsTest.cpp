// The nails: won in the program by dragging each nail from its circle to a place where no
// threads cross; in a game fixture the crossing test, the border and the win only on a
// release.
#include <algorithm>
#include <string>
#include <vector>

#include "../MinigameSolutions.h"
#include "SampleMinigameFixture.h"
#include "minigames/cMgNails.h"

namespace {

// A place for each nail where no two threads cross, the threads shortened as the board
// tests them; no place of an earlier nail lies on a later nail's start on the circle.
const float kPlaces[cMgNailBoard::kNailCount][2] = {
    {212, 160}, {627, 310}, {697, 535}, {720, 460}, {466, 535}, {489, 610}, {420, 385}, {374, 535},
    {397, 460}, {558, 385}, {604, 235}, {720, 385}, {812, 160}, {466, 310}, {350, 610}};

void SolveNails(GameSession& session, const std::string& name) {
  // Ascending order matters: the places are chosen so that no nail already put down covers the
  // start of one still to be picked up. In another order the hover could land on two nails at
  // once.
  for (std::size_t k = 0; k < cMgNailBoard::kNailCount; ++k) {
    session.HoverObject(name + "\\nails\\nail_" + std::to_string(k));
    session.PressLeft();
    // The pointer passes through a point in the middle first, so the nail is dragged in two
    // movements before it is let go on its place.
    session.PointTo(512, 400);
    session.PointTo(kPlaces[k][0], kPlaces[k][1]);
    session.ReleaseLeft();
  }
}

// The constant exists for its initialiser: the call registers the solution during static
// initialisation, before the tests run.
const bool kRow = AddMinigameSolution({"mgame_l08_ropes", &SolveNails, 600});

// One segment runs from p1 to p2, the other from p3 to p4. The label also becomes the test's name,
// so it must be unique and hold no spaces.
struct CrossingCase {
  const char* label;
  cVector3 p1, p2, p3, p4;
  bool crossing;
};

// GoogleTest finds this by argument-dependent lookup and prints the label for a failing case;
// without it the struct would be shown as raw bytes.
void PrintTo(const CrossingCase& c, std::ostream* out) { *out << c.label; }

class Segments : public ::testing::TestWithParam<CrossingCase> {};

// Each case is asked with the segments swapped too, because the answer must not depend on which
// comes first.
TEST_P(Segments, MeetInXAndYWithBothEndsIncluded) {
  const CrossingCase& c = GetParam();
  EXPECT_EQ(SegmentsIntersect(c.p1, c.p2, c.p3, c.p4), c.crossing);
  EXPECT_EQ(SegmentsIntersect(c.p3, c.p4, c.p1, c.p2), c.crossing) << "either way round";
}

// "Crossing" meets at (5, 5). In "ShortOfEachOther" the first segment points at that same spot but
// ends at (4, 4), so only a test that respects the ends says no. "ApartInDepthOnly" repeats the
// crossing with z at -50 and 50 and still expects true, since depth is left out.
INSTANTIATE_TEST_SUITE_P(
    Cases, Segments,
    ::testing::Values(CrossingCase{"Crossing", {0, 0, 0}, {10, 10, 0}, {0, 10, 0}, {10, 0, 0}, true},
                      CrossingCase{"TouchingAtAnEnd", {0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {5, 10, 0}, true},
                      CrossingCase{"ShortOfEachOther", {0, 0, 0}, {4, 4, 0}, {0, 10, 0}, {10, 0, 0}, false},
                      CrossingCase{"Parallel", {0, 0, 0}, {10, 0, 0}, {0, 5, 0}, {10, 5, 0}, false},
                      CrossingCase{"CollinearOverlapping", {0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {15, 0, 0}, true},
                      CrossingCase{"CollinearUpright", {0, 0, 0}, {0, 10, 0}, {0, 15, 0}, {0, 5, 0}, true},
                      CrossingCase{"CollinearTouching", {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {20, 0, 0}, true},
                      CrossingCase{"CollinearApart", {0, 0, 0}, {10, 0, 0}, {12, 0, 0}, {20, 0, 0}, false},
                      CrossingCase{"APointOnTheOther", {4, 4, 0}, {4, 4, 0}, {0, 0, 0}, {10, 10, 0}, true},
                      CrossingCase{"APointBesideTheOther", {4, 5, 0}, {4, 5, 0}, {0, 0, 0}, {10, 10, 0}, false},
                      CrossingCase{"ApartInDepthOnly", {0, 0, -50}, {10, 10, -50}, {0, 10, 50}, {10, 0, 50}, true}),
    [](const ::testing::TestParamInfo<CrossingCase>& info) { return std::string(info.param.label); });

class Nails : public SampleMinigame {
 protected:
  // Hides the fixture's own Start, which takes a name. The result is null when the running
  // minigame is of another type, so each test asserts it first.
  cMgNails* Start() { return dynamic_cast<cMgNails*>(StartWorking("mgame_l08_ropes", {"shelk"})); }
  // Overwrites only x and y in the translation row, so depth and rotation stay. It goes round the
  // drag: no border stops the nail, and no release follows that could win.
  static void Place(cGameObject* nail, float x, float y) {
    cMatrix world = nail->GetWorldMatrix();
    world.m[3][0] = x;
    world.m[3][1] = y;
    nail->SetWorldMatrix(world);
  }
  // Counts the flags that are set in the board's list, not the pairs of threads that meet.
  static std::size_t Crossing(cMgNails* nails) {
    const std::vector<bool>& bits = nails->GetBoard()->GetCrossing();
    return static_cast<std::size_t>(std::count(bits.begin(), bits.end(), true));
  }
};

TEST_F(Nails, TheCircleCrossesFifteenThreadsAndThePlanarPlacesNone) {
  cMgNails* nails = Start();
  ASSERT_NE(nails, nullptr);
  ASSERT_EQ(nails->GetBoard()->GetThreads().size(), cMgNailBoard::kThreadCount);
  EXPECT_EQ(Crossing(nails), 15u);
  // Threads meeting at a nail are many there; shortened, none of them counts.
  for (std::size_t k = 0; k < cMgNailBoard::kNailCount; ++k) Place(nails->GetNails()[k], kPlaces[k][0], kPlaces[k][1]);
  // Asked straight after the moves with no frame between, so the answer has to come from where the
  // nails stand now.
  EXPECT_FALSE(nails->GetBoard()->HasCrossings());
  EXPECT_EQ(Crossing(nails), 0u);
}

// The planar places with one nail moved so that the board is tangled without two
// threads crossing at an angle.
struct TangleCase {
  // The nail is an index from 0, and x and y are the world position it gets instead of its planar
  // place.
  const char* label;
  std::size_t nail;
  float x, y;
};

void PrintTo(const TangleCase& c, std::ostream* out) { *out << c.label; }

// Nails already brings in the GoogleTest base class, so the parameter comes through
// WithParamInterface; TestWithParam would add that base a second time.
class NailsTangled : public Nails, public ::testing::WithParamInterface<TangleCase> {};

TEST_P(NailsTangled, IsNotUntangled) {
  const TangleCase& c = GetParam();
  cMgNails* nails = Start();
  ASSERT_NE(nails, nullptr);
  for (std::size_t k = 0; k < cMgNailBoard::kNailCount; ++k) Place(nails->GetNails()[k], kPlaces[k][0], kPlaces[k][1]);
  // Moved after all the others are in their untangled places, so whatever tangle is found comes
  // from this nail alone.
  Place(nails->GetNails()[c.nail], c.x, c.y);
  EXPECT_TRUE(nails->GetBoard()->HasCrossings());
  EXPECT_GT(Crossing(nails), 0u) << "drawn in full colour";
}

// The first case puts nail 13 on nail 0, which leaves their thread without length. The last uses
// the midpoint between nail 0 at x 212 and nail 12 at x 812: (212 + 812) / 2 = 512, both at y 160.
INSTANTIATE_TEST_SUITE_P(
    Cases, NailsTangled,
    ::testing::Values(TangleCase{"ThreadOfNoLength", 13, kPlaces[0][0], kPlaces[0][1]},
                      TangleCase{"TwoUnjoinedNailsOnOneSpot", 9, kPlaces[2][0], kPlaces[2][1]},
                      // Nail 13 on the thread 0-12: the threads 0-13 and 0-12 lie on each other.
                      TangleCase{"ThreadsOfANailOnEachOther", 13, 512, 160}),
    [](const ::testing::TestParamInfo<TangleCase>& info) { return std::string(info.param.label); });

// Nails dragged far past the border, each parked where the border stops it.
struct ParkCase {
  const char* label;
  // The nails are dragged in this order, each by dx and dy from its own start.
  std::vector<std::size_t> nails;
  float dx, dy;
};

void PrintTo(const ParkCase& c, std::ostream* out) { *out << c.label; }

class NailsParked : public Nails, public ::testing::WithParamInterface<ParkCase> {};

TEST_P(NailsParked, OnTheBorderDoNotWin) {
  const ParkCase& c = GetParam();
  cMgNails* nails = Start();
  ASSERT_NE(nails, nullptr);
  // Every nail is let go separately, and a release is when the board can win, so a wrong win at
  // any step along the way would show in the check after the loop.
  for (std::size_t k : c.nails) {
    cGameObject* nail = nails->GetNails()[k];
    const cVector3 start = WorldPosition(nail);
    PointAt(nail);
    Press();
    ASSERT_EQ(nails->GetDragged(), nail) << k;
    PointAt(start.x + c.dx, start.y + c.dy);
    Frame();
    Release();
  }
  EXPECT_FALSE(nails->IsWon());
  EXPECT_GT(Crossing(nails), 0u);
}

// With -2000 on both axes each nail is stopped in x and in y, so all eleven end on the same corner
// point. With dx 0 the fourteen keep their own x and share the border's y, so threads between them
// lie along one line.
INSTANTIATE_TEST_SUITE_P(
    Cases, NailsParked,
    ::testing::Values(ParkCase{"ElevenInACorner", {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, -2000, -2000},
                      ParkCase{"FourteenAlongAnEdge", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 0, -2000}),
    [](const ::testing::TestParamInfo<ParkCase>& info) { return std::string(info.param.label); });

TEST_F(Nails, ANailDraggedAgainstTheBorderStopsThereAndThenFollowsByTheMovement) {
  cMgNails* nails = Start();
  ASSERT_NE(nails, nullptr);
  cGameObject* nail = nails->GetNails()[0];
  const cVector3 start = WorldPosition(nail);
  PointAt(nail);
  Press();
  EXPECT_EQ(nails->GetDragged(), nail);
  PointAt(start.x + 300, start.y - 400);
  Frame();
  const cBox& border = nails->FindChild("border")->GetWorldBounds();
  EXPECT_FLOAT_EQ(WorldPosition(nail).x, border.max.x);
  EXPECT_FLOAT_EQ(WorldPosition(nail).y, border.min.y);
  // The pointer goes back by 20 in x (300 to 280) and 10 in y (-400 to -390). The nail must move
  // by just that much from the border, not first wait for the pointer to make up the distance it
  // overshot.
  PointAt(start.x + 280, start.y - 390);
  Frame();
  EXPECT_FLOAT_EQ(WorldPosition(nail).x, border.max.x - 20);
  EXPECT_FLOAT_EQ(WorldPosition(nail).y, border.min.y + 10);
  EXPECT_FLOAT_EQ(WorldPosition(nail).z, start.z);
  Release();
  EXPECT_EQ(nails->GetDragged(), nullptr);
}

TEST_F(Nails, AnUntangledBoardWinsOnlyWhenTheNailIsLetGo) {
  cMgNails* nails = Start();
  ASSERT_NE(nails, nullptr);
  // Starts at 1: nail 0 stays on the circle, so dragging it home is the one move that untangles
  // the board.
  for (std::size_t k = 1; k < cMgNailBoard::kNailCount; ++k) Place(nails->GetNails()[k], kPlaces[k][0], kPlaces[k][1]);
  cGameObject* nail = nails->GetNails()[0];
  // Read before the press, which raises the key by one; the end of the test compares against it.
  const std::int32_t resting = nail->GetSortKey();
  PointAt(nail);
  Press();
  EXPECT_EQ(nail->GetSortKey(), resting + 1) << "above the other nails";
  PointAt(kPlaces[0][0], kPlaces[0][1]);
  // Two frames pass with the board already untangled, to show that time alone does not bring the
  // win while the nail is held.
  Frame();
  Frame();
  EXPECT_FALSE(nails->IsWon()) << "untangled while held";
  Release();
  EXPECT_TRUE(nails->IsWon());
  EXPECT_TRUE(Playing("shelk")) << "after the check, also when it wins";
  EXPECT_EQ(nail->GetSortKey(), resting);
  EXPECT_EQ(nails->GetDragged(), nullptr);
}

// A skip while a nail is held: the win stops the input, so the nail is put down by it.
TEST_F(Nails, AWinWhileANailIsHeldPutsItDown) {
  cMgNails* nails = Start();
  ASSERT_NE(nails, nullptr);
  cGameObject* nail = nails->GetNails()[0];
  const std::int32_t resting = nail->GetSortKey();
  PointAt(nail);
  Press();
  PointAt(WorldPosition(nail).x - 40, WorldPosition(nail).y);
  Frame();
  // Without a drag under way here, the checks after the skip would pass without proving anything.
  ASSERT_EQ(nails->GetDragged(), nail);
  nails->OnSkip();
  Frame();
  // The button comes up only after the win, when the nail has already been put down; this late
  // release must leave the sort key at its resting value and not lower it again.
  Release();
  EXPECT_TRUE(nails->IsWon());
  EXPECT_EQ(nails->GetDragged(), nullptr);
  EXPECT_EQ(nail->GetSortKey(), resting);
}

}  // namespace
