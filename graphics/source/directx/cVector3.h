// A position, direction or per-axis scale: three floats, the layout the math helpers take.
#pragma once

#include "platform/gfx/gfx_math.h"

// Adds arithmetic to the platform's three-float vector without adding data, so it can be passed
// wherever the base type is expected. Equality is exact, with no tolerance, and a vector holding a
// NaN is unequal even to itself.
struct cVector3 : platform::GfxVector3 {
  cVector3() : platform::GfxVector3{0.0f, 0.0f, 0.0f} {}
  cVector3(float vx, float vy, float vz) : platform::GfxVector3{vx, vy, vz} {}

  cVector3 operator+(const cVector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  cVector3 operator-(const cVector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  cVector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  float Dot(const cVector3& o) const { return x * o.x + y * o.y + z * o.z; }
  bool operator==(const cVector3& o) const { return x == o.x && y == o.y && z == o.z; }
};

static_assert(sizeof(cVector3) == 12, "cVector3 is three floats");
