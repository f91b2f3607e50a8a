/*
 * Runs a table of vertex formats through cVertexLayout and checks where each requested element
 * lies and how long a vertex is. A row gives either a format code with no elements or -1 with a
 * list of declared elements, then a usage and index to look up. A stride of 0 is expected for
 * layouts that are refused as a whole.
 */
#include <gtest/gtest.h>

#include "graphics/source/scene/cVertexLayout.h"

using namespace platform;

namespace {

// Offsets follow from adding up the parts. Position 12, normal 12, diffuse 4 and two coordinate
// pairs of 8 give a stride of 44, with the second pair at 36. With XYZB4 and a last beta of
// UBYTE4, three float weights start at 12 and the four index bytes at 24.
TEST(VertexLayout, FindsElementsOfFvfCodesAndDeclarations) {
  const struct {
    std::int32_t format;
    std::vector<VertexElement> elements;
    std::uint8_t usage, index;
    bool found;
    std::uint32_t offset, size, stride;
  } cases[] = {
      {D3DFVF_XYZ | D3DFVF_TEX1, {}, D3DDECLUSAGE_POSITION, 0, true, 0, 12, 20},
      {D3DFVF_XYZ | D3DFVF_TEX1, {}, D3DDECLUSAGE_TEXCOORD, 0, true, 12, 8, 20},
      {D3DFVF_XYZ | D3DFVF_TEX1, {}, D3DDECLUSAGE_TEXCOORD, 1, false, 0, 0, 20},
      {D3DFVF_XYZ | D3DFVF_TEX1, {}, D3DDECLUSAGE_NORMAL, 0, false, 0, 0, 20},
      {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX2, {}, D3DDECLUSAGE_COLOR, 0, true, 24, 4, 44},
      {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX2, {}, D3DDECLUSAGE_TEXCOORD, 1, true, 36, 8, 44},
      // Blend weights and indices sit inside the position part.
      {D3DFVF_XYZB4 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL, {}, D3DDECLUSAGE_BLENDWEIGHT, 0, true, 12, 12, 40},
      {D3DFVF_XYZB4 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL, {}, D3DDECLUSAGE_BLENDINDICES, 0, true, 24, 4, 40},
      {D3DFVF_XYZB4 | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_NORMAL, {}, D3DDECLUSAGE_NORMAL, 0, true, 28, 12, 40},
      {-1,
       {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}, {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
        {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0}},
       D3DDECLUSAGE_TEXCOORD, 0, true, 16, 8, 24},
      // No position, an unknown declared type, a second stream: nothing to draw.
      {D3DFVF_TEX1, {}, D3DDECLUSAGE_TEXCOORD, 0, false, 0, 0, 0},
      {-1, {{0, 0, 9, 0, D3DDECLUSAGE_POSITION, 0}}, D3DDECLUSAGE_POSITION, 0, false, 0, 0, 0},
      {-1, {{1, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}}, D3DDECLUSAGE_POSITION, 0, false, 0, 0, 0},
      {-7, {}, D3DDECLUSAGE_POSITION, 0, false, 0, 0, 0},
      // A position code that names no position (4 bytes of diffuse colour, no 12-byte
      // position), a last beta without blending, a declared element past the stride.
      {0x4044, {}, D3DDECLUSAGE_POSITION, 0, false, 0, 0, 0},
      {D3DFVF_XYZ | D3DFVF_LASTBETA_UBYTE4, {}, D3DDECLUSAGE_POSITION, 0, false, 0, 0, 0},
      {-1, {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}, {0, 20, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0}},
       D3DDECLUSAGE_POSITION, 0, false, 0, 0, 0},
      {D3DFVF_XYZRHW | D3DFVF_DIFFUSE, {}, D3DDECLUSAGE_COLOR, 0, true, 16, 4, 20},
  };
  int row = 0;
  for (const auto& c : cases) {
    const cVertexLayout layout(c.format, c.elements);
    std::uint32_t offset = 0, size = 0;
    EXPECT_EQ(c.found, layout.FindElement(c.usage, c.index, &offset, &size)) << "row " << row;
    // Offset and size are compared only for found elements; the zeros in the other rows are
    // fillers.
    if (c.found) {
      EXPECT_EQ(c.offset, offset) << "row " << row;
      EXPECT_EQ(c.size, size) << "row " << row;
    }
    // Checked for every row, since it separates a valid layout that lacks the element (stride 20)
    // from a refused one (stride 0).
    EXPECT_EQ(c.stride, layout.Stride()) << "row " << row;
    ++row;
  }
}

}  // namespace
