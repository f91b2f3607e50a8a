#include "minigames/cMgNailBoard.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "graphics/source/directx/Geometry.h"
#include "minigames/MinigameSupport.h"

const int cMgNailBoard::kThreads[kThreadCount][2] = {
    {0, 13}, {0, 14}, {0, 12}, {0, 8},  {1, 10}, {1, 2},   {1, 3},   {2, 3},   {3, 12}, {3, 11}, {4, 5},  {4, 6},
    {4, 9},  {5, 9},  {6, 13}, {6, 8},  {7, 8},  {7, 14},  {9, 10},  {9, 13},  {10, 12}, {10, 13}, {11, 12},
};

namespace {

// Nearer than this (world units) counts as the same place, or as on a line.
constexpr float kSamePlace = 0.001f;

float Cross(const cVector3& a, const cVector3& b) { return a.x * b.y - a.y * b.x; }
float Dot2(const cVector3& a, const cVector3& b) { return a.x * b.x + a.y * b.y; }
float Length2(const cVector3& a) { return std::sqrt(Dot2(a, a)); }

// Parallel segments meet only when they lie on one line and overlap along it; a segment
// shrunk to a point meets the other where it lies on it.
bool ParallelSegmentsMeet(const cVector3& p1, const cVector3& p2, const cVector3& p3, const cVector3& p4) {
  cVector3 axis = p2 - p1;
  cVector3 origin = p1;
  if (Length2(axis) <= kSamePlace) {
    axis = p4 - p3;
    origin = p3;
  }
  const float length = Length2(axis);
  if (length <= kSamePlace) return Length2(p3 - p1) <= kSamePlace;
  for (const cVector3* p : {&p1, &p2, &p3, &p4}) {
    if (std::fabs(Cross(axis, *p - origin)) / length > kSamePlace) return false;
  }
  const float a1 = Dot2(p1 - origin, axis), a2 = Dot2(p2 - origin, axis);
  const float b1 = Dot2(p3 - origin, axis), b2 = Dot2(p4 - origin, axis);
  return std::max(std::min(a1, a2), std::min(b1, b2)) <= std::min(std::max(a1, a2), std::max(b1, b2));
}

}  // namespace

bool SegmentsIntersect(const cVector3& p1, const cVector3& p2, const cVector3& p3, const cVector3& p4) {
  const float den = (p4.y - p3.y) * (p2.x - p1.x) - (p4.x - p3.x) * (p2.y - p1.y);
  if (den == 0.0f) return ParallelSegmentsMeet(p1, p2, p3, p4);
  const float ua = ((p4.y - p3.y) * (p3.x - p1.x) - (p4.x - p3.x) * (p3.y - p1.y)) / den;
  if (ua < 0.0f || ua > 1.0f) return false;
  const float ub = ((p2.y - p1.y) * (p3.x - p1.x) - (p2.x - p1.x) * (p3.y - p1.y)) / den;
  return ub >= 0.0f && ub <= 1.0f;
}

cMgNailBoard::cMgNailBoard(cNameId name, cGameObject* parent) : cGameObject(name, parent) {
  SetFlags(kAlwaysDrawn, true);
  SetSortKey(1, false);
  for (const auto& nails : kThreads) {
    cGameObject* first = parent->FindChild("nail_" + std::to_string(nails[0]));
    cGameObject* second = parent->FindChild("nail_" + std::to_string(nails[1]));
    // The minigame refuses a board short of nails; a thread without both is left out.
    if (first && second) mThreads.emplace_back(first, second);
  }
  mCrossing.assign(mThreads.size(), false);
  HasCrossings();
}

namespace {

bool SamePlace(const cVector3& a, const cVector3& b) { return Length2(a - b) <= kSamePlace; }

// Two different nails of the two threads lie on one spot: the shortening would hide it.
bool ShareASpot(const cMgNailBoard::Thread& a, const cMgNailBoard::Thread& b) {
  for (const cGameObject* p : {a.first, a.second}) {
    for (const cGameObject* q : {b.first, b.second}) {
      if (p != q && SamePlace(WorldPosition(p), WorldPosition(q))) return true;
    }
  }
  return false;
}

// The thread from a to b, pulled in at both ends.
void Shorten(cVector3& a, cVector3& b) {
  cVector3 d = a - b;
  const float length = std::sqrt(d.Dot(d));
  if (length > 0.0001f) d = d * (1.0f / length);
  a = a - d * cMgNailBoard::kShortening;
  b = b + d * cMgNailBoard::kShortening;
}

}  // namespace

bool cMgNailBoard::HasCrossings() {
  mCrossing.assign(mThreads.size(), false);
  if (mThreads.size() <= 1) return false;
  std::vector<cVector3> from(mThreads.size()), to(mThreads.size());
  bool any = false;
  for (std::size_t i = 0; i < mThreads.size(); ++i) {
    from[i] = WorldPosition(mThreads[i].first);
    to[i] = WorldPosition(mThreads[i].second);
    // A thread of no length has both its nails on one spot.
    if (SamePlace(from[i], to[i])) mCrossing[i] = any = true;
    Shorten(from[i], to[i]);
  }
  for (std::size_t i = 0; i < mThreads.size(); ++i) {
    for (std::size_t j = i + 1; j < mThreads.size(); ++j) {
      if (!SegmentsIntersect(from[i], to[i], from[j], to[j]) && !ShareASpot(mThreads[i], mThreads[j])) continue;
      mCrossing[i] = mCrossing[j] = true;
      any = true;
    }
  }
  return any;
}

void cMgNailBoard::Render() {
  const cColor& colour = GetColor();
  const std::uint32_t full = PackArgb(colour);
  const std::uint32_t dimmed = PackArgb(ColorMin(colour, cColor(0.6f, 0.6f, 0.6f, 0.6f)));
  std::vector<cBandSegment> segments;
  segments.reserve(mThreads.size());
  for (std::size_t i = 0; i < mThreads.size(); ++i)
    segments.push_back({WorldPosition(mThreads[i].first), WorldPosition(mThreads[i].second),
                        mCrossing[i] ? full : dimmed});
  // The corners are world positions already.
  mBand.Draw(segments, kHalfWidth, cMatrix::Identity());
}
