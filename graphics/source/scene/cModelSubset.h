// One draw call of a model: a run of triangles of the node's index buffer with its
// texture slots and the texture-coordinate offset (sprite sheets move it).
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/source/scene/GSceneRecords.h"

class cDirectGraphicsTexture;

class cModelSubset {
 public:
  explicit cModelSubset(const GSceneSubset& record) : firstIndex(record.firstIndex), triangleCount(record.triangleCount) {}
  virtual ~cModelSubset() = default;

  std::uint32_t firstIndex;
  std::uint32_t triangleCount;
  float uOffset = 0.0f;
  float vOffset = 0.0f;
  // Textures of the scene's slots, null where a slot is empty.
  std::vector<cDirectGraphicsTexture*> textures;
};
