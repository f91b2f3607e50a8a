/*
 * Builds and combines row-vector transforms, leaving rotation and multiplication to the platform's
 * math helpers.
 */
#include "graphics/source/directx/cMatrix.h"

#include <cmath>
#include <cstring>

#include "graphics/source/directx/Geometry.h"

const cMatrix& cMatrix::Identity() {
  static const cMatrix identity;
  return identity;
}

void cMatrix::SetIdentity() { platform::MatrixIdentity(this); }

void cMatrix::SetTranslation(const cVector3& position) {
  SetIdentity();
  m[3][0] = position.x;
  m[3][1] = position.y;
  m[3][2] = position.z;
}

void cMatrix::SetTranslationScale(const cVector3& position, const cVector3& scale) {
  // Must come first, since it resets the matrix to identity and would wipe the scale.
  SetTranslation(position);
  m[0][0] = scale.x;
  m[1][1] = scale.y;
  m[2][2] = scale.z;
}

void cMatrix::SetLookAt(const cVector3& position, const cVector3& target) {
  SetIdentity();
  cVector3 direction;
  Vec3Subtract(target, position, direction);
  Vec3Normalize(direction);
  float angle = std::acos(direction.z);
  cVector3 axis(direction.y, -direction.x, 0.0f);
  // A direction along z leaves an axis of zero length; y is perpendicular to z and serves for both
  // angles possible here, 0 and pi.
  if (axis.x == 0.0f && axis.y == 0.0f) axis = cVector3(0.0f, 1.0f, 0.0f);
  platform::MatrixRotationAxis(this, &axis, angle);
  m[3][0] = position.x;
  m[3][1] = position.y;
  m[3][2] = position.z;
  m[3][3] = 1.0f;
}

void cMatrix::ScaleRows(const cVector3& scale) {
  const float factors[3] = {scale.x, scale.y, scale.z};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) m[row][column] *= factors[row];
}

cMatrix cMatrix::operator*(const cMatrix& other) const {
  cMatrix product;
  platform::MatrixMultiply(&product, this, &other);
  return product;
}

// Compares bits, not values: 0.0 and -0.0 count as different.
bool cMatrix::operator==(const cMatrix& other) const { return std::memcmp(m, other.m, sizeof m) == 0; }

// Lengths carry no sign, so a row scaled by -2 reports 2 and mirroring is lost.
cVector3 GetMatrixScale(const cMatrix& matrix) {
  auto length = [&](int row) {
    const float* r = matrix.m[row];
    return std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
  };
  return cVector3(length(0), length(1), length(2));
}
