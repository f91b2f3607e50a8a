// A colour as four floats, each normally 0..1. Lives here, below graphics, because the
// property values store colours too; the graphics math types use this same struct.
#pragma once

struct cColor {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  cColor() = default;
  cColor(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
  bool operator==(const cColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool operator!=(const cColor& o) const { return !(*this == o); }
};
