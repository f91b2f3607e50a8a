/*
 * Lets the player drag nails about until no threads cross. A press picks up the nail under the
 * cursor, holding carries it within the border, and letting go puts it down and has the board test
 * the threads again. mDragged ties these phases together and is null when no nail is in hand.
 */
#include "minigames/cMgNails.h"

#include <algorithm>

#include "game_scene/source/object/ControlInput.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "graphics/source/directx/cMatrix.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/MinigameSupport.h"

REGISTER_MINIGAME(cMgNails, GetMgameL08RopesId)

cMgNails::cMgNails(cNameId name, cGameObject* parent) : cMinigame(name, parent) {
  cGameObject* nails = Need(FindChild("nails"), "nails");
  if (nails) nails->FindNumberedChildren(mNails, "nail_", 0);
  // Every thread needs both its nails.
  NeedCount(mNails, cMgNailBoard::kNailCount, static_cast<std::size_t>(-1), "nail_");
  if (!IsComplete()) return;
  mBoard = new cMgNailBoard(cNameId("ropes"), nails);
  // Under a location the layout's keys are lifted; the board stays with them.
  mBoard->SetSortKey(GetSortKey(), false);
  mBorder = FindChild("border");
  // The count check above ensures there is a first nail; all the others take its depth.
  const float depth = mNails.front()->GetLocalMatrix().m[3][2];
  for (cGameObject* nail : mNails) {
    nail->SetSortKey(NailKey(), false);
    cMatrix local = nail->GetLocalMatrix();
    local.m[3][2] = depth;
    nail->SetLocalMatrix(local);
  }
  mReleaseSound.SetByName("shelk");
}

void cMgNails::Show() {
  cMinigame::Show();
  mDragged = nullptr;
}

void cMgNails::PutDown() {
  if (!mDragged) return;
  mDragged->SetSortKey(NailKey(), false);
  mDragged = nullptr;
}

void cMgNails::OnWin() { PutDown(); }

void cMgNails::CheckSolved() {
  // The call also refreshes the crossing bits the board draws by, so the colours change on release
  // even when the puzzle is not solved.
  if (mBoard->HasCrossings()) return;
  ResetMotionOrigin(true);
  Win();
}

bool cMgNails::OnInput() {
  if (GetState() == kWorking && !IsWon()) {
    const DragPhase phase = CurrentDragPhase();
    if (phase == DragPhase::kPress) {
      for (cGameObject* nail : mNails) {
        if (!HitTestObject(nail)) continue;
        mDragged = nail;
        // With a minigame key of 5, the board is at 5, resting nails at 6 and this one at 7.
        nail->SetSortKey(NailKey() + 1, false);
        mLastPointer = GetCursorPoint();
        break;
      }
    } else if (mDragged && phase == DragPhase::kHold) {
      CarryByPointer(mDragged, mLastPointer);
      if (mBorder) {
        const cBox& box = mBorder->GetWorldBounds();
        cMatrix world = mDragged->GetWorldMatrix();
        // Clamped in world space, like the border's box: with edges at 0 and 800, an x of 830
        // becomes 800.
        world.m[3][0] = std::min(std::max(world.m[3][0], box.min.x), box.max.x);
        world.m[3][1] = std::min(std::max(world.m[3][1], box.min.y), box.max.y);
        mDragged->SetWorldMatrix(world);
      }
    } else if (mDragged) {
      // Let go, also when the button came up while the minigame was not taking input.
      PutDown();
      CheckSolved();
      PlayEffectSound(mReleaseSound);
    }
  }
  return cMinigame::OnInput();
}
