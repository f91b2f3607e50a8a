// The fence: five planks of five sizes on three posts, moved one at a time from the top
// of a post onto an empty post or a larger plank (the towers of Hanoi). All five on the
// third post wins. Owned by its parent.
#pragma once

#include <cstdint>
#include <vector>

#include "minigames/cMinigame.h"
#include "sound/source/dsound/cSoundResource.h"

class cMgFence : public cMinigame {
 public:
  static constexpr std::int32_t kPlanks = 5;
  static constexpr std::int32_t kAxes = 3;

  cMgFence(cNameId name, cGameObject* parent);

  bool OnInput() override;
  void Show() override;

  // The plank of that index (number index + 1) is the top plank of its post.
  bool CanPick(std::int32_t plank) const;
  // The post (0 .. 2) that holds the plank, with its slot counted from the top; -1 for none.
  std::int32_t FindPlank(std::int32_t plank, std::int32_t& slot) const;
  // Puts the plank on top of the post when it lands on an empty post or a larger plank,
  // where the post's next position object stands, with the move sound.
  bool PutPlank(std::int32_t axis, std::int32_t plank);

  // Plank numbers from the top slot (0) to the bottom one (4), 0 for an empty slot.
  const std::int32_t (&GetStack(std::int32_t axis) const)[kPlanks] { return mStacks[axis]; }
  cGameObject* GetSelected() const { return mSelected; }
  cGameObject* GetPlank(std::int32_t plank) const { return mPlanks[plank]; }
  cGameObject* GetAxis(std::int32_t axis) const { return mAxes[axis]; }

 private:
  std::int32_t PlankIndex(const cGameObject* plank) const;

  cGameObject* mPlanks[kPlanks] = {};
  std::vector<cGameObject*> mPositions[kAxes];
  cGameObject* mAxes[kAxes] = {};
  cGameObject* mSelected = nullptr;
  std::int32_t mStacks[kAxes][kPlanks] = {};
  cSoundPtr mMoveSound;
};
