/*
 * Pairs a red and blue pattern and a set of clickable cells with two integer grids that hold the
 * colours. The constructor makes sure that all of them have one shape, so later loops use the same
 * row and column for each without further checks. NewRound fills the integers and ShowGrids
 * carries them to the pictures; after that a click changes one number and its pictures together.
 */
#include "minigames/cMgSkulls.h"

#include "basic/source/win32/Strings.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/MinigameSupport.h"

REGISTER_MINIGAME(cMgSkulls, GetMgameL07SkullsId)

cMgSkulls::cMgSkulls(cNameId name, cGameObject* parent) : cMinigame(name, parent) {
  mTop = Need(FindChild("top"), "top");
  mClick = Need(FindChild("click"), "click");
  mBlind = Need(FindChild("blind"), "blind");
  mSchemaBlind = Need(FindChild("schema_blind"), "schema_blind");
  if (!IsComplete()) return;
  mPatternRed = CollectGrid(*this, *mTop, "red_", {});
  mPatternBlue = CollectGrid(*this, *mTop, "blue_", {});
  mCells = CollectGrid(*this, *mClick, "", {"red", "blue"});
  if (!IsComplete()) return;
  // The grids are sized by the pattern and played on the cells: all three must have one
  // shape, and an empty one could never be won.
  if (mPatternRed.empty()) Lack("red_1_1");
  bool sameShape = mPatternBlue.size() == mPatternRed.size() && mCells.size() == mPatternRed.size();
  // The row counts are compared first and the loop stops at the first mismatch, so no grid is
  // indexed past its last row.
  for (std::size_t r = 0; sameShape && r < mCells.size(); ++r)
    sameShape = mPatternBlue[r].size() == mPatternRed[r].size() && mCells[r].size() == mPatternRed[r].size();
  if (!sameShape) Lack("a playing grid the pattern's shape");
  if (!IsComplete()) return;
  for (std::size_t r = 0; r < mCells.size(); ++r) {
    mTarget.emplace_back(mCells[r].size(), 0);
    mCurrent.emplace_back(mCells[r].size(), 0);
    mCellRed.emplace_back();
    mCellBlue.emplace_back();
    for (std::size_t c = 0; c < mCells[r].size(); ++c) {
      mCellRed[r].push_back(mCells[r][c]->FindChild("red"));
      mCellBlue[r].push_back(mCells[r][c]->FindChild("blue"));
      // Both looks stay hidden until ShowGrids picks one of the two for each place.
      for (cGameObject* look : {mPatternRed[r][c], mPatternBlue[r][c], mCellRed[r][c], mCellBlue[r][c]}) look->SetVisible(false);
    }
  }
}

void cMgSkulls::RandomizeGrid(Grid& grid) {
  for (auto& row : grid)
    for (std::int32_t& cell : row) cell = (Rand() & 1) + 1;
}

bool cMgSkulls::GridsEqual(const Grid& a, const Grid& b) { return a == b; }

void cMgSkulls::ShowGrids() {
  for (std::size_t r = 0; r < mTarget.size(); ++r) {
    for (std::size_t c = 0; c < mTarget[r].size(); ++c) {
      ShowOneOf(mPatternRed[r][c], mPatternBlue[r][c], mTarget[r][c] == kRed);
      ShowOneOf(mCellRed[r][c], mCellBlue[r][c], mCurrent[r][c] == kRed);
    }
  }
}

void cMgSkulls::SetCovers(bool patternCovered, bool gridCovered) {
  mSchemaBlind->SetVisible(patternCovered);
  mBlind->SetVisible(gridCovered);
}

void cMgSkulls::NewRound() {
  // The grids are drawn independently and may come out equal; that alone does not win, as they are
  // compared only after a toggle.
  RandomizeGrid(mCurrent);
  RandomizeGrid(mTarget);
  ShowGrids();
  mStartDelay = 1.0f;
  SetCovers(false, true);
}

void cMgSkulls::Show() {
  cMinigame::Show();
  NewRound();
}

void cMgSkulls::UpdateBoard(float dt) {
  cMinigame::UpdateBoard(dt);
  // Left to run below zero, since OnInput only asks whether it is still above.
  mStartDelay -= dt;
}

bool cMgSkulls::ToggleHitCell() {
  for (std::size_t r = 0; r < mCells.size(); ++r) {
    for (std::size_t c = 0; c < mCells[r].size(); ++c) {
      if (!HitTestObject(mCells[r][c])) continue;
      std::int32_t& value = mCurrent[r][c];
      value = value == kRed ? kBlue : kRed;
      ShowOneOf(mCellRed[r][c], mCellBlue[r][c], value == kRed);
      return true;
    }
  }
  return false;
}

void cMgSkulls::OnSolved() { Win(); }

bool cMgSkulls::OnInput() {
  // The delay holds back the covers as well as the clicks, so the pattern uncovered by NewRound
  // stays in view for the first second wherever the pointer is.
  if (GetState() == kWorking && !IsWon() && mStartDelay <= 0.0f) {
    if (CoversFollowPointer()) {
      if (HitTestObject(mTop)) SetCovers(false, true);
      else if (HitTestObject(mClick)) SetCovers(true, false);
      else SetCovers(true, true);
    }
    // The order matters: a cell toggles only on a click, and the comparison must see the grid
    // after the toggle.
    if (PuzzleClick(*this) && ToggleHitCell() && GridsEqual(mTarget, mCurrent)) OnSolved();
  }
  return cMinigame::OnInput();
}
