/*
 * Follows the pointer round a closed ring of parts. Which parts count as reached is read back from
 * their animations, while mCurrent, mDirection and mStroke hold where the trace stands and how it
 * may go on. A press picks or resumes a part, and a held pointer that leaves the part must land on
 * a neighbour. Both ways lead through ShowCurrent, which also tests for the win; a wrong move ends
 * in BreakTrace.
 */
#include "minigames/cMgClay.h"

#include <cstddef>
#include <limits>

#include "basic/source/win32/cWin32Input.h"
#include "game_scene/source/object/ControlInput.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/MinigameSupport.h"

REGISTER_MINIGAME(cMgClay, GetMgameL33GlinaId)

cMgClay::cMgClay(cNameId name, cGameObject* parent) : cMinigame(name, parent) {
  FindNumberedChildren(mParts, "part_", 1);
  NeedCount(mParts, 1, std::numeric_limits<std::size_t>::max(), "part_");
  // Shown by the win: a ring without it could never end.
  mContour = Need(FindChild("kontur_in"), "kontur_in");
  if (!IsComplete()) return;
  mTraceSound.SetByName("brush_in_casserole_3");
}

std::int32_t cMgClay::Previous(std::int32_t index) const {
  // The ring closes here: with 8 parts Previous(0) is 7 and Next(7) is 0.
  return index == 0 ? static_cast<std::int32_t>(mParts.size()) - 1 : index - 1;
}

std::int32_t cMgClay::Next(std::int32_t index) const { return (index + 1) % static_cast<std::int32_t>(mParts.size()); }

bool cMgClay::IsShown(std::int32_t index) {
  return mParts[static_cast<std::size_t>(index)]->GetAnimationController().Has(ShowPoseId());
}

bool cMgClay::OnPart(std::int32_t index) { return HitTestObject(mParts[static_cast<std::size_t>(index)]); }

std::int32_t cMgClay::PartUnderPointer() {
  for (std::size_t i = 0; i < mParts.size(); ++i) {
    if (HitTestObject(mParts[i])) return static_cast<std::int32_t>(i);
  }
  return -1;
}

void cMgClay::Show() {
  cMinigame::Show();
  mCurrent = -1;
  mDirection = 0;
  mStroke = false;
  GetAnimationController().Play(HidePoseId());
  GetAnimationController().SetTime(HidePoseId(), 1.0f);
}

void cMgClay::ShowCurrent() {
  // A part already on the chain isn't played again, so resuming there doesn't restart its
  // animation.
  if (!IsShown(mCurrent)) mParts[static_cast<std::size_t>(mCurrent)]->GetAnimationController().Play(ShowPoseId());
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(mParts.size()); ++i) {
    if (!IsShown(i)) return;
  }
  mContour->GetAnimationController().Play(ShowPoseId());
  Win();
}

void cMgClay::BreakTrace() {
  if (mCurrent >= 0) {
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(mParts.size()); ++i) {
      if (IsShown(i)) mParts[static_cast<std::size_t>(i)]->GetAnimationController().Play(HidePoseId());
    }
  }
  mCurrent = -1;
  mDirection = 0;
}

bool cMgClay::OnInput() {
  cWin32Input* input = cWin32Input::Instance();
  // Only a held button traces: a release leaves the trace as it stands.
  if (!IsWon() && GetState() == kWorking && input->IsKeyDown(kLeftMouseButton)) {
    if (input->IsKeyPressed(kLeftMouseButton)) {
      const std::int32_t hit = PartUnderPointer();
      mStroke = hit >= 0;
      if (hit >= 0) {
        // A press resumes a trace only on its shown chain or next to it.
        if (mCurrent >= 0 && !IsShown(hit) && !IsShown(Previous(hit)) && !IsShown(Next(hit))) {
          // This press doesn't begin a new trace: mCurrent is now -1, so the held frames that
          // follow do nothing until the button goes down again.
          BreakTrace();
        } else {
          PlayEffectSound(mTraceSound);
          mCurrent = hit;
          // Each accepted press opens the direction again, so a resumed trace may go on either way
          // round.
          mDirection = 0;
          ShowCurrent();
        }
      } else if (mCurrent >= 0) {
        ShowCurrent();
      }
    } else if (mStroke && mCurrent >= 0 && !OnPart(mCurrent)) {
      // The pointer has left the current part. It has to be on a permitted neighbour in this same
      // frame; a frame spent over a gap between two parts leaves reached at -1 and breaks the
      // trace.
      std::int32_t reached = -1;
      if (mDirection == 0) {
        // The lower neighbour is tried first, so with both under the pointer the direction becomes
        // -1.
        if (OnPart(Previous(mCurrent))) {
          mDirection = -1;
          reached = Previous(mCurrent);
        } else if (OnPart(Next(mCurrent))) {
          mDirection = 1;
          reached = Next(mCurrent);
        }
      } else {
        const std::int32_t ahead = mDirection > 0 ? Next(mCurrent) : Previous(mCurrent);
        if (OnPart(ahead)) reached = ahead;
      }
      if (reached >= 0) {
        mCurrent = reached;
        PlayEffectSound(mTraceSound);
        ShowCurrent();
      } else {
        BreakTrace();
      }
    }
  }
  return cMinigame::OnInput();
}
