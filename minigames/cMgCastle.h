// The castle tiles: eight picture tiles in eight places, shuffled at Show. A click picks a
// tile (it lights up), a click on another swaps the two, which glide into each other's
// places; a pair of marker pictures per place tells whether its own tile stands there.
// Every tile at home wins. Owned by its parent.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/source/directx/cMatrix.h"
#include "minigames/cMinigame.h"

class cMgCastle : public cMinigame {
 public:
  static constexpr std::int32_t kSlots = 8;
  // Units a gliding tile covers per second.
  static constexpr float kGlideSpeed = 400.0f;

  cMgCastle(cNameId name, cGameObject* parent);

  bool OnInput() override;
  void UpdateBoard(float dt) override;
  void Show() override;

  // The markers follow the tiles; every place holding its own tile wins.
  void CheckTiles();
  // Every place holds its own tile (the glide there may still run).
  bool AllHome() const;

  // By place: the tile standing in place k (tile k of the layout belongs there).
  const std::vector<cGameObject*>& GetTiles() const { return mTiles; }
  const std::vector<cMatrix>& GetSlotPlacements() const { return mSlotPlacements; }
  cGameObject* GetWrongMarker(std::int32_t slot) const { return mWrongMarkers[static_cast<std::size_t>(slot)]; }
  cGameObject* GetRightMarker(std::int32_t slot) const { return mRightMarkers[static_cast<std::size_t>(slot)]; }
  cGameObject* GetSelected() const { return mSelected; }
  bool IsSwapping() const { return mSwapping; }

 private:
  std::vector<cGameObject*> mTiles;
  std::vector<cGameObject*> mWrongMarkers;
  std::vector<cGameObject*> mRightMarkers;
  std::vector<cMatrix> mSlotPlacements;
  bool mSwapping = false;
  std::int32_t mSwapSlotA = 0;
  std::int32_t mSwapSlotB = 0;
  cGameObject* mSelected = nullptr;
};
