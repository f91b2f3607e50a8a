// The device's own quads: a unit quad (vertices 0-3) and the virtual-screen rectangle
// (4-7), with one index buffer for up to 30,000 quads that all quad drawing shares.
#pragma once

#include "basic/source/cColor.h"
#include "graphics/source/directx/cIndexBuffer.h"
#include "graphics/source/directx/cRect.h"
#include "graphics/source/directx/cVertexBuffer.h"

class cQuadGeometry {
 public:
  static constexpr std::uint32_t kMaxQuads = 30000;

  void Build(const cRect& rect, float x, float y);
  // The rectangle tinted by the colour, depth test off for the draw; the caller sets the
  // world transform and binds the texture.
  void DrawTinted(const cColor& color);

  cVertexBuffer& GetVertexBuffer() { return mVertices; }
  cIndexBuffer& GetIndexBuffer() { return mIndices; }
  const cRect& GetRect() const { return mRect; }

 private:
  cVertexBuffer mVertices;
  cIndexBuffer mIndices;
  cRect mRect;
};
