#include "graphics/source/scene/cVertexLayout.h"

#include "platform/gfx/gfx_math.h"

using namespace platform;

namespace {

std::uint32_t DeclTypeSize(std::uint8_t type) {
  switch (type) {
    case D3DDECLTYPE_FLOAT1: return 4;
    case D3DDECLTYPE_FLOAT2: return 8;
    case D3DDECLTYPE_FLOAT3: return 12;
    case D3DDECLTYPE_FLOAT4: return 16;
    case D3DDECLTYPE_D3DCOLOR: return 4;
    case D3DDECLTYPE_UBYTE4: return 4;
    default: return 0;
  }
}

}  // namespace

cVertexLayout::cVertexLayout(std::int32_t format, const std::vector<VertexElement>& elements) {
  if (format >= 0) {
    const std::uint32_t fvf = static_cast<std::uint32_t>(format);
    const std::uint32_t position = fvf & D3DFVF_POSITION_MASK;
    if (position == 0) return;  // no position: nothing to draw
    mStride = FvfVertexSize(fvf);
    // The position part, blend weights and indices included.
    std::uint32_t at = FvfVertexSize(position | (fvf & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)));
    mElements.push_back({D3DDECLUSAGE_POSITION, 0, 0, 12});
    if (position >= D3DFVF_XYZB1 && position <= D3DFVF_XYZB5) {
      const std::uint32_t betas = (position - D3DFVF_XYZB1) / 2 + 1;
      const bool lastIsIndices = (fvf & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)) != 0;
      const std::uint32_t weights = lastIsIndices ? betas - 1 : betas;
      if (weights > 0) mElements.push_back({D3DDECLUSAGE_BLENDWEIGHT, 0, 12, 4 * weights});
      if (lastIsIndices) mElements.push_back({D3DDECLUSAGE_BLENDINDICES, 0, 12 + 4 * weights, 4});
    }
    if (fvf & D3DFVF_NORMAL) {
      mElements.push_back({D3DDECLUSAGE_NORMAL, 0, at, 12});
      at += 12;
    }
    if (fvf & D3DFVF_PSIZE) {
      mElements.push_back({D3DDECLUSAGE_PSIZE, 0, at, 4});
      at += 4;
    }
    if (fvf & D3DFVF_DIFFUSE) {
      mElements.push_back({D3DDECLUSAGE_COLOR, 0, at, 4});
      at += 4;
    }
    if (fvf & D3DFVF_SPECULAR) {
      mElements.push_back({D3DDECLUSAGE_COLOR, 1, at, 4});
      at += 4;
    }
    int sets = static_cast<int>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    if (sets > 8) sets = 8;
    for (int i = 0; i < sets; ++i) {
      const std::uint32_t size = 4 * FvfTexCoordSize(fvf, i);
      mElements.push_back({D3DDECLUSAGE_TEXCOORD, static_cast<std::uint8_t>(i), at, size});
      at += size;
    }
    return;
  }
  if (format != -1) return;
  std::uint32_t stride = 0;
  for (const VertexElement& e : elements) {
    if (e.stream == 0xFF) break;
    const std::uint32_t size = DeclTypeSize(e.type);
    if (e.stream != 0 || size == 0) {  // one stream of known types only
      mElements.clear();
      return;
    }
    mElements.push_back({e.usage, e.usageIndex, e.offset, size});
    if (e.offset + size > stride) stride = e.offset + size;
  }
  mStride = stride;
}

bool cVertexLayout::FindElement(std::uint8_t usage, std::uint8_t usageIndex, std::uint32_t* offset,
                                std::uint32_t* size) const {
  for (const Element& e : mElements) {
    if (e.usage == usage && e.usageIndex == usageIndex) {
      if (offset) *offset = e.offset;
      if (size) *size = e.size;
      return true;
    }
  }
  return false;
}
