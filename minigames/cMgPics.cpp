/*
 * Passes the turn of one dial on to another by comparing each dial's motion position with the
 * angle stored for it. Show scatters the dials; UpdateBoard then finds what has moved since the
 * last update, couples the dials and tests for the win. OnInput only adds the click sound.
 */
#include "minigames/cMgPics.h"

#include <algorithm>
#include <cmath>

#include "basic/source/win32/Strings.h"
#include "game_scene/source/object/ControlInput.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "game_scene/source/object/cMotionPlayer.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/MinigameSupport.h"

REGISTER_MINIGAME(cMgPics, GetMgameL26PicsId)

namespace {

// Dial indices: "3", "2", "1".
constexpr std::size_t kThree = 0, kTwo = 1, kOne = 2;

}  // namespace

cMgPics::cMgPics(cNameId name, cGameObject* parent) : cMinigame(name, parent) {
  for (const char* dial : {"3", "2", "1"}) {
    cGameObject* found = Need(FindChildById(cNameId(dial)), dial);
    if (!found) continue;
    mDials.push_back(found);
    // The angle is the motion's time over its length.
    const cMotionPlayer* motion = found->GetMotionPlayer();
    // Angle divides by this length, so a missing motion or a zero length has to stop the setup
    // here.
    if (!motion || motion->GetDuration() <= 0.0f) Lack(std::string(dial) + " motion");
  }
  if (!IsComplete()) return;
  if (cGameObject* fourth = FindChildById(cNameId("4"))) fourth->SetEnabled(false);
  mAngles.assign(4, 0.0f);
  mClickSound.SetByName("stay");
}

float cMgPics::Angle(const cGameObject* dial) {
  const cMotionPlayer* motion = dial->GetMotionPlayer();
  return motion->GetTime() / motion->GetDuration() * 360.0f;
}

void cMgPics::SetAngle(cGameObject* dial, float degrees) {
  dial->GetMotionPlayer()->SetPosition(std::clamp(degrees / 360.0f, 0.0f, 1.0f));
}

float cMgPics::Normalised(float degrees) {
  if (degrees >= 0.0f) return std::fmod(degrees, 360.0f);
  return 360.0f - std::fmod(-degrees, 360.0f);
}

void cMgPics::Show() {
  cMinigame::Show();
  for (std::size_t i = 0; i < mDials.size(); ++i) {
    cGameObject* dial = mDials[i];
    dial->GetMotionPlayer()->SetPosition(0.0f);
    dial->SetEnabled(true);
    // For Rand() from 0 to 32767 this gives 7 to 350 degrees, outside the solved band (above 355
    // or below 5).
    SetAngle(dial, static_cast<float>(Rand()) / 32767.0f * 343.0f + 7.0f);
    // Zero is not the dial's real angle, so the first update takes the whole angle for a turn:
    // "3", "2", "1" at 100, 200, 50 become 100, 150, 310.
    mAngles[i] = 0.0f;
  }
  PoseAtEnd(this, "hide");
}

void cMgPics::OnWin() {
  GetAnimationController().Play(cNameId("show"));
}

void cMgPics::Couple(std::size_t turned, std::size_t other) {
  const float d = Angle(mDials[turned]) - mAngles[turned];
  if (d == 0.0f) return;
  mAngles[turned] = Angle(mDials[turned]);
  // Passing zero does no harm: a turn from 358 to 2 gives d = -356, and another dial at 100 goes
  // to 456, normalised to 96, which is 4 back.
  SetAngle(mDials[other], Normalised(Angle(mDials[other]) - d));
  mAngles[other] = Angle(mDials[other]);
}

void cMgPics::UpdateBoard(float dt) {
  cMinigame::UpdateBoard(dt);
  if (IsWon()) return;
  // "1" hands its own turn to "2" before "3" moves it; the other way round, Couple would store the
  // new angle of "1" and that turn would be lost to "2".
  Couple(kOne, kTwo);
  Couple(kThree, kOne);
  for (std::size_t i = mDials.size(); i-- > 0;) mAngles[i] = Angle(mDials[i]);
  const bool solved = std::all_of(mAngles.begin(), mAngles.begin() + static_cast<std::ptrdiff_t>(mDials.size()),
                                  [](float angle) { return angle > 355.0f || angle < 5.0f; });
  if (!solved) return;
  Win();
  for (std::size_t i = mDials.size(); i-- > 0;) mDials[i]->SetEnabled(false);
}

bool cMgPics::OnInput() {
  if (PuzzleClick(*this)) {
    // Overlapping dials both click.
    for (cGameObject* dial : mDials)
      if (HitTestObject(dial)) PlayEffectSound(mClickSound);
  }
  return cMinigame::OnInput();
}
