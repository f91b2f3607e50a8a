// Beside the graphics device, in the shape of D3DX 9: the matrix, vector and quaternion
// functions the engine calls (row-vector convention, left-handed projections) and the
// size of an FVF vertex. Textures from image files are in gfx_image.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gfx/gfx.h"

namespace platform {

struct GfxVector3 {
  float x, y, z;
};
struct GfxVector4 {
  float x, y, z, w;
};
struct GfxQuaternion {
  float x, y, z, w;
};

// --- Math ---------------------------------------------------------------------------------------
// out = a x b (a applied first). out may be a or b.
GfxMatrix* MatrixMultiply(GfxMatrix* out, const GfxMatrix* a, const GfxMatrix* b);
// Null (out untouched) when the matrix cannot be inverted; determinant may be null.
GfxMatrix* MatrixInverse(GfxMatrix* out, float* determinant, const GfxMatrix* m);
GfxMatrix* MatrixIdentity(GfxMatrix* out);
GfxMatrix* MatrixRotationZ(GfxMatrix* out, float angle);
// The axis need not be of unit length.
GfxMatrix* MatrixRotationAxis(GfxMatrix* out, const GfxVector3* axis, float angle);
GfxMatrix* MatrixRotationQuaternion(GfxMatrix* out, const GfxQuaternion* q);
GfxMatrix* MatrixOrthoOffCenterLH(GfxMatrix* out, float left, float right, float bottom, float top,
                                  float zNear, float zFar);
GfxQuaternion* QuaternionRotationMatrix(GfxQuaternion* out, const GfxMatrix* m);
GfxQuaternion* QuaternionSlerp(GfxQuaternion* out, const GfxQuaternion* a, const GfxQuaternion* b, float t);
// (v, 1) x M, w not divided.
GfxVector4* Vec3Transform(GfxVector4* out, const GfxVector3* v, const GfxMatrix* m);
GfxVector4* Vec4Transform(GfxVector4* out, const GfxVector4* v, const GfxMatrix* m);
// The point whose projection through world x view x projection and the viewport is the
// screen point (x, y in viewport pixels, z 0 near to 1 far). world may be null (identity).
GfxVector3* Vec3Unproject(GfxVector3* out, const GfxVector3* screen, const Viewport* viewport,
                          const GfxMatrix* projection, const GfxMatrix* view, const GfxMatrix* world);

// --- Vertex formats -------------------------------------------------------------------------------
std::uint32_t FvfVertexSize(std::uint32_t fvf);

}  // namespace platform
