// The skulls: a hidden pattern of red and blue cells is copied onto the playing grid,
// whose cells toggle on a click. Covers follow the pointer: over the pattern it shows and
// the grid is covered, over the grid the reverse, elsewhere both are covered. A grid equal
// to the pattern wins. Owned by its parent; the levelled variant is cMgSkullsWq.
#pragma once

#include <cstdint>
#include <vector>

#include "minigames/cMinigame.h"

class cMgSkulls : public cMinigame {
 public:
  // Cell values: 1 red, anything else blue.
  static constexpr std::int32_t kRed = 1;
  static constexpr std::int32_t kBlue = 2;
  using Grid = std::vector<std::vector<std::int32_t>>;

  cMgSkulls(cNameId name, cGameObject* parent);

  bool OnInput() override;
  void UpdateBoard(float dt) override;
  void Show() override;

  // Every cell, rows in order, (Rand() & 1) + 1.
  static void RandomizeGrid(Grid& grid);
  static bool GridsEqual(const Grid& a, const Grid& b);

  const Grid& GetTargetGrid() const { return mTarget; }
  const Grid& GetCurrentGrid() const { return mCurrent; }
  // Clicks count once it is not above 0.
  float GetStartDelay() const { return mStartDelay; }
  const std::vector<std::vector<cGameObject*>>& GetCells() const { return mCells; }

 protected:
  // Both grids drawn anew and shown, the pattern uncovered, a second without clicks.
  void NewRound();
  void ShowGrids();
  // Toggles the first cell under the pointer; true when one was hit.
  bool ToggleHitCell();
  // The grids equal after a click.
  virtual void OnSolved();
  // The plain game's covers follow the pointer every frame.
  virtual bool CoversFollowPointer() const { return true; }
  void SetCovers(bool patternCovered, bool gridCovered);

  using Rows = std::vector<std::vector<cGameObject*>>;
  cGameObject* mTop = nullptr;
  cGameObject* mClick = nullptr;
  cGameObject* mBlind = nullptr;
  cGameObject* mSchemaBlind = nullptr;
  Rows mPatternRed;
  Rows mPatternBlue;
  Rows mCells;
  Rows mCellRed;
  Rows mCellBlue;
  Grid mTarget;
  Grid mCurrent;
  float mStartDelay = 0.0f;
};
