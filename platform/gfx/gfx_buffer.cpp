// Vertex and index buffers (a CPU copy and the GL buffer made from it on the render
// thread), vertex declarations, and the layouts the program reads vertices through.
#include <cstring>

#include "platform/gfx/gfx_resources.h"

namespace platform {
namespace glgfx {

BufferStore::BufferStore(std::uint32_t length, Pool pool) : mBytes(length, 0), mPool(pool) {
  if (pool == D3DPOOL_DEFAULT) ++gGfx.defaultPoolObjects;
}

BufferStore::~BufferStore() {
  if (mPool == D3DPOOL_DEFAULT) --gGfx.defaultPoolObjects;
  DropName(gGfx.deadBuffers, mGlBuffer);
}

GfxResult BufferStore::Lock(std::uint32_t offset, std::uint32_t size, void** data) {
  if (!data) return kGfxInvalidCall;
  *data = nullptr;
  if (size == 0 && offset <= mBytes.size()) size = static_cast<std::uint32_t>(mBytes.size()) - offset;
  if (offset > mBytes.size() || size > mBytes.size() - offset) return kGfxInvalidCall;
  *data = mBytes.data() + offset;
  mDirty = true;
  ++mVersion;
  return kGfxOk;
}

GLuint BufferStore::Prepare(GLenum target) {
  if (!mGlBuffer) {
    glGenBuffers(1, &mGlBuffer);
    mDirty = true;
  }
  glBindBuffer(target, mGlBuffer);
  if (mDirty) {
    glBufferData(target, static_cast<GLsizeiptr>(mBytes.size()), mBytes.data(),
                 mPool == D3DPOOL_DEFAULT ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    mDirty = false;
  }
  return mGlBuffer;
}

GfxResult VertexBufferImpl::Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t) {
  Guard guard(gGfx.lock);
  return store.Lock(offset, size, data);
}

GfxResult IndexBufferImpl::Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t) {
  Guard guard(gGfx.lock);
  return store.Lock(offset, size, data);
}

std::uint32_t IndexBufferImpl::At(std::uint32_t i) const {
  if (IndexSize() == 2) {
    std::uint16_t v;
    std::memcpy(&v, store.Bytes() + 2 * static_cast<size_t>(i), 2);
    return v;
  }
  std::uint32_t v;
  std::memcpy(&v, store.Bytes() + 4 * static_cast<size_t>(i), 4);
  return v;
}

std::uint32_t IndexBufferImpl::MaxIndex() {
  if (mMaxVersion != store.Version() || !mMaxKnown) {
    mMax = 0;
    for (std::uint32_t i = 0, n = Count(); i < n; ++i) mMax = std::max(mMax, At(i));
    mMaxVersion = store.Version();
    mMaxKnown = true;
  }
  return mMax;
}

VertexLayout LayoutOfFvf(std::uint32_t fvf, int texCoordSet) {
  VertexLayout layout;
  std::uint32_t offset = 0;
  auto add = [&](int slot, GLint size, GLenum type, GLboolean normalized, std::uint32_t bytes) {
    layout.attributes[slot] = {true, size, type, normalized, offset};
    offset += bytes;
  };
  std::uint32_t position = fvf & D3DFVF_POSITION_MASK;
  if (position == D3DFVF_XYZRHW || position == D3DFVF_XYZW) {
    add(kAttrPosition, 4, GL_FLOAT, GL_FALSE, 16);
    layout.pretransformed = position == D3DFVF_XYZRHW;
  } else if (position != 0) {
    add(kAttrPosition, 3, GL_FLOAT, GL_FALSE, 12);
    int betas = position >= D3DFVF_XYZB1 && position <= D3DFVF_XYZB5 ? (position - D3DFVF_XYZRHW) / 2 : 0;  // XYZB1 (6): 1
    bool lastIndices = (fvf & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)) != 0 && betas > 0;
    int weights = lastIndices ? betas - 1 : betas;
    if (weights > 0) add(kAttrWeights, std::min(weights, 4), GL_FLOAT, GL_FALSE, 4 * weights);
    if (lastIndices) {
      add(kAttrIndices, 4, GL_UNSIGNED_BYTE, GL_FALSE, 4);
      layout.indexed = true;
    }
    layout.blendWeights = weights;
  }
  if (fvf & D3DFVF_NORMAL) add(kAttrNormal, 3, GL_FLOAT, GL_FALSE, 12);
  if (fvf & D3DFVF_PSIZE) offset += 4;
  if (fvf & D3DFVF_DIFFUSE) add(kAttrColor, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4);
  if (fvf & D3DFVF_SPECULAR) offset += 4;
  int sets = static_cast<int>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
  for (int i = 0; i < sets && i < 8; ++i) {
    int size = FvfTexCoordSize(fvf, i);
    if (i == texCoordSet) add(kAttrTexCoord, size, GL_FLOAT, GL_FALSE, 4 * size);
    else offset += 4 * size;
  }
  return layout;
}

VertexLayout LayoutOfDeclaration(const DeclarationImpl& declaration, int texCoordSet) {
  VertexLayout layout;
  for (const VertexElement& element : declaration.elements) {
    if (element.stream != 0) continue;
    int slot = -1;
    switch (element.usage) {
      case D3DDECLUSAGE_POSITION: slot = element.usageIndex == 0 ? kAttrPosition : -1; break;
      case D3DDECLUSAGE_NORMAL: slot = element.usageIndex == 0 ? kAttrNormal : -1; break;
      case D3DDECLUSAGE_COLOR: slot = element.usageIndex == 0 ? kAttrColor : -1; break;
      case D3DDECLUSAGE_TEXCOORD: slot = element.usageIndex == texCoordSet ? kAttrTexCoord : -1; break;
      case D3DDECLUSAGE_BLENDWEIGHT: slot = kAttrWeights; break;
      case D3DDECLUSAGE_BLENDINDICES: slot = kAttrIndices; break;
      default: break;
    }
    if (slot < 0) continue;
    VertexLayout::Attribute& a = layout.attributes[slot];
    a.present = true;
    a.offset = element.offset;
    switch (element.type) {
      case D3DDECLTYPE_FLOAT1: a.size = 1; a.type = GL_FLOAT; break;
      case D3DDECLTYPE_FLOAT2: a.size = 2; a.type = GL_FLOAT; break;
      case D3DDECLTYPE_FLOAT3: a.size = 3; a.type = GL_FLOAT; break;
      case D3DDECLTYPE_FLOAT4: a.size = 4; a.type = GL_FLOAT; break;
      case D3DDECLTYPE_D3DCOLOR: a.size = GL_BGRA; a.type = GL_UNSIGNED_BYTE; a.normalized = GL_TRUE; break;
      case D3DDECLTYPE_UBYTE4: a.size = 4; a.type = GL_UNSIGNED_BYTE; break;
      default: a.present = false; break;
    }
    if (a.present && slot == kAttrWeights) layout.blendWeights = a.size;
    if (a.present && slot == kAttrIndices) layout.indexed = true;
  }
  return layout;
}

}  // namespace glgfx
}  // namespace platform
