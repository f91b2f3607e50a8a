// A 4 x 4 transform in rows m[0] .. m[3] for row vectors: p' = p x M, translation in row 3;
// A x B applies A first. The layout the math helpers and the device take.
#pragma once

#include "graphics/source/directx/cVector3.h"
#include "platform/gfx/gfx_math.h"

class cMatrix : public platform::GfxMatrix {
 public:
  cMatrix() { SetIdentity(); }

  static const cMatrix& Identity();

  void SetIdentity();
  // Identity with the fourth row (position, 1).
  void SetTranslation(const cVector3& position);
  // Scale on the diagonal, position in the fourth row.
  void SetTranslationScale(const cVector3& position, const cVector3& scale);
  // Turns +z toward the target and places the matrix at the position.
  void SetLookAt(const cVector3& position, const cVector3& target);
  // Scales the first three entries of rows 0, 1 and 2 by x, y and z.
  void ScaleRows(const cVector3& scale);

  cMatrix operator*(const cMatrix& other) const;
  bool operator==(const cMatrix& other) const;
};

static_assert(sizeof(cMatrix) == 64, "cMatrix is sixteen floats");

// The lengths of the first three entries of rows 0, 1 and 2.
cVector3 GetMatrixScale(const cMatrix& matrix);
