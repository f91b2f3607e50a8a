#include "minigames/cMgLock.h"

#include <algorithm>

#include "basic/source/win32/Strings.h"
#include "game_scene/source/object/ControlInput.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/MinigameSupport.h"

REGISTER_MINIGAME(cMgLock, GetMgameL02LockId)

namespace {

struct Hooter {
  const char* light;
  const char* click;
  const char* sound;
};
// The purple hooter sounds blue.
constexpr Hooter kHooters[cMgLock::kColours] = {{"purple", "purple_click", "hooter_blue"},
                                                {"red", "red_click", "hooter_red"},
                                                {"green", "green_click", "hooter_green"},
                                                {"yellow", "yellow_click", "hooter_yellow"}};

// A step that shows a light at least twice.
constexpr float kLongestStep = 0.15f;

cNameId LightId() {
  static const cNameId id("light");
  return id;
}

}  // namespace

cMgLock::cMgLock(cNameId name, cGameObject* parent) : cMinigame(name, parent) {
  const char* lamps[] = {"left_red", "left_green", "right_red", "right_green"};
  for (int i = 0; i < 4; ++i) mLamps[i] = Need(FindChild(lamps[i]), lamps[i]);
  for (int i = 0; i < kColours; ++i) {
    mLights[i] = Need(FindChild(kHooters[i].light), kHooters[i].light);
    mClicks[i] = Need(FindChild(kHooters[i].click), kHooters[i].click);
  }
  mReuse = Need(FindDescendantByMarker("reuse"), "reuse");
  if (!IsComplete()) return;
  for (int i = 0; i < kColours; ++i) mSounds[i].SetByName(kHooters[i].sound);
  mReuse->Connect(cNameId("on_click"), MakeDelegate(this, &cMgLock::OnReplay));
}

void cMgLock::StartDemonstration() {
  while (static_cast<std::int32_t>(mSequence.size()) < mStageLength) mSequence.push_back(Rand() & 3);
  mPosition = 0;
  mDemonstrating = true;
}

void cMgLock::OnReplay(cGameObject*) {
  // A wrong entry stands until it is judged: the red lamps, and the levelled game's end.
  if (mWrongClick) return;
  mPosition = 0;
  StartDemonstration();
}

void cMgLock::Show() {
  cMinigame::Show();
  mStartDelay = kStartDelay;
  mStageLength = 1;
  StartDemonstration();
}

bool cMgLock::LightPlays() { return GetAnimationController().IsPlaying(LightId()); }

void cMgLock::Play(cGameObject* object) { object->GetAnimationController().Play(LightId()); }

void cMgLock::UpdateBoard(float dt) {
  // A light lasts 0.4 s and a frame may take up to 0.5 s: on a slow machine one step would
  // pass over a whole light and the board would look dead. The lock runs slower instead.
  dt = std::min(dt, kLongestStep);
  cMinigame::UpdateBoard(dt);
  mStartDelay -= dt;
  if (IsWon() || GetState() != kWorking || mStartDelay > 0.0f) return;
  // Every step waits until no light glows.
  if (LightPlays()) return;
  if (mDemonstrating) {
    mReuse->SetVisible(false);
    if (mPosition < static_cast<std::int32_t>(mSequence.size())) {
      const std::int32_t colour = mSequence[static_cast<std::size_t>(mPosition)];
      Play(mLights[static_cast<std::size_t>(colour)]);
      PlayEffectSound(mSounds[static_cast<std::size_t>(colour)]);
      ++mPosition;
    } else {
      mReuse->SetVisible(true);
      mDemonstrating = false;
      mWrongClick = false;
      mPosition = 0;
    }
    return;
  }
  if (mWrongClick) {
    Play(mLamps[kLeftRed]);
    Play(mLamps[kRightRed]);
    OnWrongEntry();
  } else if (mPosition == -1) {
    OnStageDone();
  } else if (mPosition >= static_cast<std::int32_t>(mSequence.size())) {
    Play(mLamps[kLeftGreen]);
    Play(mLamps[kRightGreen]);
    mPosition = -1;
  }
}

void cMgLock::OnHelpClosed() {
  if (mStartDelay > 0.0f) mStartDelay = kStartDelay;
}

void cMgLock::OnWrongEntry() { StartDemonstration(); }

void cMgLock::OnStageDone() {
  ++mStageLength;
  if (mStageLength > WinningStage()) Win();
  else StartDemonstration();
}

bool cMgLock::OnInput() {
  const bool inside = mPosition >= 0 && mPosition < static_cast<std::int32_t>(mSequence.size());
  if (PuzzleClick(*this) && !mDemonstrating && !LightPlays() && inside) {
    for (int i = 0; i < kColours; ++i) {
      if (!HitTestObject(mClicks[i])) continue;
      mWrongClick = mSequence[static_cast<std::size_t>(mPosition)] != i;
      ++mPosition;
      Play(mLights[i]);
      PlayEffectSound(mSounds[i]);
      // The last pad of the last stage solves the lock; its lamps are only the show.
      const bool stageDone = !mWrongClick && mPosition == static_cast<std::int32_t>(mSequence.size());
      if (stageDone && mStageLength >= WinningStage()) MarkSolved();
      break;
    }
  }
  return cMinigame::OnInput();
}

void cMgLock::OnWin() {
  mReuse->SetVisible(false);
  for (cGameObject* light : mLights) Play(light);
  Play(mLamps[kLeftGreen]);
  Play(mLamps[kRightGreen]);
}
