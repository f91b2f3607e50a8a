// Vertex and index buffers (a CPU copy and the GL buffer made from it on the render
// thread), vertex declarations, and the layouts the program reads vertices through.
#include <algorithm>
#include <cstring>

#include "platform/gfx/gfx_resources.h"

namespace platform {
namespace glgfx {

// Keeps buffer bytes in CPU memory and postpones every GL call to Prepare. A writing Lock widens a
// pending range, the last Unlock moves it into the dirty range and raises the version, and Prepare
// sends the dirty bytes to GL. The version also tells index buffers when their cached minimum and
// maximum indices are stale. Declarations are shared by content through a list guarded by the
// device lock, and both FVF codes and declarations are turned into the same VertexLayout, so
// drawing needs no separate path for each.
BufferStore::BufferStore(std::uint32_t length, Pool pool) : mBytes(length, 0), mPool(pool) {
  if (pool == D3DPOOL_DEFAULT) ++gGfx.defaultPoolObjects;
}

// Default-pool stores are counted because a device Reset is refused while the count is above zero.
// The GL name is queued in deadBuffers, since the last release may come from a thread that has no
// GL context.
BufferStore::~BufferStore() {
  if (mPool == D3DPOOL_DEFAULT) --gGfx.defaultPoolObjects;
  DropName(gGfx.deadBuffers, mGlBuffer);
}

GfxResult BufferStore::Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags) {
  if (!data) return kGfxInvalidCall;
  *data = nullptr;
  // Size 0 means the rest of the buffer: offset 16 in a 64-byte buffer gives 48. An offset equal
  // to the buffer size passes as an empty lock.
  if (size == 0 && offset <= mBytes.size()) size = static_cast<std::uint32_t>(mBytes.size()) - offset;
  // Offset is tested first so that the subtraction cannot wrap; testing offset + size instead
  // could overflow and let a bad range through.
  if (offset > mBytes.size() || size > mBytes.size() - offset) return kGfxInvalidCall;
  *data = mBytes.data() + offset;
  if (!(flags & D3DLOCK_READONLY) && size > 0) {
    // An empty pending range is seeded from this lock; otherwise the min below would keep its
    // begin at 0. Locks of 0..16 and 64..80 merge into 0..80, so the gap is uploaded too.
    if (mPendingBegin == mPendingEnd) mPendingBegin = offset, mPendingEnd = offset + size;
    mPendingBegin = std::min(mPendingBegin, offset);
    mPendingEnd = std::max(mPendingEnd, offset + size);
  }
  ++mLocks;
  return kGfxOk;
}

void BufferStore::Unlock() {
  // Locks nest: only the last Unlock publishes the writes, and a surplus Unlock is ignored.
  if (mLocks == 0 || --mLocks > 0) return;
  // Read-only locks leave nothing pending, so they neither raise the version nor cause an upload.
  if (mPendingBegin == mPendingEnd) return;
  if (mDirtyBegin == mDirtyEnd) mDirtyBegin = mPendingBegin, mDirtyEnd = mPendingEnd;
  mDirtyBegin = std::min(mDirtyBegin, mPendingBegin);
  mDirtyEnd = std::max(mDirtyEnd, mPendingEnd);
  mPendingBegin = mPendingEnd = 0;
  ++mVersion;
}

// Must run on the render thread. The caller's record of the bound buffer, passed in bound, saves
// redundant binds and has to match the real GL binding of target.
GLuint BufferStore::Prepare(GLenum target, GLuint* bound) {
  if (!mGlBuffer) {
    glGenBuffers(1, &mGlBuffer);
    mAllocated = false;
  }
  // The first upload sends the whole copy even while a lock is open; later range updates wait
  // until no lock is left.
  bool upload = !mAllocated || (mLocks == 0 && mDirtyBegin != mDirtyEnd);
  if (!upload) return mGlBuffer;
  if (*bound != mGlBuffer) {
    glBindBuffer(target, mGlBuffer);
    *bound = mGlBuffer;
  }
  if (!mAllocated) {
    glBufferData(target, static_cast<GLsizeiptr>(mBytes.size()), mBytes.data(),
                 mPool == D3DPOOL_DEFAULT ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    mAllocated = true;
  } else {
    glBufferSubData(target, mDirtyBegin, mDirtyEnd - mDirtyBegin, mBytes.data() + mDirtyBegin);
  }
  ++gGfx.bufferUploads;
  // The bytes of a lock still open stay pending until its unlock.
  mDirtyBegin = mDirtyEnd = 0;
  return mGlBuffer;
}

GfxResult VertexBufferImpl::Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags) {
  // The guard covers only the bookkeeping. The caller writes through the returned pointer after
  // the device lock is released, until Unlock.
  Guard guard(gGfx.lock);
  return store.Lock(offset, size, data, flags);
}

GfxResult VertexBufferImpl::Unlock() {
  Guard guard(gGfx.lock);
  store.Unlock();
  return kGfxOk;
}

GfxResult IndexBufferImpl::Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags) {
  Guard guard(gGfx.lock);
  return store.Lock(offset, size, data, flags);
}

GfxResult IndexBufferImpl::Unlock() {
  Guard guard(gGfx.lock);
  store.Unlock();
  return kGfxOk;
}

// Does no bounds check, so i must be below Count(). The memcpy reads the index without alignment
// or aliasing trouble.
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

// Rebuilds the per-block minimum and maximum after a writing unlock. The block count rounds up, so
// kBlock + 1 indices make two blocks, the second holding a single index.
void IndexBufferImpl::Refresh() {
  if (mKnownVersion == store.Version()) return;
  mKnownVersion = store.Version();
  for (Range& range : mRecent) range = Range();
  std::uint32_t n = Count(), blocks = (n + kBlock - 1) / kBlock;
  mBlockLow.assign(blocks, ~0u);
  mBlockHigh.assign(blocks, 0);
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint32_t value = At(i), block = i / kBlock;
    mBlockLow[block] = std::min(mBlockLow[block], value);
    mBlockHigh[block] = std::max(mBlockHigh[block], value);
  }
}

// Finds the smallest and largest index in a draw's range, first among recent answers, then by
// combining whole-block bounds with single reads at the two unaligned ends. The range must lie
// inside the buffer. A count of 0 gives low ~0 and high 0.
void IndexBufferImpl::RangeBounds(std::uint32_t first, std::uint32_t count, std::uint32_t* low, std::uint32_t* high) {
  Refresh();
  for (const Range& range : mRecent) {
    if (range.count == count && range.first == first && count > 0) {
      *low = range.low;
      *high = range.high;
      return;
    }
  }
  std::uint32_t lo = ~0u, hi = 0, i = first, end = first + count;
  auto take = [&](std::uint32_t value) {
    lo = std::min(lo, value);
    hi = std::max(hi, value);
  };
  for (; i < end && i % kBlock != 0; ++i) take(At(i));
  for (; i + kBlock <= end; i += kBlock) {
    lo = std::min(lo, mBlockLow[i / kBlock]);
    hi = std::max(hi, mBlockHigh[i / kBlock]);
  }
  for (; i < end; ++i) take(At(i));
  mRecent[mNextRecent] = {first, count, lo, hi};
  // The recent answers form a ring, so the oldest of the eight is overwritten.
  mNextRecent = (mNextRecent + 1) % 8;
  *low = lo;
  *high = hi;
}

namespace {
std::vector<DeclarationImpl*> gDeclarations;  // the live ones, under the device lock
}  // namespace

std::uint32_t DeclarationImpl::AddRef() {
  Guard guard(gGfx.lock);
  return ++mRefs;
}

std::uint32_t DeclarationImpl::Release() {
  Guard guard(gGfx.lock);
  std::uint32_t left = --mRefs;
  // The destructor edits gDeclarations, so the deletion has to happen while the guard is held.
  if (left == 0) delete this;
  return left;
}

DeclarationImpl::~DeclarationImpl() {
  gDeclarations.erase(std::find(gDeclarations.begin(), gDeclarations.end(), this));
}

// The caller holds the device lock. A match gains a reference, so every Find needs its own
// Release. Comparing raw bytes is exact because the 8-byte element has no padding.
DeclarationImpl* DeclarationImpl::Find(const std::vector<VertexElement>& list) {
  auto same = [&](const DeclarationImpl* d) {
    return d->elements.size() == list.size() &&
           std::memcmp(d->elements.data(), list.data(), list.size() * sizeof(VertexElement)) == 0;
  };
  for (DeclarationImpl* d : gDeclarations) {
    if (same(d)) {
      ++d->mRefs;
      return d;
    }
  }
  auto* made = new DeclarationImpl(list);
  gDeclarations.push_back(made);
  return made;
}

// Walks the fields in the fixed FVF order, adding up offsets. XYZB4 with LASTBETA_UBYTE4, a normal
// and one two-float set gives position at 0, three weights at 12, indices at 24, normal at 28 and
// texture coordinates at 40.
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
    // The last beta then holds four packed byte indices instead of a float weight, so one weight
    // fewer remains.
    bool lastIndices = (fvf & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)) != 0 && betas > 0;
    int weights = lastIndices ? betas - 1 : betas;
    // An attribute holds at most four floats, but the offset still advances past all the weights.
    if (weights > 0) add(kAttrWeights, std::min(weights, 4), GL_FLOAT, GL_FALSE, 4 * weights);
    if (lastIndices) {
      add(kAttrIndices, 4, GL_UNSIGNED_BYTE, GL_FALSE, 4);
      layout.indexed = true;
    }
    layout.blendWeights = weights;
  }
  if (fvf & D3DFVF_NORMAL) add(kAttrNormal, 3, GL_FLOAT, GL_FALSE, 12);
  // Point size and specular are not read, yet their 4 bytes must be skipped or every later offset
  // would be wrong.
  if (fvf & D3DFVF_PSIZE) offset += 4;
  // GL_BGRA as the size makes GL swap the blue and red bytes of a D3DCOLOR; it requires normalized
  // unsigned bytes.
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

// Offsets come from the elements themselves, so their order does not matter unless two map to the
// same slot, where the later one overwrites the earlier. Only stream 0 is read.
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
      // A type without a GL counterpart here leaves the attribute absent.
      default: a.present = false; break;
    }
    // Indices are whole numbers in the bytes' own order, whatever their declared type.
    if (a.present && slot == kAttrIndices && element.type == D3DDECLTYPE_D3DCOLOR) {
      // Undoes the GL_BGRA order and the scaling to 0..1 set above, either of which would pick the
      // wrong matrices.
      a.size = 4;
      a.normalized = GL_FALSE;
    }
    if (a.present && slot == kAttrWeights) layout.blendWeights = a.size;
    if (a.present && slot == kAttrIndices) layout.indexed = true;
  }
  return layout;
}

}  // namespace glgfx
}  // namespace platform
