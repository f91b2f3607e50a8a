// The door sliders: a lock of four sliders, each standing in one of four positions and
// moved by its up and down buttons; three of the pairs also move a coupled slider the
// other way. The door opens when sliders 0 to 3 stand at 3, 2, 1 and 0. Owned by its
// parent.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "minigames/cMinigame.h"

class cMgDoor : public cMinigame {
 public:
  static constexpr int kSliders = 4;

  cMgDoor(cNameId name, cGameObject* parent);

  // Only the base's: the buttons take the clicks.
  bool OnInput() override;
  // Takes one pending step on each idle slider, then tests the door.
  void UpdateBoard(float dt) override;
  // The start position 1, 0, 2, 3, posed at once.
  void Show() override;

  // One position on or back, its clip started.
  void StepSlider(int slider, bool forward);
  // The playing time of the slider's four clips.
  void SetSlideSpeed(int slider, float speed);
  void OnUpClick(cGameObject* button);
  void OnDownClick(cGameObject* button);

  const std::array<std::int32_t, kSliders>& GetPositions() const { return mPositions; }
  const std::array<std::int32_t, kSliders>& GetPendingSteps() const { return mPending; }
  cGameObject* GetSlider(int slider) const { return mSliders[static_cast<std::size_t>(slider)]; }
  // A step pending or a slider moving.
  bool IsMoving() const;
  // The sliders stand open once their pending steps are taken.
  bool OpensOnceSettled() const;

 private:
  // The button of that index was clicked: its slider one step that way, its coupled one
  // the other way.
  void Press(const std::vector<cGameObject*>& buttons, cGameObject* button, std::int32_t step);
  bool AnySliderPlays() const;

  std::vector<cGameObject*> mUpButtons;
  std::vector<cGameObject*> mDownButtons;
  std::vector<cGameObject*> mSliders;
  std::array<std::int32_t, kSliders> mPositions{};
  // Steps still to take: positive forward, negative back.
  std::array<std::int32_t, kSliders> mPending{};
};
