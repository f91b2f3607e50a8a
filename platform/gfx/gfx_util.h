// The helper library beside the graphics device, in the shape of D3DX 9.
// Offers: the matrix, vector and quaternion functions the engine calls (row-vector
// convention, left-handed projections), the size of an FVF vertex, texture creation from
// image file bytes in memory (JPEG, PNG, BMP, TGA, DDS with DXT1/3/5 and uncompressed
// formats; the kind is found from the bytes, never from a file name), writing a PNG.
// Not here: effects, meshes, fonts, saving textures, palettes, colour keys, mip chains.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// --- Textures from image files ----------------------------------------------------------------------
constexpr std::uint32_t kDefaultSizeNonPow2 = 0xFFFFFFFEu;  // the image's own size
constexpr std::uint32_t kDefaultSize = 0xFFFFFFFFu;         // the image size rounded up to powers of 2
constexpr std::uint32_t kFilterNone = 1;

enum class ImageFileKind : std::uint32_t { Bmp = 0, Jpg = 1, Tga = 2, Png = 3, Dds = 4 };

struct ImageInfo {
  std::uint32_t width = 0, height = 0, depth = 1, mipLevels = 1;
  Format format = D3DFMT_UNKNOWN;  // the file's own format
  std::uint32_t resourceType = 3;  // texture
  ImageFileKind fileKind = ImageFileKind::Bmp;
};

// Decodes the bytes and makes a texture of `levels` (1 here) with the image in its top-left
// corner; format D3DFMT_UNKNOWN keeps the file's own format. kGfxInvalidData when the
// bytes are no image this reads. Callable on any thread.
GfxResult CreateTextureFromFileInMemory(Device* device, const void* data, std::size_t size,
                                        std::uint32_t width, std::uint32_t height,
                                        std::uint32_t levels, std::uint32_t usage, Format format,
                                        Pool pool, std::uint32_t filter, std::uint32_t mipFilter,
                                        std::uint32_t colorKey, ImageInfo* info, Texture** texture);

// Writes 0xAARRGGBB pixels (rows top-down) as an RGBA PNG file; false on failure.
bool WritePng(const std::string& path, const std::uint32_t* pixels, std::uint32_t width,
              std::uint32_t height);

}  // namespace platform
