// Matrix, vector and quaternion helpers, vertex and pixel format sizes.
#include <cmath>
#include <cstring>

#include "platform/gfx/gfx_math.h"

namespace platform {

// --- Formats ---------------------------------------------------------------------------------

static bool IsBlockFormat(Format format) {
  return format == D3DFMT_DXT1 || format == D3DFMT_DXT3 || format == D3DFMT_DXT5;
}

// Bytes in one row of pixels, or in one row of 4x4 blocks for the DXT formats, where a partly
// covered block counts whole: DXT1 at width 5 is (5 + 3) / 4 = 2 blocks, 16 bytes. Rows are packed
// with no alignment padding, so R8G8B8 at width 3 is 9 bytes. A format not listed gives 0.
std::uint32_t FormatPitch(Format format, std::uint32_t width) {
  switch (format) {
    case D3DFMT_DXT1:
      return ((width + 3) / 4) * 8;
    case D3DFMT_DXT3:
    case D3DFMT_DXT5:
      return ((width + 3) / 4) * 16;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_V16U16:
      return width * 4;
    case D3DFMT_R8G8B8:
      return width * 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_L16:
    case D3DFMT_V8U8:
      return width * 2;
    case D3DFMT_L8:
    case D3DFMT_A8:
      return width;
    case D3DFMT_A16B16G16R16:
      return width * 8;
    default:
      return 0;
  }
}

// Counts rows in the unit FormatPitch measures, so the product of the two is the size of an image:
// DXT5 at 5 x 5 is 32 bytes times 2 rows, 64 bytes. A block format of height 1 still has one row.
std::uint32_t FormatRows(Format format, std::uint32_t height) {
  return IsBlockFormat(format) ? (height + 3) / 4 : height;
}

// Floats in one texture coordinate set. Each set has a two-bit code from bit 16 upwards, and the
// code is not the count: 0 means two floats, so a format that leaves these bits clear has ordinary
// u, v pairs. The set must be 0 to 7, as set 8 would shift a 32-bit value by 32.
int FvfTexCoordSize(std::uint32_t fvf, int set) {
  switch ((fvf >> (16 + 2 * set)) & 3) {
    case 1:
      return 3;
    case 2:
      return 4;
    case 3:
      return 1;
    default:
      return 2;
  }
}

// Adds up the parts the format names: position and diffuse with one plain texture set come to 12 +
// 4 + 8 = 24 bytes.
std::uint32_t FvfVertexSize(std::uint32_t fvf) {
  std::uint32_t size = 0;
  // The position kinds are values of one masked field, not flags that combine, hence a switch here
  // and separate tests below. The B1 to B5 kinds add four bytes for each blend value to the 12 of
  // x, y, z. An unlisted value adds nothing.
  switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ: size = 12; break;
    case D3DFVF_XYZRHW: size = 16; break;
    case D3DFVF_XYZW: size = 16; break;
    case D3DFVF_XYZB1: size = 16; break;
    case D3DFVF_XYZB2: size = 20; break;
    case D3DFVF_XYZB3: size = 24; break;
    case D3DFVF_XYZB4: size = 28; break;
    case D3DFVF_XYZB5: size = 32; break;
    default: break;
  }
  if (fvf & D3DFVF_NORMAL) size += 12;
  if (fvf & D3DFVF_PSIZE) size += 4;
  if (fvf & D3DFVF_DIFFUSE) size += 4;
  if (fvf & D3DFVF_SPECULAR) size += 4;
  int sets = static_cast<int>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
  // The count field can hold more than eight, but there are size bits for eight sets only; the cap
  // keeps the shift in FvfTexCoordSize in range.
  if (sets > 8) sets = 8;
  for (int i = 0; i < sets; ++i) size += 4 * FvfTexCoordSize(fvf, i);
  return size;
}

// --- Matrices --------------------------------------------------------------------------------

GfxMatrix* MatrixIdentity(GfxMatrix* out) {
  std::memset(out, 0, sizeof *out);
  for (int i = 0; i < 4; ++i) out->m[i][i] = 1.0f;
  return out;
}

GfxMatrix* MatrixMultiply(GfxMatrix* out, const GfxMatrix* a, const GfxMatrix* b) {
  // Built aside because every element of the result needs a row of a and a column of b, which
  // writing to an aliased out would spoil. Vec3Unproject relies on this.
  GfxMatrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] +
                  a->m[i][3] * b->m[3][j];
  *out = r;
  return out;
}

GfxMatrix* MatrixInverse(GfxMatrix* out, float* determinant, const GfxMatrix* matrix) {
  // The inverse is the adjugate over the determinant. Elements are numbered row by row, so m[4 * i
  // + j] is row i, column j, and inv gathers the cofactors already transposed. For twice the
  // identity inv[0] is 8 and the determinant 16, which gives 0.5.
  const float* m = &matrix->m[0][0];
  float inv[16];
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  // Expands along the first row, whose cofactors are the first column of inv: elements 0, 4, 8 and
  // 12.
  float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  if (determinant) *determinant = det;
  // Only an exact zero counts as singular; a nearly singular matrix still gets an inverse, with
  // very large elements. The determinant has been stored by now even when null is returned. The
  // source is no longer read from here on, so out may be the same matrix.
  if (det == 0.0f) return nullptr;
  float scale = 1.0f / det;
  float* o = &out->m[0][0];
  for (int i = 0; i < 16; ++i) o[i] = inv[i] * scale;
  return out;
}

// With row vectors the first row is where the x axis goes: a quarter turn takes (1, 0, 0) to (0,
// 1, 0).
GfxMatrix* MatrixRotationZ(GfxMatrix* out, float angle) {
  MatrixIdentity(out);
  float c = std::cos(angle), s = std::sin(angle);
  out->m[0][0] = c;
  out->m[0][1] = s;
  out->m[1][0] = -s;
  out->m[1][1] = c;
  return out;
}

GfxMatrix* MatrixRotationAxis(GfxMatrix* out, const GfxVector3* axis, float angle) {
  float length = std::sqrt(axis->x * axis->x + axis->y * axis->y + axis->z * axis->z);
  float x = axis->x, y = axis->y, z = axis->z;
  // A zero axis would divide zero by zero and fill the matrix with NaN. It is left at zero
  // instead, which leaves just the cosine on the first three diagonal elements.
  if (length > 0.0f) {
    x /= length;
    y /= length;
    z /= length;
  }
  // The axis-angle formula: t weighs the part along the axis, c the part kept and s the turn
  // across it. For the axis (0, 0, 1) it comes down to the matrix of MatrixRotationZ.
  float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
  MatrixIdentity(out);
  out->m[0][0] = t * x * x + c;
  out->m[0][1] = t * x * y + s * z;
  out->m[0][2] = t * x * z - s * y;
  out->m[1][0] = t * x * y - s * z;
  out->m[1][1] = t * y * y + c;
  out->m[1][2] = t * y * z + s * x;
  out->m[2][0] = t * x * z + s * y;
  out->m[2][1] = t * y * z - s * x;
  out->m[2][2] = t * z * z + c;
  return out;
}

GfxMatrix* MatrixRotationQuaternion(GfxMatrix* out, const GfxQuaternion* q) {
  // Expects a unit quaternion and does not normalise it; another length would scale and skew the
  // result. Each term multiplies two components, so q and -q give the same matrix.
  float x = q->x, y = q->y, z = q->z, w = q->w;
  MatrixIdentity(out);
  out->m[0][0] = 1.0f - 2.0f * (y * y + z * z);
  out->m[0][1] = 2.0f * (x * y + z * w);
  out->m[0][2] = 2.0f * (x * z - y * w);
  out->m[1][0] = 2.0f * (x * y - z * w);
  out->m[1][1] = 1.0f - 2.0f * (x * x + z * z);
  out->m[1][2] = 2.0f * (y * z + x * w);
  out->m[2][0] = 2.0f * (x * z + y * w);
  out->m[2][1] = 2.0f * (y * z - x * w);
  out->m[2][2] = 1.0f - 2.0f * (x * x + y * y);
  return out;
}

GfxMatrix* MatrixOrthoOffCenterLH(GfxMatrix* out, float left, float right, float bottom, float top,
                                  float zNear, float zFar) {
  // Takes x and y to -1..1 and depth to 0..1. For left 0 and right 800 the scale is 0.0025 and the
  // offset -1, so x = 400 lands on 0. The two bounds of each pair must differ, or the divisions
  // fail. A bottom larger than the top is allowed and turns y over.
  MatrixIdentity(out);
  out->m[0][0] = 2.0f / (right - left);
  out->m[1][1] = 2.0f / (top - bottom);
  out->m[2][2] = 1.0f / (zFar - zNear);
  out->m[3][0] = (left + right) / (left - right);
  out->m[3][1] = (top + bottom) / (bottom - top);
  out->m[3][2] = zNear / (zNear - zFar);
  return out;
}

// --- Quaternions -----------------------------------------------------------------------------

GfxQuaternion* QuaternionRotationMatrix(GfxQuaternion* out, const GfxMatrix* matrix) {
  // Undoes MatrixRotationQuaternion for a pure rotation; scale in the matrix is not taken out.
  // Each case first finds a component that is well away from zero and divides by four times it,
  // which keeps the divisions accurate.
  const auto& m = matrix->m;
  float trace = m[0][0] + m[1][1] + m[2][2];
  // For a rotation the trace is 4w² - 1, so a positive one means w is beyond a half in size. The
  // identity has trace 3, giving s = 4 and w = 1.
  if (trace > 0.0f) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    out->w = 0.25f * s;
    out->x = (m[1][2] - m[2][1]) / s;
    out->y = (m[2][0] - m[0][2]) / s;
    out->z = (m[0][1] - m[1][0]) / s;
  } else if (m[0][0] > m[1][1] && m[0][0] > m[2][2]) {
    // With w small, the largest diagonal element marks the largest of x, y and z. A half turn
    // about x has the diagonal 1, -1, -1, so s = 4 and x = 1, with no division by the vanishing w.
    float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2.0f;
    out->x = 0.25f * s;
    out->y = (m[0][1] + m[1][0]) / s;
    out->z = (m[0][2] + m[2][0]) / s;
    out->w = (m[1][2] - m[2][1]) / s;
  } else if (m[1][1] > m[2][2]) {
    float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2.0f;
    out->y = 0.25f * s;
    out->x = (m[0][1] + m[1][0]) / s;
    out->z = (m[1][2] + m[2][1]) / s;
    out->w = (m[2][0] - m[0][2]) / s;
  } else {
    float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2.0f;
    out->z = 0.25f * s;
    out->x = (m[0][2] + m[2][0]) / s;
    out->y = (m[1][2] + m[2][1]) / s;
    out->w = (m[0][1] - m[1][0]) / s;
  }
  return out;
}

GfxQuaternion* QuaternionSlerp(GfxQuaternion* out, const GfxQuaternion* a, const GfxQuaternion* b, float t) {
  float dot = a->x * b->x + a->y * b->y + a->z * b->z + a->w * b->w;
  float sign = 1.0f;
  // The shorter way round.
  if (dot < 0.0f) {
    // A quaternion and its negative are the same rotation, so b is turned round when the two lie
    // more than a quarter circle apart. At t = 1 the result may therefore be -b.
    dot = -dot;
    sign = -1.0f;
  }
  float wa = 1.0f - t, wb = t;
  // Near-equal quaternions keep the linear weights, as the sine below would come close to zero.
  // This also keeps a dot product rounded to just over 1 away from acos, which would return NaN.
  if (1.0f - dot > 0.0001f) {
    float theta = std::acos(dot);
    float s = std::sin(theta);
    wa = std::sin((1.0f - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  wb *= sign;
  GfxQuaternion r = {wa * a->x + wb * b->x, wa * a->y + wb * b->y, wa * a->z + wb * b->z,
                     wa * a->w + wb * b->w};
  *out = r;
  return out;
}

// --- Vectors -----------------------------------------------------------------------------------

GfxVector4* Vec3Transform(GfxVector4* out, const GfxVector3* v, const GfxMatrix* m) {
  // The fourth component of 1 makes the matrix's last row, its translation, count in full.
  GfxVector4 in = {v->x, v->y, v->z, 1.0f};
  return Vec4Transform(out, &in, m);
}

GfxVector4* Vec4Transform(GfxVector4* out, const GfxVector4* v, const GfxMatrix* m) {
  // Each result is the vector times one column of the matrix. The local lets out be the input
  // vector, whose components are needed for all four.
  GfxVector4 r;
  r.x = v->x * m->m[0][0] + v->y * m->m[1][0] + v->z * m->m[2][0] + v->w * m->m[3][0];
  r.y = v->x * m->m[0][1] + v->y * m->m[1][1] + v->z * m->m[2][1] + v->w * m->m[3][1];
  r.z = v->x * m->m[0][2] + v->y * m->m[1][2] + v->z * m->m[2][2] + v->w * m->m[3][2];
  r.w = v->x * m->m[0][3] + v->y * m->m[1][3] + v->z * m->m[2][3] + v->w * m->m[3][3];
  *out = r;
  return out;
}

GfxVector3* Vec3Unproject(GfxVector3* out, const GfxVector3* screen, const Viewport* viewport,
                          const GfxMatrix* projection, const GfxMatrix* view, const GfxMatrix* world) {
  // Runs the projection backwards: the screen point becomes a clip-space point, which the inverse
  // of world x view x projection takes back to where it came from.
  GfxMatrix combined;
  if (world) MatrixMultiply(&combined, world, view);
  else combined = *view;
  MatrixMultiply(&combined, &combined, projection);
  GfxMatrix inverse;
  // When the product has no inverse the identity stands in, so the caller gets the clip-space
  // point itself.
  if (!MatrixInverse(&inverse, nullptr, &combined)) MatrixIdentity(&inverse);
  float depthRange = viewport->maxZ - viewport->minZ;
  // Screen y grows downwards and clip y upwards, hence the flip: in a 640 x 480 viewport at the
  // origin, (320, 120) becomes (0, 0.5). A viewport with no depth range puts the point at depth 0.
  GfxVector4 clip = {
      (screen->x - static_cast<float>(viewport->x)) / static_cast<float>(viewport->width) * 2.0f - 1.0f,
      1.0f - (screen->y - static_cast<float>(viewport->y)) / static_cast<float>(viewport->height) * 2.0f,
      depthRange != 0.0f ? (screen->z - viewport->minZ) / depthRange : 0.0f, 1.0f};
  GfxVector4 p;
  Vec4Transform(&p, &clip, &inverse);
  // The clip point was given w = 1 whatever its real one was; dividing by the w that comes out
  // removes that scale. A zero w leaves the components undivided.
  float w = p.w != 0.0f ? p.w : 1.0f;
  out->x = p.x / w;
  out->y = p.y / w;
  out->z = p.z / w;
  return out;
}

}  // namespace platform
