// The castle tiles: won in the program by putting each place's own tile there in turn;
// the pick and the swap, the glide at its speed, a shuffle that is already solved and
// clicks after the win in a fixture.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "../MinigameSolutions.h"
#include "../ScreenCheck.h"
#include "SampleMinigameFixture.h"
#include "minigames/cMgCastle.h"
#include "sources/cGame.h"

namespace {

// In the solved order: tile k belongs in place k.
const char* const kTiles[cMgCastle::kSlots] = {"yel", "black", "oran", "green", "brown", "white", "blue", "red"};

cMgCastle* Castle() { return dynamic_cast<cMgCastle*>(cMinigame::GetRunning()); }

// The first place that holds another tile, or -1.
int FirstWrongSlot(const std::vector<cGameObject*>& tiles) {
  for (int k = 0; k < cMgCastle::kSlots; ++k)
    if (tiles[static_cast<std::size_t>(k)]->GetName() != cNameId(kTiles[k])) return k;
  return -1;
}

// Place by place: the tile standing there, then its own tile; each swap makes at least
// one place right, so seven swaps at most.
void SolveCastle(GameSession& session, const std::string&) {
  DriveMinigame(session, "every tile at home", [](cClickQueue& clicks) {
    cMgCastle* castle = Castle();
    if (!castle) return false;
    if (castle->IsWon()) return true;
    if (castle->IsSwapping()) return false;
    const int slot = FirstWrongSlot(castle->GetTiles());
    if (slot < 0) return false;
    clicks.push_back(castle->GetTiles()[static_cast<std::size_t>(slot)]);
    clicks.push_back(castle->FindChild(kTiles[slot]));
    return false;
  }, 900);
}

const bool kRow = AddMinigameSolution({"mgame_l16_castle", &SolveCastle, 900});

// As drawn at the start: the middle of each place's shown marker has the colour of the
// tile that belongs there (wherever that tile stands), and its rim tells red from green
// whether that tile is at home.
TEST(CastleScreen, EachMarkerShowsItsOwnTileAndWhetherItIsHome) {
  struct Seen {
    std::uint32_t middle = 0, tile = 0, rim = 0;
    bool home = false;
  };
  std::vector<Seen> seen;
  GameSession session;
  session.WaitUntil("the castle at work", []() {
    return Castle() && Castle()->GetState() == cPopupWindow::kWorking;
  }, 120);
  session.Do([&seen]() {
    gGame->Render();
    cMgCastle* castle = Castle();
    for (int k = 0; k < cMgCastle::kSlots; ++k) {
      const bool home = castle->GetTiles()[static_cast<std::size_t>(k)]->GetName() == cNameId(kTiles[k]);
      const cGameObject* marker = home ? castle->GetRightMarker(k) : castle->GetWrongMarker(k);
      const cVector3 at = WorldPosition(marker), tile = WorldPosition(castle->FindChild(kTiles[k]));
      const std::vector<std::uint32_t> pixels = ScreenPixels({{at.x, at.y}, {tile.x, tile.y}, {at.x + 18.0f, at.y}});
      seen.push_back({pixels[0], pixels[1], pixels[2], home});
    }
  });
  session.Run("-minigame mgame_l16_castle", 300);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  ASSERT_EQ(seen.size(), static_cast<std::size_t>(cMgCastle::kSlots));
  for (int k = 0; k < cMgCastle::kSlots; ++k) {
    const Seen& s = seen[static_cast<std::size_t>(k)];
    EXPECT_LE(ColourDistance(s.middle, s.tile), 24) << std::hex << "the marker of place " << k << " shows " << s.middle
                                                    << ", its tile " << kTiles[k] << " is " << s.tile;
    const int red = static_cast<int>((s.rim >> 16) & 0xFF), green = static_cast<int>((s.rim >> 8) & 0xFF);
    EXPECT_EQ(green > red + 60, s.home) << std::hex << "place " << k << "'s rim " << s.rim;
    EXPECT_EQ(red > green + 60, !s.home) << std::hex << "place " << k << "'s rim " << s.rim;
  }
}

// The seed for which the first draws of the engine's generator shuffle the places 0 .. 7
// into that order (the draws of Show's shuffle), so a test can set up a start.
std::uint32_t SeedFor(const std::vector<int>& order) {
  for (std::uint32_t seed = 1; seed < 2000000; ++seed) {
    SRand(seed);
    std::vector<int> places = {0, 1, 2, 3, 4, 5, 6, 7};
    ShuffleWithRand(places);
    if (places == order) return seed;
  }
  ADD_FAILURE() << "no seed deals that order";
  return 1;
}

class MgCastle : public SampleMinigame {
 protected:
  // Working, then shown again with the draws that shuffle its tiles into that start: place
  // k then holds tile start[k] (the first Show's start is whatever the generator gave).
  cMgCastle* Castle(const std::vector<int>& start) {
    castle = dynamic_cast<cMgCastle*>(StartWorking("mgame_l16_castle"));
    if (!castle) return nullptr;
    std::vector<int> order;
    for (int tile : start) order.push_back(SlotOf(Tile(tile)));
    SRand(SeedFor(order));
    castle->Show();
    Frames(0.6f);
    return castle;
  }
  cGameObject* Tile(int k) const { return castle->FindChild(kTiles[k]); }
  int SlotOf(cGameObject* tile) const {
    for (int k = 0; k < cMgCastle::kSlots; ++k)
      if (castle->GetTiles()[static_cast<std::size_t>(k)] == tile) return k;
    return -1;
  }
  bool Bright(int k) const { return Tile(k)->FindChild("bright")->IsVisible(); }
  // Each place's markers agree with the tile standing there.
  void ExpectMarkers() const {
    for (int k = 0; k < cMgCastle::kSlots; ++k) {
      const bool home = castle->GetTiles()[static_cast<std::size_t>(k)] == Tile(k);
      EXPECT_EQ(castle->GetRightMarker(k)->IsVisible(), home) << k;
      EXPECT_EQ(castle->GetWrongMarker(k)->IsVisible(), !home) << k;
    }
  }
  cMgCastle* castle = nullptr;
};

TEST_F(MgCastle, ShowPlacesTheShuffledTilesInTheLayoutsPlaces) {
  // Yellow and black change places; the rest stay.
  ASSERT_NE(Castle({1, 0, 2, 3, 4, 5, 6, 7}), nullptr);
  EXPECT_EQ(SlotOf(Tile(0)), 1);
  EXPECT_EQ(SlotOf(Tile(1)), 0);
  for (int k = 0; k < cMgCastle::kSlots; ++k) {
    const cGameObject* tile = castle->GetTiles()[static_cast<std::size_t>(k)];
    EXPECT_TRUE(tile->GetLocalMatrix() == castle->GetSlotPlacements()[static_cast<std::size_t>(k)]) << k;
    EXPECT_FALSE(tile->FindChild("bright")->IsVisible());
  }
  ExpectMarkers();
  EXPECT_FALSE(castle->IsWon());
}

TEST_F(MgCastle, TheSameTileAgainDropsItAndASecondTileSwapsAtOnce) {
  ASSERT_NE(Castle({1, 0, 2, 3, 4, 5, 6, 7}), nullptr);
  ClickOn(Tile(2));
  EXPECT_EQ(castle->GetSelected(), Tile(2));
  EXPECT_TRUE(Bright(2));
  ClickOn(Tile(2));
  EXPECT_EQ(castle->GetSelected(), nullptr);
  EXPECT_FALSE(Bright(2));
  ClickOn(Tile(2));
  ClickOn(Tile(6));
  EXPECT_TRUE(castle->IsSwapping());
  EXPECT_EQ(castle->GetSelected(), nullptr);
  EXPECT_FALSE(Bright(2));
  EXPECT_EQ(SlotOf(Tile(2)), 6) << "the places change with the click";
}

// Places 0 and 3 are 360 units apart: 0.9 s at 400 units a second, clicks ignored and the
// markers unchanged until both tiles have arrived.
TEST_F(MgCastle, TheTilesGlideAtTheirSpeedAndTheMarkersWaitForTheirArrival) {
  ASSERT_NE(Castle({3, 1, 2, 0, 4, 5, 6, 7}), nullptr);
  ClickOn(Tile(3));
  ClickOn(Tile(0));
  ASSERT_TRUE(castle->IsSwapping());
  const cVector3 from = WorldPosition(Tile(3)), otherFrom = WorldPosition(Tile(0));
  Frame(0.5f);
  EXPECT_NEAR(WorldPosition(Tile(3)).x - from.x, 200.0f, 0.01f);
  EXPECT_NEAR(WorldPosition(Tile(0)).x - otherFrom.x, -200.0f, 0.01f);
  EXPECT_FALSE(castle->GetRightMarker(0)->IsVisible());
  ClickOn(Tile(5));
  EXPECT_EQ(castle->GetSelected(), nullptr) << "ignored while the tiles glide";
  Frame(0.3f);
  EXPECT_TRUE(castle->IsSwapping());
  Frame(0.1f);
  EXPECT_FALSE(castle->IsSwapping());
  EXPECT_TRUE(Tile(3)->GetLocalMatrix() == castle->GetSlotPlacements()[3]);
  EXPECT_TRUE(Tile(0)->GetLocalMatrix() == castle->GetSlotPlacements()[0]);
  ExpectMarkers();
  EXPECT_TRUE(castle->IsWon()) << "both were wrong, both are right, and so are the rest";
  // Won: clicks pick nothing.
  ClickOn(Tile(1));
  EXPECT_EQ(castle->GetSelected(), nullptr);
  EXPECT_FALSE(Bright(1));
}

TEST_F(MgCastle, AShuffleThatLeavesEveryTileAtHomeWinsAtShow) {
  ASSERT_NE(Castle({0, 1, 2, 3, 4, 5, 6, 7}), nullptr);
  EXPECT_TRUE(castle->IsWon());
  ExpectMarkers();
}

}  // namespace
