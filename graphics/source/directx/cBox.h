// An axis-aligned box. Empty: every min +FLT_MAX and every max -FLT_MAX, so adding a
// point makes the box that point.
#pragma once

#include "graphics/source/directx/cMatrix.h"
#include "graphics/source/directx/cVector3.h"

struct cSegment;

struct cBox {
  cVector3 min;
  cVector3 max;

  cBox() { SetEmpty(); }
  cBox(const cVector3& low, const cVector3& high) : min(low), max(high) {}

  void SetEmpty();
  bool IsEmpty() const { return min.x > max.x; }
  void AddPoint(const cVector3& point);
  // 0 (min, min, min), 1 (min, min, max), 2 (max, min, min), 3 (min, max, min),
  // 4 (max, max, min), 5 (max, min, max), 6 (min, max, max), 7 (max, max, max).
  cVector3 GetCorner(int index) const;
  // The bounds of the eight corners transformed.
  void Transform(const cMatrix& matrix);
  // Changes the offset so that the other box moved by it stays inside this box on x and y;
  // the max rule wins when both apply.
  void ClampOffset(const cBox& other, float* offsetX, float* offsetY) const;
  // True when the segment and the box overlap (touching counts).
  bool IntersectsRay(const cSegment& segment) const;
};
