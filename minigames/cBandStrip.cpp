/*
 * Turns line segments into textured quads and draws them in a single call. Draw sizes the vertex
 * buffer to the segments, has Corners fill four vertices for each, and then draws through the
 * shared quad indices, so the order of the corners must suit that index buffer. The vertices are
 * written afresh on each call, and no segment is kept between calls.
 */
#include "minigames/cBandStrip.h"

#include <cmath>

#include "graphics/source/directx/cDirectGraphics.h"
#include "graphics/source/directx/cDirectGraphicsTexture.h"

cBandStrip::cBandStrip(const char* texture) {
  mVertices.SetFormat(static_cast<std::int32_t>(kFormat), nullptr, 0);
  // Rewritten every frame.
  mVertices.SetFlags(cVertexBuffer::kDynamic, true);
  mTexture.SetByName(texture);
}

void cBandStrip::Corners(const cBandSegment& segment, float halfWidth, Vertex out[4]) {
  cVector3 d = segment.a - segment.b;
  const float length = std::sqrt(d.Dot(d));
  // A segment of almost no length is not divided by it, which avoids a division by zero; equal
  // ends give n = 0 and a quad without area.
  if (length > 0.0001f) d = d * (1.0f / length);
  // The direction turned a quarter in the x-y plane, so the band lies flat to the view. For a =
  // (0, 0, 0), b = (10, 0, 0) and half-width 2, d is (-1, 0, 0) and n is (0, -2, 0): the corners
  // have y = 2 and y = -2.
  const cVector3 n(-d.y * halfWidth, d.x * halfWidth, 0.0f);
  const cVector3 corners[4] = {segment.a - n, segment.b - n, segment.b + n, segment.a + n};
  const float uv[4][2] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
  for (int k = 0; k < 4; ++k)
    out[k] = Vertex{corners[k].x, corners[k].y, corners[k].z, segment.argb, uv[k][0], uv[k][1]};
}

void cBandStrip::Draw(const std::vector<cBandSegment>& segments, float halfWidth, const cMatrix& world) {
  mDrawn = static_cast<std::uint32_t>(std::min<std::size_t>(segments.size(), kMaxSegments));
  if (mDrawn == 0) return;
  mVertices.SetCount(mDrawn * 4);
  auto* out = reinterpret_cast<Vertex*>(mVertices.Lock(0, 0));
  if (!out) return;
  for (std::uint32_t i = 0; i < mDrawn; ++i) Corners(segments[i], halfWidth, out + i * 4);
  mVertices.Unlock();
  cDirectGraphics* graphics = cDirectGraphics::Instance();
  platform::Device* device = GetD3DDevice();
  if (!device) return;
  graphics->SetTextureFilter(platform::D3DTEXF_LINEAR);
  cDirectGraphicsTexture* texture = mTexture ? mTexture->GetTexture() : nullptr;
  // Without a texture the stage is cleared, so that one left bound by an earlier draw does not
  // show on the bands.
  if (texture)
    texture->Bind(0);
  else
    UnbindTexture(0);
  graphics->SetWorldTransform(world);
  mVertices.Bind();
  device->SetIndices(graphics->GetQuadGeometry().GetIndexBuffer().GetD3DBuffer());
  // Four vertices and two triangles a segment: 3 segments make 12 vertices and 6 triangles.
  graphics->DrawTriangles(mDrawn * 4, mDrawn * 2);
}
