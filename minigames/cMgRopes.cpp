#include "minigames/cMgRopes.h"

#include "game_scene/source/object/ControlInput.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "graphics/source/directx/cMatrix.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/MinigameSupport.h"

REGISTER_MINIGAME(cMgRopes, GetMgameL36RopesId)

cMgRopes::cMgRopes(cNameId name, cGameObject* parent) : cMinigame(name, parent) {
  FindNumberedChildren(mPegs, "pipka_", 1);
  // Clicks test it unasked.
  mReset = Need(FindChild("reset"), "reset");
  NeedCount(mPegs, cMgRope::kFigurePegs, static_cast<std::size_t>(-1), "pipka_");
  if (!IsComplete()) return;
  mRope = new cMgRope(cNameId("ropes"), this);
  cMatrix world;
  world.SetTranslation(cVector3(0, 0, kRopeDepth));
  mRope->SetWorldMatrix(world);
  // With the layout's parts, so it is sorted among them by depth, not under the board.
  mRope->SetSortKey(GetSortKey(), false);
  mClickSound.SetByName("cloth_2");
}

bool cMgRopes::OnInput() {
  if (GetState() == kWorking && !IsWon()) {
    bool laid = false;
    if (PuzzleClick(*this)) {
      for (cGameObject* peg : mPegs) {
        if (!HitTestObject(peg)) continue;
        PlayEffectSound(mClickSound);
        laid = mRope->Click(peg);
        break;
      }
      if (HitTestObject(mReset)) mRope->Reset();
    }
    // A quick player's presses come as double clicks too: one that laid its peg (perhaps
    // the last of the figure) keeps the rope.
    if (InputWentDown(kLeftDoubleClick) && !laid) mRope->Reset();
    if (InputWentDown(kRightMouseButton)) mRope->RemoveLast();
  }
  return cMinigame::OnInput();
}

void cMgRopes::UpdateBoard(float dt) {
  cMinigame::UpdateBoard(dt);
  if (!IsWon() && mRope->IsComplete()) Win();
}
