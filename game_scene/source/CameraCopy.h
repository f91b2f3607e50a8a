// A camera of the game object's own for drawing outside the scene's camera objects: a
// copy of a given camera (all matrices, planes, clip values and flags) with a text layout
// placed from the top, and room for the caller's counter and two values.
#pragma once

#include <cstdint>

#include "graphics/source/default/cTextLayout.h"
#include "graphics/source/directx/cCamera.h"

struct CameraCopy {
  explicit CameraCopy(const cCamera& source) : camera(source) { layout.SetFlags(cTextLayout::TextAlignTop); }
  CameraCopy(const CameraCopy&) = delete;
  CameraCopy& operator=(const CameraCopy&) = delete;

  cCamera camera;
  cTextLayout layout;
  std::int32_t count = 0;
  float first = 0.0f;
  float second = 0.0f;
};
