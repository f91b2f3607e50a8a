// The instance of a sprite-sheet node: a clip runs over frame numbers, and the frame
// shown is a cell of the texture, chosen by the subsets' texture-coordinate offset.
#pragma once

#include "graphics/source/scene/cModelInstance.h"

class cSpriteSheetModel : public cModelInstance {
 public:
  explicit cSpriteSheetModel(cModelRef* model);

  void Update(float dt) override;
  void Play(cNameId clip) override;
  void SetTime(float t) override;

  int GetFrame() const { return mFrame; }

 private:
  void ShowFrame(int frame);
  // start + (end - start) x fraction, rounded.
  int FrameAt(float fraction) const;

  const GSceneSpriteSheet* mSheet = nullptr;
  int mFrame = 0;
};
