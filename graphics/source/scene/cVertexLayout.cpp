/*
 * Turns either description of a vertex, an FVF code or a declaration's element list, into one list
 * of elements with offset, size and type, plus a stride. Lookups by usage then work the same for
 * both. A description that cannot be handled leaves the list empty, so every lookup on it fails.
 */
#include "graphics/source/scene/cVertexLayout.h"

#include "graphics/source/directx/cVertexBuffer.h"
#include "platform/gfx/gfx_math.h"

using namespace platform;

// A format of 0 or more is an FVF code, -1 selects the element list, and other negative values
// give an empty layout.
cVertexLayout::cVertexLayout(std::int32_t format, const std::vector<VertexElement>& elements) {
  if (format >= 0) {
    const std::uint32_t fvf = static_cast<std::uint32_t>(format);
    const std::uint32_t position = fvf & D3DFVF_POSITION_MASK;
    const bool blended = position >= D3DFVF_XYZB1 && position <= D3DFVF_XYZB5;
    const bool fourFloats = position == D3DFVF_XYZRHW || position == D3DFVF_XYZW;
    if (position != D3DFVF_XYZ && !blended && !fourFloats) return;  // no position: nothing to draw
    const std::uint32_t lastBeta = fvf & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR);
    if (lastBeta && !blended) return;
    mStride = FvfVertexSize(fvf);
    // The position part, blend weights and indices included.
    std::uint32_t at = FvfVertexSize(position | lastBeta);
    mElements.push_back({D3DDECLUSAGE_POSITION, 0, 0, fourFloats ? 16u : 12u, D3DDECLTYPE_FLOAT3});
    if (fourFloats) mElements.back().type = D3DDECLTYPE_FLOAT4;
    if (blended) {
      // The blended position codes are 2 apart. XYZB4 gives 4 betas; with a last-beta flag the
      // fourth holds the indices, leaving 3 weights at offset 12 and indices at 24.
      const std::uint32_t betas = (position - D3DFVF_XYZB1) / 2 + 1;
      const std::uint32_t weights = lastBeta ? betas - 1 : betas;
      if (weights > 0) {
        mElements.push_back({D3DDECLUSAGE_BLENDWEIGHT, 0, 12, 4 * weights,
                             static_cast<std::uint8_t>(D3DDECLTYPE_FLOAT1 + (weights > 4 ? 3 : weights - 1))});
      }
      if (lastBeta) {
        mElements.push_back({D3DDECLUSAGE_BLENDINDICES, 0, 12 + 4 * weights, 4,
                             lastBeta == D3DFVF_LASTBETA_UBYTE4 ? D3DDECLTYPE_UBYTE4 : D3DDECLTYPE_D3DCOLOR});
      }
    }
    // FVF fixes the order of the parts in memory, so these blocks must keep their order as the
    // running offset advances.
    if (fvf & D3DFVF_NORMAL) {
      mElements.push_back({D3DDECLUSAGE_NORMAL, 0, at, 12, D3DDECLTYPE_FLOAT3});
      at += 12;
    }
    if (fvf & D3DFVF_PSIZE) {
      mElements.push_back({D3DDECLUSAGE_PSIZE, 0, at, 4, D3DDECLTYPE_FLOAT1});
      at += 4;
    }
    if (fvf & D3DFVF_DIFFUSE) {
      mElements.push_back({D3DDECLUSAGE_COLOR, 0, at, 4, D3DDECLTYPE_D3DCOLOR});
      at += 4;
    }
    if (fvf & D3DFVF_SPECULAR) {
      mElements.push_back({D3DDECLUSAGE_COLOR, 1, at, 4, D3DDECLTYPE_D3DCOLOR});
      at += 4;
    }
    int sets = static_cast<int>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    // The count field can hold up to 15, but Direct3D has eight texture coordinate sets.
    if (sets > 8) sets = 8;
    for (int i = 0; i < sets; ++i) {
      const int floats = FvfTexCoordSize(fvf, i);
      const std::uint32_t size = 4 * static_cast<std::uint32_t>(floats);
      mElements.push_back({D3DDECLUSAGE_TEXCOORD, static_cast<std::uint8_t>(i), at, size,
                           static_cast<std::uint8_t>(D3DDECLTYPE_FLOAT1 + floats - 1)});
      at += size;
    }
    FitElements();
    return;
  }
  if (format != -1) return;
  std::uint32_t stride = 0;
  for (const VertexElement& e : elements) {
    // Stream 0xFF is the end marker of a declaration.
    if (e.stream == 0xFF) break;
    const std::uint32_t size = DeclTypeSize(e.type);
    if (e.stream != 0 || size == 0) {  // one stream of known types only
      mElements.clear();
      return;
    }
    mElements.push_back({e.usage, e.usageIndex, e.offset, size, e.type});
    stride += size;  // the declaration's stride is the sum of its element sizes
  }
  mStride = stride;
  FitElements();
}

// One element past the stride discards the whole layout. For a declaration this also rules out
// gaps: 12-byte elements at 0 and 16 sum to a stride of 24, but the second ends at 28. The sum is
// taken in 64 bits so that a huge offset cannot wrap.
void cVertexLayout::FitElements() {
  for (const Element& e : mElements) {
    if (static_cast<std::uint64_t>(e.offset) + e.size > mStride) {
      mElements.clear();
      mStride = 0;
      return;
    }
  }
}

// The pointer goes into this layout's own list and is valid only as long as the layout.
const cVertexLayout::Element* cVertexLayout::Find(std::uint8_t usage, std::uint8_t usageIndex) const {
  for (const Element& e : mElements) {
    if (e.usage == usage && e.usageIndex == usageIndex) return &e;
  }
  return nullptr;
}

// Either output may be null, and neither is written when the element is absent.
bool cVertexLayout::FindElement(std::uint8_t usage, std::uint8_t usageIndex, std::uint32_t* offset,
                                std::uint32_t* size) const {
  const Element* e = Find(usage, usageIndex);
  if (!e) return false;
  if (offset) *offset = e->offset;
  if (size) *size = e->size;
  return true;
}
