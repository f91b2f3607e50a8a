// The drawer of flat bands, the ropes and threads of the minigames that lay lines between
// points: each segment a quad of the given half-width around the line from a to b, in one
// colour, textured along its length, all in one draw on the device's shared quad index
// buffer. Owned by the object that draws the bands (a rope, a nail board); main thread only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "graphics/source/directx/cMatrix.h"
#include "graphics/source/directx/cQuadGeometry.h"
#include "graphics/source/directx/cTextureResource.h"
#include "graphics/source/directx/cVector3.h"
#include "graphics/source/directx/cVertexBuffer.h"
#include "resource_man/source/cResourcePtr.h"

struct cBandSegment {
  cVector3 a;
  cVector3 b;
  std::uint32_t argb = 0xFFFFFFFFu;
};

class cBandStrip {
 public:
  // Position, diffuse colour, one texture coordinate pair.
  static constexpr std::uint32_t kFormat = 0x142;
  // The shared index buffer holds kMaxQuads quads, but its indices are 16-bit: from quad
  // 16,384 on they point back at the first vertices. A strip draws at most the quads it
  // can address; segments past that are left out.
  static constexpr std::uint32_t kMaxSegments = std::min<std::uint32_t>(cQuadGeometry::kMaxQuads, 0x10000 / 4);

  struct Vertex {
    float x, y, z;
    std::uint32_t diffuse;
    float u, v;
  };

  explicit cBandStrip(const char* texture);

  // Writes the segments (the first kMaxSegments) and draws them under the world matrix
  // with the texture, filtered linearly. None: nothing is drawn.
  void Draw(const std::vector<cBandSegment>& segments, float halfWidth, const cMatrix& world);

  // The four corners of a segment, in drawing order: a - n, b - n, b + n, a + n, with
  // n = halfWidth x (-d.y, d.x, 0) and d the direction from b to a (unit length unless
  // the segment is shorter than 0.0001, which is taken as it stands).
  static void Corners(const cBandSegment& segment, float halfWidth, Vertex out[4]);

  // Segments written by the last Draw.
  std::uint32_t GetDrawnCount() const { return mDrawn; }
  const cVertexBuffer& GetVertexBuffer() const { return mVertices; }
  const cResourcePtr<cTextureResource>& GetTexture() const { return mTexture; }

 private:
  cVertexBuffer mVertices;
  cResourcePtr<cTextureResource> mTexture;
  std::uint32_t mDrawn = 0;
};
