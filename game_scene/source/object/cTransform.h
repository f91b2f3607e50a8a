// The transform record of a scene object: cached local and world matrices, bounds and
// colours, recomputed only when marked stale (or forced from above).
#pragma once

#include <cstdint>

#include "basic/source/cColor.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "graphics/source/directx/cMatrix.h"

// Matrix products as the transforms use them (row vectors: a applied first).
cMatrix MatrixMultiply(const cMatrix& a, const cMatrix& b);
// The inverse; the matrix itself when it cannot be inverted.
cMatrix MatrixInverse(const cMatrix& m);
// The z of the translation row: the depth the draw order sorts by.
float MatrixTranslationZ(const cMatrix& m);

class cTransform {
 public:
  static constexpr std::uint32_t kBoundsStale = 0x01;
  static constexpr std::uint32_t kInverseStale = 0x08;
  static constexpr std::uint32_t kWorldStale = 0x10;
  static constexpr std::uint32_t kColorStale = 0x20;
  static constexpr std::uint32_t kAllStale = kBoundsStale | kInverseStale | kWorldStale | kColorStale;

  cTransform() { shape.owner = this; }
  cTransform(const cTransform&) = delete;
  cTransform& operator=(const cTransform&) = delete;

  // After the local or world matrix was written directly: the world matrix, its
  // inverse and the bounds are recomputed at the next refresh.
  void MarkChanged() { stale |= kWorldStale | kInverseStale | kBoundsStale; }

  cTransform* parent = nullptr;
  cCollisionShape shape;
  cMatrix world;  // identity at construction
  cMatrix local;
  cMatrix inverseWorld;
  std::uint32_t stale = kAllStale;
  cColor color{1.0f, 1.0f, 1.0f, 1.0f};
  cColor effectiveColor{1.0f, 1.0f, 1.0f, 1.0f};
  // Used only while the owner's colour-override flag is on.
  cColor overrideColor{1.0f, 1.0f, 1.0f, 1.0f};
};
