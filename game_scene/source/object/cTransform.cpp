/*
 * Wraps the platform matrix routines so that results return by value.
 */
#include "game_scene/source/object/cTransform.h"

#include "platform/gfx/gfx_math.h"

cMatrix MatrixMultiply(const cMatrix& a, const cMatrix& b) {
  cMatrix out;
  platform::MatrixMultiply(&out, &a, &b);
  return out;
}

cMatrix MatrixInverse(const cMatrix& m) {
  // Starting from m makes a failed inversion return m itself.
  cMatrix out = m;
  platform::MatrixInverse(&out, nullptr, &m);
  return out;
}

float MatrixTranslationZ(const cMatrix& m) { return m.m[3][2]; }
