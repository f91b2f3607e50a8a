// The crab: a mechanism of four parts on each side, each with a piece inside it, and a
// click flips the nearest piece under the pointer that is not moving from one pose to
// the other. Show poses every piece at random; all sixteen in one fixed pattern solve it,
// and the win follows once no piece moves. A piece's pose is its last animation. Owned
// by its parent.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "minigames/cMinigame.h"
#include "sound/source/dsound/cSoundResource.h"

class cMgCrab : public cMinigame {
 public:
  static constexpr std::size_t kPartsPerSide = 4;
  // The groups of pieces, in the order a click and Show visit them.
  enum Group { kLeftParts, kLeftInner, kRightParts, kRightInner, kGroups };

  cMgCrab(cNameId name, cGameObject* parent);

  bool OnInput() override;
  // The win, once the pattern stands and no piece moves any more.
  void UpdateBoard(float dt) override;
  // Every piece in a random pose at once, left with a chance of 4 in 10.
  void Show() override;

  // The nearest piece under the pointer so far, with its group's two poses.
  struct Hit {
    cGameObject* piece = nullptr;
    cNameId first, second;
  };
  // A piece of the group that is idle, under the pointer and strictly nearer (smaller
  // world z) than the best so far becomes the best.
  void FindNearestHit(Group group, Hit& best);
  // Every piece of the group stands in its pose of the pattern.
  bool GroupMatches(Group group);

  // Parts "left_1" / "right_1", inner pieces "left" / "right".
  static cNameId LeftPose(Group group);
  static cNameId RightPose(Group group);
  // The pattern's pose of the group's k-th piece.
  static cNameId TargetPose(Group group, std::size_t k);

  // "l17_l_b1" .. "l17_l_b4", their first children, "l17_r_b1" .. and theirs.
  const std::vector<cGameObject*>& GetGroup(Group group) const { return mGroups[group]; }
  // The pattern stands: no piece flips any more.
  bool IsSolved() const { return IsMarkedSolved(); }

 private:
  std::array<std::vector<cGameObject*>, kGroups> mGroups;
  cSoundPtr mToggleSound;
};
