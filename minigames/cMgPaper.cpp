/*
 * Keeps the figures in a list sorted by depth and removes one at each successful click, until the
 * empty list wins. The constructor fills the list and only OnInput shrinks it. A click picks the
 * first entry under the pointer, which is the nearest one there; Covers then decides between
 * taking it and shaking it.
 */
#include "minigames/cMgPaper.h"

#include <vector>

#include "game_scene/source/object/ControlInput.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/MinigameSupport.h"

REGISTER_MINIGAME(cMgPaper, GetMgameL28ZavalId)

cMgPaper::cMgPaper(cNameId name, cGameObject* parent) : cMinigame(name, parent) {
  std::vector<cGameObject*> figures;
  FindNumberedChildren(figures, "fig_", 1);
  // No figure: nothing to take away, never won.
  NeedCount(figures, 1, static_cast<std::size_t>(-1), "fig_");
  if (!IsComplete()) return;
  mPile.assign(figures.begin(), figures.end());
  // The list's sort keeps equal depths in number order.
  mPile.sort([](cGameObject* a, cGameObject* b) { return WorldPosition(a).z < WorldPosition(b).z; });
  mShakeSound.SetByName("paper");
}

bool cMgPaper::Covers(cGameObject* figure, cGameObject* other) {
  // The depth test is strict, so the nearest figure left is never covered and some figure is
  // always free to be taken.
  if (figure == other || !(WorldPosition(other).z < WorldPosition(figure).z)) return false;
  std::vector<cGameObject*> figureBoxes, otherBoxes;
  figure->FindNumberedChildren(figureBoxes, "box_", 1);
  other->FindNumberedChildren(otherBoxes, "box_", 1);
  for (cGameObject* f : figureBoxes) {
    const cBox& a = f->GetWorldBounds();
    for (cGameObject* g : otherBoxes) {
      const cBox& b = g->GetWorldBounds();
      if (b.max.x >= a.min.x && b.min.x <= a.max.x && b.max.y >= a.min.y && b.min.y <= a.max.y) return true;
    }
  }
  return false;
}

bool cMgPaper::OnInput() {
  if (PuzzleClick(*this)) {
    auto picked = mPile.begin();
    while (picked != mPile.end() && !HitTestObject(*picked)) ++picked;
    if (picked != mPile.end()) {
      bool covered = false;
      // The picked figure need not be skipped: Covers answers false for it and for the figures
      // behind it.
      for (cGameObject* other : mPile) covered = covered || Covers(*picked, other);
      if (covered) {
        (*picked)->GetAnimationController().Play(cNameId("shake"));
        PlayEffectSound(mShakeSound);
      } else {
        // The figure stays in the scene; its "out" takes it away.
        (*picked)->GetAnimationController().Play(cNameId("out"));
        // Erasing invalidates the iterator, so the animation has to be started before this.
        mPile.erase(picked);
        if (mPile.empty()) Win();
      }
    }
  }
  return cMinigame::OnInput();
}
