/*
 * Keeps each post as a stack of plank numbers and moves the scene's planks to match. A number is
 * the plank's index plus one, which leaves 0 free for an empty slot. One click selects a top plank
 * and a later one tries to put it on the post it hits. PutPlank writes only the receiving stack,
 * so OnInput must clear the old slot once it succeeds.
 */
#include "minigames/cMgFence.h"

#include "basic/source/win32/Strings.h"
#include "game_scene/source/object/ControlInput.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/MinigameSupport.h"

REGISTER_MINIGAME(cMgFence, GetMgameL18ZaborId)

namespace {

// Smallest first: the plank at index i has the number i + 1.
const char* const kPlankNames[cMgFence::kPlanks] = {"fiol", "zelen", "jelt", "siniy", "krasn"};
const char* const kAxisNames[cMgFence::kAxes] = {"axis_1", "axis_2", "axis_3"};

}  // namespace

cMgFence::cMgFence(cNameId name, cGameObject* parent) : cMinigame(name, parent) {
  for (std::int32_t i = 0; i < kPlanks; ++i) {
    mPlanks[i] = Need(FindChild(kPlankNames[i]), kPlankNames[i]);
    if (mPlanks[i]) Need(mPlanks[i]->FindChild("click"), (std::string(kPlankNames[i]) + "\\click").c_str());
  }
  for (std::int32_t a = 0; a < kAxes; ++a) {
    mAxes[a] = Need(FindChild(kAxisNames[a]), kAxisNames[a]);
    if (!mAxes[a]) continue;
    mAxes[a]->FindNumberedChildren(mPositions[a], "", 1);
    // A full post stands on its fifth position.
    NeedCount(mPositions[a], kPlanks, static_cast<std::size_t>(-1), (std::string(kAxisNames[a]) + "\\1 .. 5").c_str());
  }
  if (!IsComplete()) return;
  mMoveSound.SetByName("metal_up");
}

bool cMgFence::CanPick(std::int32_t plank) const {
  for (const auto& stack : mStacks) {
    for (std::int32_t entry : stack) {
      // Empty slots lie above the planks, so the first filled one is the post's top and alone
      // decides for this post.
      if (entry == 0) continue;
      if (entry == plank + 1) return true;
      break;
    }
  }
  return false;
}

std::int32_t cMgFence::FindPlank(std::int32_t plank, std::int32_t& slot) const {
  for (std::int32_t a = 0; a < kAxes; ++a) {
    for (std::int32_t s = 0; s < kPlanks; ++s) {
      if (mStacks[a][s] == plank + 1) {
        slot = s;
        return a;
      }
    }
  }
  return -1;
}

bool cMgFence::PutPlank(std::int32_t axis, std::int32_t plank) {
  std::int32_t* stack = mStacks[axis];
  std::int32_t below = 0;
  // Climbs from the bottom. On {0, 0, 0, 4, 5} number 2 passes 5 and 4, so below is 2 and it lands
  // in slot 2; on {0, 0, 0, 2, 5} number 3 is refused at the 2 with nothing changed.
  for (std::int32_t s = kPlanks - 1; s >= 0; --s) {
    if (stack[s] != 0) {
      if (stack[s] < plank + 1) return false;
      ++below;
      continue;
    }
    mPlanks[plank]->SetWorldMatrix(mPositions[axis][static_cast<std::size_t>(below)]->GetWorldMatrix());
    stack[s] = plank + 1;
    PlayEffectSound(mMoveSound);
    return true;
  }
  return false;
}

std::int32_t cMgFence::PlankIndex(const cGameObject* plank) const {
  for (std::int32_t i = 0; i < kPlanks; ++i)
    if (mPlanks[i] == plank) return i;
  return -1;
}

void cMgFence::Show() {
  cMinigame::Show();
  for (cGameObject* plank : mPlanks) plank->FindChild("click")->SetVisible(false);
  for (const auto& positions : mPositions)
    for (cGameObject* position : positions) position->SetVisible(false);
  for (auto& stack : mStacks)
    for (std::int32_t& entry : stack) entry = 0;
  // Largest first, since PutPlank refuses a plank above a smaller one; post 0 ends as {1, 2, 3, 4,
  // 5}.
  for (std::int32_t i = kPlanks - 1; i >= 0; --i) PutPlank(0, i);
  mSelected = nullptr;
}

bool cMgFence::OnInput() {
  if (!PuzzleClick(*this)) return cMinigame::OnInput();
  // Every click ends the selection; with one, a post hit is where the plank goes.
  cGameObject* selected = mSelected;
  if (selected) {
    selected->FindChild("click")->SetVisible(false);
    mSelected = nullptr;
  }
  std::int32_t target = -1;
  for (std::int32_t a = 0; selected && target < 0 && a < kAxes; ++a)
    if (HitTestObject(mAxes[a])) target = a;
  const std::int32_t plank = PlankIndex(selected);
  std::int32_t slot = 0;
  const std::int32_t from = plank >= 0 ? FindPlank(plank, slot) : -1;
  // PutPlank refuses only smaller planks, so on its own post it would stack the plank above its
  // own entry, and clearing the old slot would leave a gap.
  if (target == from) target = -1;
  if (selected && target >= 0 && from >= 0 && PutPlank(target, plank)) {
    mStacks[from][slot] = 0;
  } else {
    // A missed or refused move lands here too, so the same click can select another top plank, or
    // the same one again.
    for (std::int32_t i = 0; i < kPlanks; ++i) {
      if (!HitTestObject(mPlanks[i]) || !CanPick(i)) continue;
      mSelected = mPlanks[i];
      mSelected->FindChild("click")->SetVisible(true);
      break;
    }
  }
  // Slots fill from the bottom, so plank 1 in the last post's top slot means the other four lie
  // below it.
  if (mStacks[kAxes - 1][0] == 1) Win();
  return cMinigame::OnInput();
}
