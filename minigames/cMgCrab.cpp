/*
 * Flips pieces between two poses and keeps no record of its own: the state of the board is read
 * back from the pieces' animations. A click looks through all groups for the nearest idle piece,
 * flips it and compares every group with a fixed table. A match marks the puzzle solved, which
 * shuts out further clicks, and UpdateBoard calls Win once every piece is idle.
 */
#include "minigames/cMgCrab.h"

#include <string>
#include <utility>

#include "basic/source/win32/Strings.h"
#include "game_scene/source/object/ControlInput.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/MinigameSupport.h"

REGISTER_MINIGAME(cMgCrab, GetMgameL17CrabId)

namespace {

// The pattern, true for the left pose.
constexpr bool kTargetLeft[cMgCrab::kGroups][cMgCrab::kPartsPerSide] = {
    {true, false, false, false},
    {true, true, false, false},
    {true, false, true, true},
    {false, false, false, false},
};

bool IsPartGroup(cMgCrab::Group group) { return group == cMgCrab::kLeftParts || group == cMgCrab::kRightParts; }

}  // namespace

cMgCrab::cMgCrab(cNameId name, cGameObject* parent) : cMinigame(name, parent) {
  FindNumberedChildren(mGroups[kLeftParts], "l17_l_b", 1);
  FindNumberedChildren(mGroups[kRightParts], "l17_r_b", 1);
  // The pattern has four pieces a group, and every part holds the piece it names.
  NeedCount(mGroups[kLeftParts], kPartsPerSide, kPartsPerSide, "l17_l_b");
  NeedCount(mGroups[kRightParts], kPartsPerSide, kPartsPerSide, "l17_r_b");
  if (!IsComplete()) return;
  // Inner piece k is taken from part k, so both groups of a side share the same index into the
  // pattern.
  for (const auto& [parts, inner] : {std::pair{kLeftParts, kLeftInner}, std::pair{kRightParts, kRightInner}}) {
    for (cGameObject* part : mGroups[parts]) {
      // front() on an empty list is undefined, so a part without a child is reported and the setup
      // ends here.
      if (part->GetChildren().empty()) {
        Lack(part->GetName().GetString() + "\\(a piece inside)");
        return;
      }
      mGroups[inner].push_back(part->GetChildren().front());
    }
  }
  mToggleSound.SetByName("metal_rustle");
}

cNameId cMgCrab::LeftPose(Group group) {
  static const cNameId part("left_1"), inner("left");
  return IsPartGroup(group) ? part : inner;
}

cNameId cMgCrab::RightPose(Group group) {
  static const cNameId part("right_1"), inner("right");
  return IsPartGroup(group) ? part : inner;
}

cNameId cMgCrab::TargetPose(Group group, std::size_t k) {
  // The rows follow the order of the Group enum. For kLeftInner the row reads true, true, false,
  // false: pieces 0 and 1 must stand at "left", 2 and 3 at "right".
  return kTargetLeft[group][k] ? LeftPose(group) : RightPose(group);
}

void cMgCrab::Show() {
  cMinigame::Show();
  for (int g = 0; g < kGroups; ++g) {
    const Group group = static_cast<Group>(g);
    for (cGameObject* piece : mGroups[group]) {
      // Of the remainders 0 to 9, the four from 6 to 9 choose left. The pattern isn't tested here,
      // so a board that matches it by chance still has to be clicked away from it and back.
      const cNameId pose = Rand() % 10 > 5 ? LeftPose(group) : RightPose(group);
      PoseAtEnd(piece, pose.GetString().c_str());
    }
  }
}

void cMgCrab::FindNearestHit(Group group, Hit& best) {
  for (cGameObject* piece : mGroups[group]) {
    if (!IsIdle(piece) || !HitTestObject(piece)) continue;
    // At equal depth the piece found first stays, which follows the order of the groups.
    if (best.piece && !(WorldPosition(piece).z < WorldPosition(best.piece).z)) continue;
    best = {piece, LeftPose(group), RightPose(group)};
  }
}

bool cMgCrab::GroupMatches(Group group) {
  for (std::size_t k = 0; k < mGroups[group].size(); ++k) {
    // A piece just flipped already counts with its new pose while it still moves, which is why
    // OnInput only marks the board solved and leaves Win to UpdateBoard.
    if (!IsPose(mGroups[group][k], TargetPose(group, k))) return false;
  }
  return true;
}

void cMgCrab::UpdateBoard(float dt) {
  cMinigame::UpdateBoard(dt);
  // "Solved!" waits for the last piece to reach its pose.
  if (!IsMarkedSolved() || IsWon() || GetState() != kWorking) return;
  for (const std::vector<cGameObject*>& group : mGroups)
    for (cGameObject* piece : group)
      if (!IsIdle(piece)) return;
  Win();
}

bool cMgCrab::OnInput() {
  if (!IsMarkedSolved() && PuzzleClick(*this)) {
    Hit best;
    // One Hit is carried through all the groups, so an inner piece and the part around it compete
    // by depth.
    for (int g = 0; g < kGroups; ++g) FindNearestHit(static_cast<Group>(g), best);
    if (best.piece) {
      PlayEffectSound(mToggleSound);
      CyclePose(best.piece, {best.first, best.second});
      bool solved = true;
      for (int g = 0; g < kGroups; ++g) solved = solved && GroupMatches(static_cast<Group>(g));
      if (solved) MarkSolved();
    }
  }
  return cMinigame::OnInput();
}
