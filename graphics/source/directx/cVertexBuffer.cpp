/*
 * Manages a device vertex buffer whose size is vertex capacity times stride. A format is set
 * first, which empties the buffer; SetCount or SetData then grows it, and Lock gives access to the
 * vertices in use. Every change of capacity discards the old device buffer without copying its
 * contents. A shared last-bound pointer lets Bind skip repeated device calls, so ReleaseBuffer
 * must clear it whenever this buffer goes away.
 */
#include "graphics/source/directx/cVertexBuffer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/source/directx/cDirectGraphics.h"
#include "platform/gfx/gfx_math.h"

std::uint32_t DeclTypeSize(std::uint8_t type) {
  switch (type) {
    case platform::D3DDECLTYPE_FLOAT1: return 4;
    case platform::D3DDECLTYPE_FLOAT2: return 8;
    case platform::D3DDECLTYPE_FLOAT3: return 12;
    case platform::D3DDECLTYPE_FLOAT4: return 16;
    case platform::D3DDECLTYPE_D3DCOLOR: return 4;
    case platform::D3DDECLTYPE_UBYTE4: return 4;
    default: return 0;
  }
}

cVertexBuffer::cVertexBuffer() = default;

cVertexBuffer::cVertexBuffer(std::int32_t fvf, const platform::VertexElement* elements, std::uint32_t elementCount) {
  SetFormat(fvf, elements, elementCount);
}

cVertexBuffer::~cVertexBuffer() {
  // The graphics object may already be gone at this point, so the list is touched only while it
  // exists.
  if ((mFlags & kDynamic) && cDirectGraphics::IsCreated()) cDirectGraphics::Peek()->RemoveLostDeviceObject(this);
  ReleaseBuffer();
  if (mDeclaration) mDeclaration->Release();
}

void cVertexBuffer::ReleaseBuffer() {
  if (mBuffer) mBuffer->Release();
  mBuffer = nullptr;
  // Without this, the next Bind would return early and the device would not be given the
  // replacement buffer.
  if (LastBoundVertexBuffer() == this) LastBoundVertexBuffer() = nullptr;
}

void cVertexBuffer::CreateBuffer() {
  platform::Device* device = GetD3DDevice();
  // Needs a device, a capacity and a stride; otherwise mBuffer stays null and Lock returns null.
  if (!device || mCapacity == 0 || mStride == 0) return;
  std::uint32_t usage = platform::D3DUSAGE_WRITEONLY;
  platform::Pool pool = platform::D3DPOOL_MANAGED;
  if (mFlags & kDynamic) {
    usage |= platform::D3DUSAGE_DYNAMIC;
    pool = platform::D3DPOOL_DEFAULT;
  } else if (mFlags & kDefaultPool) {
    pool = platform::D3DPOOL_DEFAULT;
  }
  if (platform::Failed(device->CreateVertexBuffer(mCapacity * mStride, usage, mFvf, pool, &mBuffer))) mBuffer = nullptr;
}

void cVertexBuffer::OnLostDevice() { ReleaseBuffer(); }

void cVertexBuffer::OnResetDevice() {
  // Capacity, count and format survive the loss, so the buffer returns at the same size but
  // without its vertices; kContentsLost tells the owner to refill it.
  ReleaseBuffer();
  CreateBuffer();
  mFlags |= kContentsLost;
}

void cVertexBuffer::SetFormat(std::int32_t fvf, const platform::VertexElement* elements, std::uint32_t elementCount) {
  if (mDeclaration) mDeclaration->Release();
  mDeclaration = nullptr;
  if (fvf == -1) {
    mFvf = 0;
    mStride = 0;
    // The last element is the terminator and adds nothing: FLOAT3, FLOAT2 and a terminator give 12
    // + 8 = 20 bytes.
    for (std::uint32_t i = 0; elements && i + 1 < elementCount; ++i) mStride += DeclTypeSize(elements[i].type);
    if (platform::Device* device = GetD3DDevice()) {
      // The device reads up to the terminator; a list without one is ended here.
      std::vector<platform::VertexElement> list(elements, elements + (elementCount > 0 ? elementCount - 1 : 0));
      list.push_back(platform::kVertexElementEnd);
      if (platform::Failed(device->CreateVertexDeclaration(list.data(), &mDeclaration))) mDeclaration = nullptr;
    }
  } else {
    mFvf = static_cast<std::uint32_t>(fvf);
    mStride = platform::FvfVertexSize(mFvf);
  }
  SetCapacity(0);
}

void cVertexBuffer::CopyFormat(const cVertexBuffer& other) {
  if (mDeclaration) mDeclaration->Release();
  mFvf = other.mFvf;
  mDeclaration = other.mDeclaration;
  // Both buffers release the shared declaration on their own, so each needs its own reference.
  if (mDeclaration) mDeclaration->AddRef();
  mStride = other.mStride;
  SetCapacity(0);
}

void cVertexBuffer::SetCapacity(std::uint32_t capacity) {
  if (capacity == mCapacity) return;
  // The capacity is recorded even when there is no device yet; OnResetDevice uses it to create the
  // buffer later.
  mCapacity = capacity;
  ReleaseBuffer();
  mCount = std::min(mCount, capacity);
  if (capacity > 0) CreateBuffer();
}

platform::GfxResult cVertexBuffer::SetCount(std::uint32_t count) {
  if (count == mCount) return 0;
  // Shrinking keeps the buffer and its capacity, so growing back within it costs no new buffer.
  if (count <= mCapacity) {
    mCount = count;
    return 0;
  }
  SetCapacity(count);
  mCount = count;
  return mBuffer ? platform::kGfxOk : platform::kGfxOutOfMemory;
}

std::uint8_t* cVertexBuffer::Lock(std::uint32_t first, std::uint32_t count) {
  if (first >= mCount || !mBuffer) return nullptr;
  // With 10 vertices in use, first 6 and count 8 are cut to the 4 that remain. The check above
  // ensures that the subtraction cannot wrap.
  if (count == 0 || count > mCount - first) count = mCount - first;
  void* data = nullptr;
  if (platform::Failed(mBuffer->Lock(first * mStride, count * mStride, &data, 0))) return nullptr;
  return static_cast<std::uint8_t*>(data);
}

platform::GfxResult cVertexBuffer::Unlock() { return mBuffer ? mBuffer->Unlock() : 0; }

void cVertexBuffer::SetData(std::uint32_t first, const void* source, std::uint32_t count) {
  if (first + count > mCount) {
    // Growth drops the vertices before first as well: with capacity 8, writing 4 at 6 makes a new
    // buffer of 10 in which only 6 to 9 are filled.
    if (first + count > mCapacity) SetCapacity(first + count);
    mCount = first + count;
  }
  std::uint8_t* data = Lock(first, count);
  if (data) std::memcpy(data, source, static_cast<size_t>(count) * mStride);
  Unlock();
}

void cVertexBuffer::Bind() {
  if (LastBoundVertexBuffer() == this) return;
  platform::Device* device = GetD3DDevice();
  if (!device) return;
  LastBoundVertexBuffer() = this;
  device->SetStreamSource(0, mBuffer, 0, mStride);
  if (mDeclaration) device->SetVertexDeclaration(mDeclaration);
  else device->SetFVF(mFvf);
}

void cVertexBuffer::SetFlags(std::uint32_t mask, bool on) {
  std::uint32_t flags = on ? (mFlags | mask) : (mFlags & ~mask);
  if (flags == mFlags) return;
  std::uint32_t changed = flags ^ mFlags;
  mFlags = flags;
  if (changed & kDynamic) {
    cDirectGraphics* graphics = cDirectGraphics::Instance();
    if (flags & kDynamic) graphics->AddLostDeviceObject(this);
    else graphics->RemoveLostDeviceObject(this);
  }
  // Usage and pool are fixed when a device buffer is created, so the old one is dropped. The count
  // falls to 0 and the owner must fill the buffer again.
  if (changed & (kDynamic | kDefaultPool)) SetCapacity(0);
}
