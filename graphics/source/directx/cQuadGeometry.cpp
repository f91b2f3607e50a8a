/*
 * Builds two ready-made textured quads and a shared list of quad indices, then draws the second
 * quad tinted. Build must run before any draw, because it fills both buffers: each quad takes four
 * vertices and six indices. DrawTinted then binds those buffers and leaves the depth test as it
 * found it.
 */
#include "graphics/source/directx/cQuadGeometry.h"

#include "graphics/source/directx/cDirectGraphics.h"

void cQuadGeometry::Build(const cRect& rect, float x, float y) {
  mRect = rect;
  mIndices.SetCount(kMaxQuads * 6);
  if (std::uint16_t* index = mIndices.Lock(0, 0)) {
    for (std::uint32_t quad = 0; quad < kMaxQuads; ++quad) {
      // Indices are 16-bit: quads from 16,384 on reuse the vertices of earlier ones.
      std::uint16_t c = static_cast<std::uint16_t>((quad * 4) & 0xFFFF);
      std::uint16_t* q = index + quad * 6;
      // Two triangles share the diagonal from corner c to c + 2; quad 1 has c = 4 and gets 4, 5,
      // 6, 6, 7, 4.
      q[0] = c;
      q[1] = static_cast<std::uint16_t>(c + 1);
      q[2] = static_cast<std::uint16_t>(c + 2);
      q[3] = static_cast<std::uint16_t>(c + 2);
      q[4] = static_cast<std::uint16_t>(c + 3);
      q[5] = c;
    }
  }
  mIndices.Unlock();
  // The format must come before SetData, which sizes its copy by the stride: three position floats
  // and two texture floats, matching the rows of five.
  mVertices.SetFormat(platform::D3DFVF_XYZ | platform::D3DFVF_TEX1, nullptr, 0);
  float w = static_cast<float>(rect.Width()), h = static_cast<float>(rect.Height());
  const float vertices[8][5] = {
      {0, 0, 0, 0, 1}, {0, 1, 0, 0, 0}, {1, 1, 0, 1, 0}, {1, 0, 0, 1, 1},
      {x, y, 0, 0, 1}, {x, y + h, 0, 0, 0}, {x + w, y + h, 0, 1, 0}, {x + w, y, 0, 1, 1},
  };
  mVertices.SetData(0, vertices, 8);
}

void cQuadGeometry::DrawTinted(const cColor& color) {
  cDirectGraphics* graphics = cDirectGraphics::Instance();
  platform::Device* device = GetD3DDevice();
  if (!device) return;
  // Quads draw without the depth test; the test is switched only when it was on.
  const bool depth = graphics->GetDepthTest();
  if (depth) graphics->SetDepthTest(false);
  mVertices.Bind();
  device->SetIndices(mIndices.GetD3DBuffer());
  graphics->DrawTinted(4, 4, 2, color);
  if (depth) graphics->SetDepthTest(true);
}
