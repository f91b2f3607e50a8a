// An object's bounds for drawing and picking: local bounds from a collision mesh or a
// model, and the world bounds derived from them under the world matrix.
#pragma once

#include "graphics/source/directx/cBox.h"

class cModelRef;
class cTransform;
struct cCollisionMesh;

struct cCollisionShape {
  cTransform* owner = nullptr;
  // At most one of the two is set; it gave the local bounds.
  const cCollisionMesh* mesh = nullptr;
  cModelRef* model = nullptr;
  cBox localBounds;  // empty at construction
  cBox worldBounds;  // stale while the owner's bit 0x01 is set
};
