// A transform with its bounds and the object they belong to; part of the visual records.
#pragma once

#include <cstdint>

#include "graphics/source/directx/cBox.h"
#include "graphics/source/directx/cMatrix.h"

struct cTransformBounds {
  cMatrix matrix;
  cBox box;
  void* object = nullptr;
  std::int32_t flag = 1;

  // Identity, empty box, no object, flag 1.
  void Reset() {
    matrix.SetIdentity();
    box.SetEmpty();
    object = nullptr;
    flag = 1;
  }
};
