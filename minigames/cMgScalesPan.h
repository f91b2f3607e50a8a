// One picture of the scales in the scales minigame, for a range of weights: the object
// "scales_N", the picture of the glass standing on it (a vessel on its child "glass",
// one level object per weight of the range) and the "calix" clicked to put a glass there.
// Owned by cMgScales; main thread only.
#pragma once

#include <cstdint>

#include "minigames/cMgVessel.h"

class cGameObject;

class cMgScalesPan {
 public:
  cMgScalesPan() = default;

  // The pan's parts; its glass picture empty and hidden. Low and high are set before.
  void Init(cGameObject* object);

  std::int8_t low = 0;
  std::int8_t high = 1;
  cGameObject* object = nullptr;
  cMgVessel vessel;
  cGameObject* calix = nullptr;
};
