#include "minigames/cMgSkulls.h"

#include "basic/source/win32/Strings.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/MinigameSupport.h"

REGISTER_MINIGAME(cMgSkulls, GetMgameL07SkullsId)

namespace {

std::string CellName(std::size_t row, std::size_t column) {
  return IntToString(static_cast<std::int32_t>(row + 1)) + "_" + IntToString(static_cast<std::int32_t>(column + 1));
}

}  // namespace

cMgSkulls::cMgSkulls(cNameId name, cGameObject* parent) : cMinigame(name, parent) {
  mTop = Need(FindChild("top"), "top");
  mClick = Need(FindChild("click"), "click");
  mBlind = Need(FindChild("blind"), "blind");
  mSchemaBlind = Need(FindChild("schema_blind"), "schema_blind");
  if (!IsComplete()) return;
  // Rows end at the first column whose red or blue pattern cell is missing.
  for (std::size_t r = 0;; ++r) {
    std::vector<cGameObject*> red, blue;
    for (std::size_t c = 0;; ++c) {
      cGameObject* redCell = mTop->FindChild("red_" + CellName(r, c));
      cGameObject* blueCell = mTop->FindChild("blue_" + CellName(r, c));
      if (!redCell || !blueCell) break;
      redCell->SetVisible(false);
      blueCell->SetVisible(false);
      red.push_back(redCell);
      blue.push_back(blueCell);
    }
    if (red.empty()) break;
    mTarget.emplace_back(red.size(), 0);
    mCurrent.emplace_back(red.size(), 0);
    mPatternRed.push_back(red);
    mPatternBlue.push_back(blue);
  }
  for (std::size_t r = 0;; ++r) {
    std::vector<cGameObject*> cells, reds, blues;
    for (std::size_t c = 0;; ++c) {
      cGameObject* cell = mClick->FindChild(CellName(r, c));
      if (!cell) break;
      cGameObject* red = cell->FindChild("red");
      cGameObject* blue = cell->FindChild("blue");
      if (!red || !blue) {
        Lack(CellName(r, c) + "\\red, blue");
        return;
      }
      red->SetVisible(false);
      blue->SetVisible(false);
      cells.push_back(cell);
      reds.push_back(red);
      blues.push_back(blue);
    }
    if (cells.empty()) break;
    mCells.push_back(cells);
    mCellRed.push_back(reds);
    mCellBlue.push_back(blues);
  }
  // The grids are sized by the pattern and played on the cells: both must have one shape,
  // and an empty one could never be won.
  if (mTarget.empty()) Lack("red_1_1");
  bool sameShape = mCells.size() == mTarget.size();
  for (std::size_t r = 0; sameShape && r < mCells.size(); ++r) sameShape = mCells[r].size() == mTarget[r].size();
  if (!sameShape) Lack("a playing grid the pattern's shape");
}

void cMgSkulls::RandomizeGrid(Grid& grid) {
  for (auto& row : grid)
    for (std::int32_t& cell : row) cell = (Rand() & 1) + 1;
}

bool cMgSkulls::GridsEqual(const Grid& a, const Grid& b) { return a == b; }

void cMgSkulls::ShowGrids() {
  for (std::size_t r = 0; r < mTarget.size(); ++r) {
    for (std::size_t c = 0; c < mTarget[r].size(); ++c) {
      mPatternRed[r][c]->SetVisible(mTarget[r][c] == kRed);
      mPatternBlue[r][c]->SetVisible(mTarget[r][c] != kRed);
      mCellRed[r][c]->SetVisible(mCurrent[r][c] == kRed);
      mCellBlue[r][c]->SetVisible(mCurrent[r][c] != kRed);
    }
  }
}

void cMgSkulls::SetCovers(bool patternCovered, bool gridCovered) {
  mSchemaBlind->SetVisible(patternCovered);
  mBlind->SetVisible(gridCovered);
}

void cMgSkulls::NewRound() {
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

void cMgSkulls::Update(float dt) {
  cPopupWindow::Update(dt);
  mStartDelay -= dt;
}

bool cMgSkulls::ToggleHitCell() {
  for (std::size_t r = 0; r < mCells.size(); ++r) {
    for (std::size_t c = 0; c < mCells[r].size(); ++c) {
      if (!HitTestObject(mCells[r][c])) continue;
      std::int32_t& value = mCurrent[r][c];
      value = value == kRed ? kBlue : kRed;
      mCellRed[r][c]->SetVisible(value == kRed);
      mCellBlue[r][c]->SetVisible(value != kRed);
      return true;
    }
  }
  return false;
}

void cMgSkulls::OnSolved() { Win(); }

bool cMgSkulls::OnInput() {
  if (GetState() == kWorking && !IsWon() && mStartDelay <= 0.0f) {
    if (CoversFollowPointer()) {
      if (HitTestObject(mTop)) SetCovers(false, true);
      else if (HitTestObject(mClick)) SetCovers(true, false);
      else SetCovers(true, true);
    }
    if (PuzzleClick(*this) && ToggleHitCell() && GridsEqual(mTarget, mCurrent)) OnSolved();
  }
  return cMinigame::OnInput();
}
