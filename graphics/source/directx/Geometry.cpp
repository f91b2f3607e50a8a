/*
 * Computes vector, plane and frustum arithmetic for points taken as row vectors, multiplied from
 * the left of a matrix, with a few colour helpers beside it. BuildFrustum derives six planes from
 * a matrix and passes each through NormalizePlane; BoxInFrustum then tests boxes against them.
 * Nothing is kept between calls, so a frustum must be built again when its matrix changes.
 */
#include "graphics/source/directx/Geometry.h"

#include <algorithm>
#include <cmath>

#include "basic/source/cColorValue.h"

void Vec3Subtract(const cVector3& a, const cVector3& b, cVector3& out) { out = a - b; }

void Vec3Normalize(cVector3& v) {
  float length = std::sqrt(v.Dot(v));
  if (length > 0.0001f) v = v * (1.0f / length);
}

cVector3 Vec3Cross(const cVector3& a, const cVector3& b) {
  return cVector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

cVector3 TransformPoint(const cVector3& point, const cMatrix& matrix) {
  platform::GfxVector4 out;
  platform::Vec3Transform(&out, &point, &matrix);
  return cVector3(out.x, out.y, out.z);
}

void NormalizePlane(cPlane& plane) {
  float length = std::sqrt(plane.a * plane.a + plane.b * plane.b + plane.c * plane.c);
  if (length <= 0.0001f) return;
  plane.a /= length;
  plane.b /= length;
  plane.c /= length;
  // Scaling d with the normal leaves the plane where it was and makes its expression a distance:
  // (0, 0, 2, -6) becomes (0, 0, 1, -3), which gives 2 for a point at z 5.
  plane.d /= length;
}

void BuildFrustum(const cMatrix& m, cFrustum& frustum) {
  // A point times column i is clip coordinate i, so sums of columns turn clip limits into planes:
  // x >= -w becomes column 3 plus column 0.
  auto column = [&](int i) { return cPlane{m.m[0][i], m.m[1][i], m.m[2][i], m.m[3][i]}; };
  cPlane c0 = column(0), c1 = column(1), c2 = column(2), c3 = column(3);
  auto add = [](const cPlane& p, const cPlane& q, float s) {
    return cPlane{p.a + s * q.a, p.b + s * q.b, p.c + s * q.c, p.d + s * q.d};
  };
  frustum.planes[0] = add(c3, c0, 1.0f);   // left
  frustum.planes[1] = add(c3, c0, -1.0f);  // right
  frustum.planes[2] = add(c3, c1, -1.0f);  // top
  frustum.planes[3] = add(c3, c1, 1.0f);   // bottom
  frustum.planes[4] = add(c3, c2, -1.0f);  // far
  frustum.planes[5] = c2;                  // near
  // Clip depth starts at 0, not at -w, so the near plane is column 2 alone.
  for (cPlane& plane : frustum.planes) NormalizePlane(plane);
}

bool BoxInFrustum(const cFrustum& frustum, const cBox& box) {
  for (const cPlane& p : frustum.planes) {
    // Takes the corner farthest along the normal; if even that one is behind the plane, the whole
    // box is. A box outside near a frustum edge can still pass all six tests.
    float x = p.a < 0 ? box.min.x : box.max.x;
    float y = p.b < 0 ? box.min.y : box.max.y;
    float z = p.c < 0 ? box.min.z : box.max.z;
    if (p.a * x + p.b * y + p.c * z + p.d < 0) return false;
  }
  return true;
}

void UnpackArgb(std::uint32_t packed, float* alpha, float* red, float* green, float* blue) {
  *alpha = static_cast<float>((packed >> 24) & 0xFF) / 255.0f;
  *red = static_cast<float>((packed >> 16) & 0xFF) / 255.0f;
  *green = static_cast<float>((packed >> 8) & 0xFF) / 255.0f;
  *blue = static_cast<float>(packed & 0xFF) / 255.0f;
}

cColor ColorMin(const cColor& a, const cColor& b) {
  return cColor(std::min(a.r, b.r), std::min(a.g, b.g), std::min(a.b, b.b), std::min(a.a, b.a));
}

// For 5, 1, 3 the inner values are 1 and min(5, 3) = 3, and the larger, 3, is the median.
float Median3(float a, float b, float c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }
