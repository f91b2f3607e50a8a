// What an object's "collision" value named: a counted reference to the "gscene" resource
// and the collision mesh found in it (none when it has no such mesh). The reference keeps
// the resource, and with it the mesh record, alive while the object uses it.
#pragma once

#include "basic/source/win32/cNameIdPair.h"
#include "graphics/source/scene/GSceneRecords.h"
#include "graphics/source/scene/cGSceneResource.h"
#include "resource_man/source/cResourcePtr.h"

using GSceneHandle = cResourcePtr<cGSceneResource>;

struct cCollisionHandle {
  cNameIdPair source;
  GSceneHandle scene;
  const GSceneCollision* mesh = nullptr;
};
