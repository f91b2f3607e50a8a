#include "minigames/cMgHandle.h"

#include <cmath>
#include <string>

#include "basic/source/win32/Strings.h"
#include "game_scene/source/object/ControlInput.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/MinigameSupport.h"

REGISTER_MINIGAME(cMgHandle, GetMgameL36HandleId)

namespace {

// Turns per second: a turn in 4, 6 and 5 seconds.
const float kSpeeds[cMgHandle::kRings] = {0.25f, 1.0f / 6.0f, 1.0f / 5.0f};
const float kStartPhases[cMgHandle::kRings] = {0.44f, 0.76f, 0.89f};

cNameId RotateId() {
  static const cNameId id("rotate");
  return id;
}

// "step_1", "back_2", ...
cNameId NumberedClip(const char* prefix, std::int32_t number) { return cNameId(prefix + IntToString(number)); }

}  // namespace

cMgHandle::cMgHandle(cNameId name, cGameObject* parent) : cMinigame(name, parent) {
  for (const char* ring : {"ring_1", "ring_2", "ring_3"}) mRings.push_back(Need(FindChild(ring), ring));
  mHandle = Need(FindDescendantByMarker("push"), "push");
  if (!IsComplete()) return;
  for (cGameObject* ring : mRings) {
    cAnimationController& animation = ring->GetAnimationController();
    animation.Play(RotateId());
    animation.Stop(RotateId());
    animation.SetLoop(RotateId(), true);
  }
  mRestMarks.assign(kRings, -1.0f);
  mPhases.assign(kStartPhases, kStartPhases + kRings);
  mPushSound.SetByName("shelk2");
}

bool cMgHandle::IsInWindow(float phase) { return IsBetween(phase, 0.42f, 0.5f) || IsBetween(phase, 0.92f, 1.0f); }

bool cMgHandle::OnInput() {
  // Once the third ring stands there is no active ring left to read: the push waits for
  // the win instead of judging a ring that does not exist.
  if (mStep < kRings && PuzzleClick(*this) && HitTestObject(mHandle)) {
    cAnimationController& animation = GetAnimationController();
    if (!animation.IsPlaying(NumberedClip("step_", mStep)) && !animation.IsPlaying(NumberedClip("shake_", mStep + 1))) {
      const std::size_t active = static_cast<std::size_t>(mStep);
      const float x = mPhases[active];
      if (IsInWindow(x)) {
        mRestMarks[active] = IsBetween(x, 0.42f, 0.5f) ? 0.5f : 0.0f;
        ++mStep;
        // The last ring stands: the win follows once it has run on to its mark.
        if (mStep == kRings) MarkSolved();
        animation.Play(NumberedClip("step_", mStep));
        PlayEffectSound(mPushSound);
      } else if (mStep == 0) {
        animation.Play(NumberedClip("shake_", 1));
      } else {
        animation.Play(NumberedClip("back_", mStep));
        --mStep;
      }
    }
  }
  return cMinigame::OnInput();
}

void cMgHandle::TurnRing(std::size_t ring, float dt) { mPhases[ring] += kSpeeds[ring] * dt; }

bool cMgHandle::RunsOn(std::size_t ring, float threshold) const {
  return std::fabs(mPhases[ring] - mRestMarks[ring]) > threshold;
}

void cMgHandle::UpdateBoard(float dt) {
  cMinigame::UpdateBoard(dt);
  if (IsWon()) return;
  cAnimationController& animation = GetAnimationController();
  // A released ring stands until its back animation has ended.
  auto turnUnlessReleasing = [&](std::size_t ring) {
    if (!animation.IsPlaying(NumberedClip("back_", static_cast<std::int32_t>(ring) + 1))) TurnRing(ring, dt);
  };
  switch (mStep) {
    case 0:
      turnUnlessReleasing(0);
      TurnRing(1, dt);
      TurnRing(2, dt);
      break;
    case 1:
      if (RunsOn(0, dt * 0.5f)) TurnRing(0, dt);
      turnUnlessReleasing(1);
      TurnRing(2, dt);
      break;
    case 2:
      if (RunsOn(1, dt / 3.0f)) TurnRing(1, dt);
      turnUnlessReleasing(2);
      break;
    default:
      if (RunsOn(2, dt * 0.5f)) {
        TurnRing(2, dt);
      } else {
        Win();
      }
      break;
  }
  for (float& phase : mPhases) phase = std::fmod(phase, 1.0f);
  // The second ring turns the other way.
  for (std::size_t i = 0; i < mRings.size(); ++i)
    mRings[i]->GetAnimationController().SetTime(RotateId(), i == 1 ? 1.0f - mPhases[i] : mPhases[i]);
}
