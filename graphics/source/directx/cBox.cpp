/*
 * Grows, transforms and tests axis-aligned boxes. Transform empties the box and rebuilds it with
 * AddPoint, which works because an empty box has its limits inverted and the first point replaces
 * them. ClampOffset leaves both boxes alone and changes just the caller's offsets.
 */
#include "graphics/source/directx/cBox.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "graphics/source/directx/Geometry.h"

void cBox::SetEmpty() {
  min = cVector3(FLT_MAX, FLT_MAX, FLT_MAX);
  max = cVector3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
}

void cBox::AddPoint(const cVector3& p) {
  min = cVector3(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
  max = cVector3(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
}

cVector3 cBox::GetCorner(int index) const {
  switch (index) {
    case 0: return cVector3(min.x, min.y, min.z);
    case 1: return cVector3(min.x, min.y, max.z);
    case 2: return cVector3(max.x, min.y, min.z);
    case 3: return cVector3(min.x, max.y, min.z);
    case 4: return cVector3(max.x, max.y, min.z);
    case 5: return cVector3(max.x, min.y, max.z);
    case 6: return cVector3(min.x, max.y, max.z);
    // An index outside 0 to 6 also ends here, at the max corner.
    default: return cVector3(max.x, max.y, max.z);
  }
}

void cBox::Transform(const cMatrix& matrix) {
  // The corners are gathered first because SetEmpty overwrites the min and max they come from. The
  // result stays axis-aligned, so a square of side 1 turned by 45 degrees gets bounds about 1.41
  // wide, and repeated turns keep enlarging it.
  cVector3 corners[8];
  for (int i = 0; i < 8; ++i) corners[i] = TransformPoint(GetCorner(i), matrix);
  SetEmpty();
  for (const cVector3& corner : corners) AddPoint(corner);
}

void cBox::ClampOffset(const cBox& other, float* offsetX, float* offsetY) const {
  if (min.x > other.min.x + *offsetX) *offsetX = min.x - other.min.x;
  // This test reads the offset the line above may have changed. With this box 0 to 10, the other 0
  // to 4 and an offset of 8, 10 < 12 sets it to 6.
  if (max.x < other.max.x + *offsetX) *offsetX = max.x - other.max.x;
  if (min.y > other.min.y + *offsetY) *offsetY = min.y - other.min.y;
  if (max.y < other.max.y + *offsetY) *offsetY = max.y - other.max.y;
}

bool cBox::IntersectsRay(const cSegment& segment) const {
  const cVector3& o = segment.origin;
  const cVector3& v = segment.vector;
  cVector3 middle = o + v * 0.5f;
  float length = std::sqrt(v.Dot(v));
  cVector3 u = v;
  Vec3Normalize(u);
  cVector3 e = (max - min) * 0.5f;
  cVector3 c = (max + min) * 0.5f;
  cVector3 t = c - middle;
  if (std::fabs(t.x) > length * std::fabs(u.x) + e.x) return false;
  if (std::fabs(t.y) > length * std::fabs(u.y) + e.y) return false;
  if (std::fabs(t.z) > length * std::fabs(u.z) + e.z) return false;
  // The last three axes are perpendicular to the segment, so its length plays no part in them.
  if (std::fabs(t.y * u.z - t.z * u.y) > e.y * std::fabs(u.z) + e.z * std::fabs(u.y)) return false;
  if (std::fabs(t.z * u.x - t.x * u.z) > e.x * std::fabs(u.z) + e.z * std::fabs(u.x)) return false;
  if (std::fabs(t.x * u.y - t.y * u.x) > e.x * std::fabs(u.y) + e.y * std::fabs(u.x)) return false;
  return true;
}
