/*
 * Runs a puzzle of eight tiles that the player sorts by swapping two at a time. mTiles is the
 * board, with index k holding the tile in place k, while mSlotPlacements keeps the fixed placement
 * of each place. A second click swaps the entries of mTiles at once, and UpdateBoard then moves
 * the two tiles over the following frames. Markers and the win wait for their arrival, in
 * CheckTiles, and clicks on tiles are ignored until then.
 */
#include "minigames/cMgCastle.h"

#include <cmath>
#include <string>
#include <utility>

#include "game_scene/source/object/cCollisionShape.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/MinigameSupport.h"

REGISTER_MINIGAME(cMgCastle, GetMgameL16CastleId)

namespace {

// In the solved order: tile k belongs in place k.
const char* const kTileNames[cMgCastle::kSlots] = {"yel", "black", "oran", "green", "brown", "white", "blue", "red"};
// Markers belong to places, not tiles: marker k stays with place k and appears as "_2" when the
// right tile is there, or as "_1" when it is not.
const char* const kMarkerNames[cMgCastle::kSlots] = {"banana", "crow", "orange", "croco",
                                                     "coffe",  "cloud", "water", "fire"};

// The ids are made once, on the first call, so comparing tiles by name does not intern the strings
// again each time.
const cNameId* TileIds() {
  static const cNameId ids[cMgCastle::kSlots] = {kTileNames[0], kTileNames[1], kTileNames[2], kTileNames[3],
                                                 kTileNames[4], kTileNames[5], kTileNames[6], kTileNames[7]};
  return ids;
}

cVector3 Translation(const cMatrix& m) { return {m.m[3][0], m.m[3][1], m.m[3][2]}; }

// The target placement moved back along the way the tile comes from, to what is left of
// it after this frame's step; the placement itself once nothing is left.
cMatrix GlideStep(const cGameObject* tile, const cMatrix& target, float dt, float& remaining) {
  // The distance is measured from where the tile stands now, so no start point or elapsed time has
  // to be kept between frames.
  const cVector3 d = Translation(tile->GetLocalMatrix()) - Translation(target);
  const float length = std::sqrt(d.Dot(d));
  // Clamped at zero so that a long frame cannot carry the tile past its place. With 100 left and a
  // step of 30, 70 remain and the tile is put at 70/100 of the way back from the target.
  remaining = std::fmax(length - cMgCastle::kGlideSpeed * dt, 0.0f);
  cMatrix placed = target;
  if (remaining > 0.0f) {
    // The division is reached only with something remaining, so length is above zero here. Only
    // the translation is blended; the rest of the matrix is the target's from the first step.
    const cVector3 at = Translation(target) + d * (remaining / length);
    placed.m[3][0] = at.x;
    placed.m[3][1] = at.y;
    placed.m[3][2] = at.z;
  }
  return placed;
}

}  // namespace

cMgCastle::cMgCastle(cNameId name, cGameObject* parent) : cMinigame(name, parent) {
  for (std::int32_t k = 0; k < kSlots; ++k) {
    cGameObject* tile = Need(FindChild(kTileNames[k]), kTileNames[k]);
    if (tile) Need(tile->FindChild("bright"), (std::string(kTileNames[k]) + "\\bright").c_str());
    mTiles.push_back(tile);
  }
  for (std::int32_t k = 0; k < kSlots; ++k) {
    const std::string wrong = std::string(kMarkerNames[k]) + "_1";
    mWrongMarkers.push_back(Need(FindChild(wrong), wrong.c_str()));
  }
  for (std::int32_t k = 0; k < kSlots; ++k) {
    const std::string right = std::string(kMarkerNames[k]) + "_2";
    mRightMarkers.push_back(Need(FindChild(right), right.c_str()));
  }
  if (!IsComplete()) return;
  // Taken while mTiles is still in the order of kTileNames, so placement k is where tile k stands
  // in the layout. After the shuffle in Show these places could no longer be read from the tiles.
  for (cGameObject* tile : mTiles) mSlotPlacements.push_back(tile->GetLocalMatrix());
}

void cMgCastle::Show() {
  cMinigame::Show();
  for (cGameObject* tile : mTiles) tile->FindChild("bright")->SetVisible(false);
  // The shuffle changes only the order in mTiles; the loop below then moves each tile to the
  // placement of its new index.
  ShuffleWithRand(mTiles);
  for (std::size_t k = 0; k < mTiles.size(); ++k) mTiles[k]->SetLocalMatrix(mSlotPlacements[k]);
  // A selection or swap left from an earlier showing refers to the old order, so both are dropped
  // before the board is checked.
  mSelected = nullptr;
  mSwapping = false;
  CheckTiles();
}

// Tests the order without touching markers or winning, so OnInput can ask about a swap whose tiles
// have not arrived yet.
bool cMgCastle::AllHome() const {
  for (std::size_t k = 0; k < mTiles.size(); ++k)
    if (mTiles[k]->GetName() != TileIds()[k]) return false;
  return true;
}

// Brings both sets of markers in line with the board, so exactly one of the two is shown for each
// place, and wins when every tile is home.
void cMgCastle::CheckTiles() {
  bool solved = true;
  for (std::size_t k = 0; k < mTiles.size(); ++k) {
    const bool home = mTiles[k]->GetName() == TileIds()[k];
    mRightMarkers[k]->SetVisible(home);
    mWrongMarkers[k]->SetVisible(!home);
    solved = solved && home;
  }
  if (solved && !IsWon()) Win();
}

bool cMgCastle::OnInput() {
  if (!mSwapping && PuzzleClick(*this)) {
    for (std::size_t k = 0; k < mTiles.size(); ++k) {
      cGameObject* tile = mTiles[k];
      if (!HitTestObject(tile)) continue;
      // A click on the selected tile takes the selection back.
      if (tile == mSelected) {
        tile->FindChild("bright")->SetVisible(false);
        mSelected = nullptr;
      } else if (mSelected) {
        mSelected->FindChild("bright")->SetVisible(false);
        // The search needs no end test: mSelected is set only from mTiles, and Show clears it
        // before a new deal.
        std::size_t selectedSlot = 0;
        while (mTiles[selectedSlot] != mSelected) ++selectedSlot;
        mSwapSlotA = static_cast<std::int32_t>(selectedSlot);
        mSwapSlotB = static_cast<std::int32_t>(k);
        // After this, mTiles[a] is the tile on its way to place a. UpdateBoard relies on it to
        // pair each tile with its target by the same index.
        std::swap(mTiles[selectedSlot], mTiles[k]);
        mSelected = nullptr;
        mSwapping = true;
        // Marked as soon as the order is right, while Win waits until the tiles have arrived.
        if (AllHome()) MarkSolved();
      } else {
        mSelected = tile;
        tile->FindChild("bright")->SetVisible(true);
      }
      break;
    }
  }
  return cMinigame::OnInput();
}

void cMgCastle::UpdateBoard(float dt) {
  cMinigame::UpdateBoard(dt);
  if (!mSwapping) return;
  const auto a = static_cast<std::size_t>(mSwapSlotA), b = static_cast<std::size_t>(mSwapSlotB);
  float remainingA = 0.0f, remainingB = 0.0f;
  cMatrix placedA = GlideStep(mTiles[a], mSlotPlacements[a], dt, remainingA);
  cMatrix placedB = GlideStep(mTiles[b], mSlotPlacements[b], dt, remainingB);
  // Both tiles must be there. One that arrives first has nothing remaining and rests on its
  // placement while the other finishes.
  const bool arrived = remainingA <= 0.0001f && remainingB <= 0.0001f;
  if (arrived) {
    // Sets the exact placements, so a remainder of up to 0.0001 is not left behind to add up over
    // many swaps.
    placedA = mSlotPlacements[a];
    placedB = mSlotPlacements[b];
  }
  mTiles[a]->SetLocalMatrix(placedA);
  mTiles[b]->SetLocalMatrix(placedB);
  if (!arrived) return;
  mSwapping = false;
  CheckTiles();
}
