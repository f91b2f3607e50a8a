// What an object's "collision" value named: a gscene resource and a mesh in it. The
// reference to the resource and the mesh record are filled when models can be read.
#pragma once

#include "basic/source/win32/cNameIdPair.h"

struct cCollisionMesh;

struct cCollisionHandle {
  cNameIdPair source;
  const cCollisionMesh* mesh = nullptr;
};
