/*
 * Keeps the pieces in a vector that doubles as their stacking order, with each one's turns in a
 * map keyed by piece. A click starts a turn, and UpdateBoard holds that piece raised until its
 * animation ends, then settles it at the front. mTurningPiece links the two: while it is set, no
 * other click is taken. The board is marked solved at the click, but the win waits for the turn to
 * finish.
 */
#include "minigames/cMgCoffin.h"

#include "basic/source/win32/Strings.h"
#include "graphics/source/directx/cMatrix.h"
#include "game_scene/source/object/ControlInput.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/MinigameSupport.h"

REGISTER_MINIGAME(cMgCoffin, GetMgameL10CoffinId)

namespace {

void SetDepth(cGameObject* piece, float z) {
  cMatrix local = piece->GetLocalMatrix();
  // Writing is skipped where the depth is already right, so restacking touches just the pieces
  // whose place has changed.
  if (local.m[3][2] == z) return;
  local.m[3][2] = z;
  piece->SetLocalMatrix(local);
}

}  // namespace

cMgCoffin::cMgCoffin(cNameId name, cGameObject* parent) : cMinigame(name, parent) {
  // Pieces are named "group_piece", both from 1; a group without piece 1 ends them.
  for (std::int32_t group = 1;; ++group) {
    const std::string prefix = IntToString(group) + "_";
    if (!FindChildById(cNameId(prefix + "1"))) break;
    for (std::int32_t number = 1;; ++number) {
      cGameObject* piece = FindChildById(cNameId(prefix + IntToString(number)));
      if (!piece) break;
      mPieces.push_back(piece);
      mOrientations[piece] = 0;
    }
  }
  // Nothing to turn would never be solved; the start turns end at 16 pieces.
  if (mPieces.empty()) Lack("1_1");
  NeedCount(mPieces, 0, kMostPieces, "a start turn for each piece");
  if (!IsComplete()) return;
  mKnockSound.SetByName("knock_2");
}

std::int32_t cMgCoffin::GetOrientation(cGameObject* piece) const {
  auto found = mOrientations.find(piece);
  return found == mOrientations.end() ? 0 : found->second;
}

void cMgCoffin::TurnPiece(cGameObject* piece) { StepCycle(piece, "rotate_", mOrientations[piece], true); }

void cMgCoffin::BringToFront(cGameObject* piece) {
  // A null piece skips the search, so Show can hand out the depths without changing the order.
  for (auto it = mPieces.begin(); piece && it != mPieces.end(); ++it) {
    if (*it != piece) continue;
    mPieces.erase(it);
    mPieces.push_back(piece);
    break;
  }
  // Index 0 gets -505, the next -506, and the front one of 16 pieces -520, so a turning piece at
  // -1000 is still nearer than the whole stack.
  for (std::size_t i = 0; i < mPieces.size(); ++i) SetDepth(mPieces[i], kBackDepth - static_cast<float>(i));
}

bool cMgCoffin::IsSolved() const {
  for (const auto& entry : mOrientations)
    if (entry.second != 0) return false;
  return true;
}

void cMgCoffin::Show() {
  cMinigame::Show();
  BringToFront(nullptr);
  // With no turning piece, the UpdateBoard call below returns after the base class's part and can
  // neither restack nor win.
  mTurningPiece = nullptr;
  for (std::size_t k = 0; k < mPieces.size(); ++k)
    for (std::int32_t t = 0; t < kStartTurns[k]; ++t) TurnPiece(mPieces[k]);
  // The start turns run out at once.
  UpdateBoard(1.0f);
}

bool cMgCoffin::OnInput() {
  if (!mTurningPiece && PuzzleClick(*this)) {
    for (cGameObject* piece : mPieces) {
      if (!HitTestObject(piece)) continue;
      mTurningPiece = piece;
      TurnPiece(piece);
      if (IsSolved()) MarkSolved();
      // This reorders the vector being looped over, so the break must come before the loop steps
      // on.
      BringToFront(piece);
      PlayEffectSound(mKnockSound);
      break;
    }
  }
  return cMinigame::OnInput();
}

void cMgCoffin::UpdateBoard(float dt) {
  cMinigame::UpdateBoard(dt);
  if (!mTurningPiece) return;
  // Lifted above the others while it turns.
  if (mTurningPiece->GetAnimationController().IsAnyPlaying()) {
    SetDepth(mTurningPiece, kTurningDepth);
    return;
  }
  BringToFront(mTurningPiece);
  mTurningPiece = nullptr;
  if (!IsWon() && IsSolved()) Win();
}

void cMgCoffin::OnWin() {
  GetAnimationController().Play(cNameId("show"));
}
