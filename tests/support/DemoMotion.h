// Motions of the generated models: keys at times 0, 1, 2, ... and named clips over them;
// and their flat collision rectangles. Shared by the demo model and the minigames' model.
#pragma once

#include <vector>

#include "support/GSceneWriter.h"

struct Key {
  GSceneVec3 scale, translation;
  GSceneVec4 color;
};
struct Clip {
  const char* name;
  float start, end, seconds;
};

constexpr GSceneVec3 kNone{0, 0, 0};
constexpr GSceneVec4 kOpaque{1, 1, 1, 1};
constexpr GSceneVec4 kTransparent{1, 1, 1, 0};

// Scale keys add to the object's own scale, translation keys move it, colour keys
// replace its colour; turns (degrees about the view axis, one per key, or none) turn it
// about its origin, neighbouring keys the short way round.
void AddMotion(GSceneWriter& w, const char* name, const std::vector<Key>& keys, const std::vector<Clip>& clips,
               const std::vector<float>& turns = {});

// A collision rectangle in the view plane, x0..x1 by y0..y1 (two indexed triangles).
void AddRectCollision(GSceneWriter& w, const char* name, float x0, float y0, float x1, float y1);
