// The clay: a closed ring of clay parts around a contour, traced with the left button
// held. Each part reached is shown; after the first step the trace goes on only in that
// direction, and leaving it hides every part again. All parts shown show the contour and
// win. A part is shown while "show" is its last animation. Owned by its parent.
#pragma once

#include <cstdint>
#include <vector>

#include "minigames/cMinigame.h"
#include "sound/source/dsound/cSoundResource.h"

class cMgClay : public cMinigame {
 public:
  cMgClay(cNameId name, cGameObject* parent);

  bool OnInput() override;
  // Every part hidden at once, no trace.
  void Show() override;

  bool IsShown(std::int32_t index);

  // "part_1", "part_2", ... in ring order; the one after the last is the first.
  const std::vector<cGameObject*>& GetParts() const { return mParts; }
  cGameObject* GetContour() const { return mContour; }
  // The part the trace stands on, -1 without a trace.
  std::int32_t GetCurrent() const { return mCurrent; }
  // 0 until the first step decides it, then +1 (higher numbers) or -1.
  std::int32_t GetDirection() const { return mDirection; }

 private:
  std::int32_t Previous(std::int32_t index) const;
  std::int32_t Next(std::int32_t index) const;
  // The first part under the pointer, in ring order; -1 for none.
  std::int32_t PartUnderPointer();
  bool OnPart(std::int32_t index);
  // The press or step that reached the current part: it is shown, and all shown win.
  void ShowCurrent();
  // Every shown part hidden again and no trace.
  void BreakTrace();

  std::vector<cGameObject*> mParts;
  cGameObject* mContour = nullptr;
  std::int32_t mCurrent = -1;
  std::int32_t mDirection = 0;
  // The button went down on a part: while it stays down, the pointer traces. A press on
  // empty space leaves the trace as it stands for the whole click.
  bool mStroke = false;
  cSoundPtr mTraceSound;
};
