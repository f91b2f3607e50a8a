// An object's bounds for drawing and picking: local bounds from a collision mesh or a
// model, the world bounds derived from them under the world matrix, and the precise test
// of a ray in local space against the mesh's or the model's triangles. Main thread only.
#pragma once

#include <cstdint>

#include "graphics/source/directx/Geometry.h"
#include "graphics/source/directx/cBox.h"
#include "graphics/source/scene/GSceneRecords.h"

class cGameObject;
class cModelRef;
class cTransform;

// Collision mesh kinds.
constexpr std::uint32_t kCollisionBoundsOnly = 0;
constexpr std::uint32_t kCollisionTriangleList = 1;
constexpr std::uint32_t kCollisionIndexedTriangles = 2;

struct cCollisionShape {
  cTransform* owner = nullptr;
  // At most one of the two is set; it gave the local bounds.
  const GSceneCollision* mesh = nullptr;
  cModelRef* model = nullptr;
  cBox localBounds;  // empty at construction
  cBox worldBounds;  // stale while the owner's bit 0x01 is set

  // The mesh replaces the model as geometry and gives the bounds.
  void SetMesh(const GSceneCollision* collision);
  // The model replaces the mesh as geometry; its node's box gives the bounds.
  void Init(cModelRef* source);
  // World bounds from the local ones under the owner's world matrix.
  void UpdateBounds();
  // The ray in local space: the bounds first, then the geometry's triangles.
  bool HitTest(const cRay& ray) const;
};

// The ray as a half-line from its origin (no upper bound on the distance); edge-on and
// degenerate triangles are never hit. The distance along the direction is stored.
bool RayHitsTriangle(const cVector3& p0, const cVector3& p1, const cVector3& p2, const cRay& ray, float* distance);
// Consecutive triples of positions; a trailing one or two are ignored.
bool RayHitsTriangleList(const cVector3* positions, std::uint32_t count, const cRay& ray);
// Consecutive triples of 16-bit indices into vertices whose positions are their first
// three floats; indices past the vertex count are skipped.
bool RayHitsIndexedTriangles(const unsigned char* vertices, std::uint32_t stride, std::uint32_t vertexCount,
                             const std::uint16_t* indices, std::uint32_t indexCount, const cRay& ray);

// The shape's test with the object's local pick ray.
bool HitTestObject(cGameObject* object);
// The object, or one of its visible and enabled children (in list order, recursively).
bool HitTestObjectTree(cGameObject* object);
