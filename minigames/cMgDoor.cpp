/*
 * Turns button clicks into pending steps and plays them out as slide clips. Press only fills
 * mPending; UpdateBoard takes the steps later through StepSlider, on sliders whose clips have
 * ended. A click that will open the door marks it solved at once, but Win waits until nothing is
 * pending or playing and mPositions equals kOpen.
 */
#include "minigames/cMgDoor.h"

#include "minigames/MinigameRegistry.h"
#include "minigames/MinigameSupport.h"

REGISTER_MINIGAME(cMgDoor, GetMgameL10DoorId)

namespace {

// The slider each button pair also moves the other way; -1 for none.
constexpr int kCoupled[cMgDoor::kSliders] = {2, 3, -1, 0};
constexpr std::array<std::int32_t, cMgDoor::kSliders> kOpen = {3, 2, 1, 0};
// Long enough for every slide clip to run out within one update.
constexpr float kSettleTime = 3.0f;

}  // namespace

cMgDoor::cMgDoor(cNameId name, cGameObject* parent) : cMinigame(name, parent) {
  FindNumberedChildren(mUpButtons, "up_", 0);
  FindNumberedChildren(mDownButtons, "down_", 0);
  FindNumberedChildren(mSliders, "slider_", 0);
  // The largest size_t sets no real upper limit: extra children are accepted here and cut off
  // below.
  const std::size_t most = static_cast<std::size_t>(-1);
  NeedCount(mUpButtons, kSliders, most, "up_");
  NeedCount(mDownButtons, kSliders, most, "down_");
  NeedCount(mSliders, kSliders, most, "slider_");
  // Must come before the resizes: a list shorter than four would be padded with null pointers,
  // which the loops below would then call.
  if (!IsComplete()) return;
  // Buttons and sliders past the fourth are not part of the lock: a fifth button would
  // move a slider that has no place in the rules.
  mUpButtons.resize(kSliders);
  mDownButtons.resize(kSliders);
  mSliders.resize(kSliders);
  const cObjectDelegatePtr up = MakeDelegate(this, &cMgDoor::OnUpClick);
  const cObjectDelegatePtr down = MakeDelegate(this, &cMgDoor::OnDownClick);
  for (cGameObject* button : mUpButtons) button->Connect(cNameId("on_click"), up);
  for (cGameObject* button : mDownButtons) button->Connect(cNameId("on_click"), down);
}

bool cMgDoor::OnInput() { return cMinigame::OnInput(); }

void cMgDoor::StepSlider(int slider, bool forward) {
  const std::size_t i = static_cast<std::size_t>(slider);
  StepCycle(mSliders[i], "slide_", mPositions[i], forward);
}

void cMgDoor::SetSlideSpeed(int slider, float speed) {
  cAnimationController& animation = mSliders[static_cast<std::size_t>(slider)]->GetAnimationController();
  for (const char* clip : {"slide_1", "slide_2", "slide_3", "slide_4"}) animation.SetSpeed(cNameId(clip), speed);
}

bool cMgDoor::AnySliderPlays() const {
  for (cGameObject* slider : mSliders)
    if (slider->GetAnimationController().IsAnyPlaying()) return true;
  return false;
}

bool cMgDoor::IsMoving() const {
  for (std::int32_t steps : mPending)
    if (steps != 0) return true;
  return AnySliderPlays();
}

// The double modulo keeps a step back from 0 in range: position 0 with -1 pending gives -1 % 4 =
// -1, plus 4 is 3, and 3 % 4 stays 3.
bool cMgDoor::OpensOnceSettled() const {
  for (std::size_t i = 0; i < mPositions.size(); ++i)
    if (((mPositions[i] + mPending[i]) % 4 + 4) % 4 != kOpen[i]) return false;
  return true;
}

void cMgDoor::Press(const std::vector<cGameObject*>& buttons, cGameObject* button, std::int32_t step) {
  // A click while a slider moves is not queued.
  if (AnySliderPlays()) return;
  int n = 0;
  while (n < kSliders && buttons[static_cast<std::size_t>(n)] != button) ++n;
  if (n == kSliders) return;
  SetSlideSpeed(n, 1.0f);
  mPending[static_cast<std::size_t>(n)] = step;
  // The coupling runs one way. Up on slider 0 sets +1 for slider 0 and -1 for slider 2, while
  // slider 2's own buttons move it alone.
  const int coupled = kCoupled[n];
  if (coupled >= 0) {
    mPending[static_cast<std::size_t>(coupled)] = -step;
    if (n == 0) SetSlideSpeed(coupled, 1.0f);
  }
  if (OpensOnceSettled()) MarkSolved();
}

void cMgDoor::OnUpClick(cGameObject* button) { Press(mUpButtons, button, 1); }

void cMgDoor::OnDownClick(cGameObject* button) { Press(mDownButtons, button, -1); }

void cMgDoor::UpdateBoard(float dt) {
  cMinigame::UpdateBoard(dt);
  if (IsWon()) return;
  for (int i = 0; i < kSliders; ++i) {
    std::int32_t& steps = mPending[static_cast<std::size_t>(i)];
    // A slider still playing keeps its steps for a later frame, so one clip ends before the next
    // begins.
    if (steps == 0 || mSliders[static_cast<std::size_t>(i)]->GetAnimationController().IsAnyPlaying()) continue;
    const bool forward = steps > 0;
    steps += forward ? -1 : 1;
    StepSlider(i, forward);
  }
  if (!IsMoving() && mPositions == kOpen) Win();
}

void cMgDoor::Show() {
  cMinigame::Show();
  StepSlider(0, true);
  for (int k = 0; k < 2; ++k) StepSlider(2, true);
  for (int k = 0; k < 3; ++k) StepSlider(3, true);
  // With no steps pending this update starts no further slide, and 1, 0, 2, 3 differs from kOpen,
  // so it cannot win.
  UpdateBoard(kSettleTime);
}
