/*
 * Runs two separate cycling puzzles, one of spheres and one of ribbons, that must both be right at
 * once. A click looks up a fixed group for the element hit and moves each member on by one pose.
 * The poses themselves are the only record of progress: Show sets them, CycleState advances them
 * and IsSolved reads them back.
 */
#include "minigames/cMgRibbons.h"

#include <cstddef>
#include <limits>

#include "game_scene/source/object/ControlInput.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/MinigameSupport.h"

REGISTER_MINIGAME(cMgRibbons, GetMgameL30BanketkaId)

namespace {

constexpr std::size_t kRuled = 3;

// Places count from 1 to 3; other values would read outside the array.
cNameId Place(int place) {
  static const cNameId places[] = {cNameId("move_1"), cNameId("move_2"), cNameId("move_3")};
  return places[place - 1];
}

// What a click on each of the three moves, in order.
const std::vector<std::size_t> kSphereGroups[kRuled] = {{0, 2}, {1}, {1, 2}};
// From the start 3, 3, 3 one click on the first ribbon gives 1, 3, 1, one on the second 2, 1, 1,
// and two on the third 2, 1, 3, which is solved.
const std::vector<std::size_t> kRibbonGroups[kRuled] = {{0, 2}, {0, 1}, {2}};

void CycleGroup(const std::vector<cGameObject*>& elements, const std::vector<std::size_t>& group) {
  for (std::size_t k : group) cMgRibbons::CycleState(elements[k]);
}

}  // namespace

cMgRibbons::cMgRibbons(cNameId name, cGameObject* parent) : cMinigame(name, parent) {
  FindNumberedChildren(mSpheres, "sfera_", 1);
  FindNumberedChildren(mRibbons, "lenta_", 1);
  // The group tables and IsSolved index the first three without checking, so fewer must not pass.
  NeedCount(mSpheres, kRuled, std::numeric_limits<std::size_t>::max(), "sfera_");
  NeedCount(mRibbons, kRuled, std::numeric_limits<std::size_t>::max(), "lenta_");
  if (!IsComplete()) return;
  mSphereSound.SetByName("shar");
  mRibbonSound.SetByName("kolco");
}

void cMgRibbons::CycleState(cGameObject* element) { CyclePose(element, {Place(1), Place(2), Place(3)}); }

bool cMgRibbons::IsSolved() {
  for (std::size_t k = 0; k < kRuled; ++k) {
    // From 1, 1, 1 two clicks on the first sphere give 3, 1, 3, and two on the second give 3, 3,
    // 3.
    if (!IsPose(mSpheres[k], Place(3))) return false;
  }
  return IsPose(mRibbons[0], Place(2)) && IsPose(mRibbons[1], Place(1)) && IsPose(mRibbons[2], Place(3));
}

void cMgRibbons::Show() {
  cMinigame::Show();
  for (cGameObject* sphere : mSpheres) PoseAtEnd(sphere, "move_1");
  for (cGameObject* ribbon : mRibbons) PoseAtEnd(ribbon, "move_3");
}

bool cMgRibbons::OnInput() {
  if (PuzzleClick(*this)) {
    bool sphereHit = false;
    for (std::size_t k = 0; k < kRuled && !sphereHit; ++k) {
      if (!HitTestObject(mSpheres[k])) continue;
      // The first sphere hit uses up the click, even while it is still moving: no other sphere and
      // no ribbon gets it.
      sphereHit = true;
      PlayEffectSound(mSphereSound);
      if (IsIdle(mSpheres[k])) CycleGroup(mSpheres, kSphereGroups[k]);
    }
    // Every ribbon under the pointer takes the click, in order.
    for (std::size_t k = 0; k < kRuled && !sphereHit; ++k) {
      if (!HitTestObject(mRibbons[k])) continue;
      PlayEffectSound(mRibbonSound);
      if (IsIdle(mRibbons[k])) CycleGroup(mRibbons, kRibbonGroups[k]);
    }
    if (IsSolved()) Win();
  }
  return cMinigame::OnInput();
}
