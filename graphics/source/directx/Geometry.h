// Segments, planes and frustums, and the small vector and colour helpers beside the math types.
#pragma once

#include <cstdint>

#include "basic/source/cColor.h"
#include "basic/source/cColorValue.h"
#include "graphics/source/directx/cBox.h"
#include "graphics/source/directx/cMatrix.h"
#include "graphics/source/directx/cVector3.h"

// From the origin to origin + vector. Pick rays are segments.
struct cSegment {
  cVector3 origin;
  cVector3 vector;
};
// The pick ray: origin and direction, the segment from origin to origin + direction.
using cRay = cSegment;

// a x + b y + c z + d >= 0 on the positive side.
struct cPlane {
  float a = 0, b = 0, c = 0, d = 0;
};

// Left, right, top, bottom, far, near; normals point inside.
struct cFrustum {
  cPlane planes[6];
};

void Vec3Subtract(const cVector3& a, const cVector3& b, cVector3& out);
// Divides by the length when it is above 0.0001; shorter vectors stay as they are.
void Vec3Normalize(cVector3& v);
cVector3 Vec3Cross(const cVector3& a, const cVector3& b);
// (point, 1) x matrix without the division by w.
cVector3 TransformPoint(const cVector3& point, const cMatrix& matrix);

void NormalizePlane(cPlane& plane);
// From the columns of M (normally view x projection).
void BuildFrustum(const cMatrix& m, cFrustum& frustum);
// False as soon as the box lies wholly behind one plane.
bool BoxInFrustum(const cFrustum& frustum, const cBox& box);

// 0xAARRGGBB, each channel the float times 255 truncated.
inline std::uint32_t PackArgb(const cColor& color) { return cColorValue::ToArgb(color); }
void UnpackArgb(std::uint32_t packed, float* alpha, float* red, float* green, float* blue);
cColor ColorMin(const cColor& a, const cColor& b);
// The middle one of three values.
float Median3(float a, float b, float c);
