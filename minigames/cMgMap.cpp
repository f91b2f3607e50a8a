/*
 * Turns three linked map discs by clicks until all stand at orientation 0. MakeMove turns one or
 * two discs through TurnDisc, which changes the orientation at once and notes the clip to wait
 * for. OnInput marks the board solved as the last turn starts, and UpdateBoard wins when that clip
 * has ended.
 */
#include "minigames/cMgMap.h"

#include "game_scene/source/object/ControlInput.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/MinigameSupport.h"

REGISTER_MINIGAME(cMgMap, GetMgameL09MapId)

namespace {

constexpr const char* kDiscNames[cMgMap::kDiscs] = {"1", "2", "3"};
// Long enough for every turn clip to run out within one update.
constexpr float kSettleTime = 3.0f;
constexpr int kScrambleMoves = 10;

}  // namespace

cMgMap::cMgMap(cNameId name, cGameObject* parent) : cMinigame(name, parent) {
  for (int d = 0; d < kDiscs; ++d) mDiscs[static_cast<std::size_t>(d)] = Need(FindChildById(cNameId(kDiscNames[d])), kDiscNames[d]);
  if (!IsComplete()) return;
  mTurnSound.SetByName("stay");
}

void cMgMap::TurnDisc(int disc, bool forward) {
  const std::size_t d = static_cast<std::size_t>(disc);
  mTurnAnimation = StepCycle(mDiscs[d], "rotation_", mOrientations[d], forward);
  mTurning = true;
}

void cMgMap::MakeMove(int disc) {
  if (disc == 1) {
    TurnDisc(1, true);
    return;
  }
  // "1" turns disc 2 on, "3" disc 3; both turn disc 1 back first.
  TurnDisc(0, false);
  // The clicked disc turns last, so its clip is the one the next click and the win wait for.
  TurnDisc(disc == 0 ? 1 : 2, true);
}

bool cMgMap::IsWhole() const {
  for (std::int32_t orientation : mOrientations)
    if (orientation != 0) return false;
  return true;
}

void cMgMap::Show() {
  cMinigame::Show();
  for (int i = 0; i < kScrambleMoves; ++i) {
    MakeMove(Rand() % 3);
    cPopupWindow::Update(kSettleTime);
  }
  // Every disc starts turned away (two passes at most from any orientations).
  auto anyWhole = [this]() {
    for (std::int32_t orientation : mOrientations)
      if (orientation == 0) return true;
    return false;
  };
  // A move for one disc can bring disc 1 back to 0, hence the repeat. From 0, 0, 0 one pass turns
  // disc 1 back twice and discs 2 and 3 forward once each.
  while (anyWhole()) {
    for (int d = 0; d < kDiscs; ++d) {
      if (mOrientations[static_cast<std::size_t>(d)] != 0) continue;
      MakeMove(d);
      cPopupWindow::Update(kSettleTime);
    }
  }
  // The scramble's own turns set this flag; cleared, the board starts at rest.
  mTurning = false;
}

bool cMgMap::OnInput() {
  if (PuzzleClick(*this) && !GetAnimationController().IsPlaying(mTurnAnimation)) {
    if (IsWhole()) {
      Win();
    } else {
      for (int d = 0; d < kDiscs; ++d) {
        if (!HitTestObject(mDiscs[static_cast<std::size_t>(d)])) continue;
        MakeMove(d);
        if (IsWhole()) MarkSolved();
        PlayEffectSound(mTurnSound);
        break;
      }
    }
  }
  return cMinigame::OnInput();
}

void cMgMap::UpdateBoard(float dt) {
  cMinigame::UpdateBoard(dt);
  if (!mTurning || GetAnimationController().IsPlaying(mTurnAnimation)) return;
  mTurning = false;
  if (!IsWon() && IsWhole()) Win();
}
