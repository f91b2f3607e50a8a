// One bone of a skinned model's runtime skeleton: the file's bone record, its children,
// its world matrix and what the active tracks accumulated for it in this frame.
#pragma once

#include <vector>

#include "graphics/source/scene/GSceneRecords.h"
#include "platform/gfx/gfx.h"

struct cModelBone {
  GSceneBone record;  // bind scale, rotation, translation, palette index
  std::vector<cModelBone> children;
  platform::GfxMatrix world;
  GSceneVec3 scale;
  GSceneVec3 translation;
  GSceneVec4 rotation;
  float scaleWeight = 0.0f;
  float translationWeight = 0.0f;
  float rotationWeight = 0.0f;
  bool dirty = false;  // received key data, or its world matrix was recomputed, this frame
};
