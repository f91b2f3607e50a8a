/*
 * Sizes a device index buffer in indices of two bytes and hands out ranges of it for writing.
 * SetCount grows the buffer when needed; a change of capacity replaces it without copying, so the
 * indices must be written again.
 */
#include "graphics/source/directx/cIndexBuffer.h"

#include "graphics/source/directx/cDirectGraphics.h"

cIndexBuffer::~cIndexBuffer() {
  if (mBuffer) mBuffer->Release();
}

void cIndexBuffer::SetCapacity(std::uint32_t capacity) {
  if (capacity == mCapacity) return;
  mCapacity = capacity;
  if (mBuffer) mBuffer->Release();
  mBuffer = nullptr;
  if (mCount > capacity) mCount = capacity;
  platform::Device* device = GetD3DDevice();
  if (capacity > 0 && device &&
      platform::Failed(device->CreateIndexBuffer(capacity * 2, platform::D3DUSAGE_WRITEONLY, platform::D3DFMT_INDEX16,
                                                 platform::D3DPOOL_MANAGED, &mBuffer)))
    mBuffer = nullptr;
}

void cIndexBuffer::SetCount(std::uint32_t count) {
  if (count == mCount) return;
  if (mCapacity < count) SetCapacity(count);
  mCount = count;
}

std::uint16_t* cIndexBuffer::Lock(std::uint32_t first, std::uint32_t count) {
  if (first >= mCount || !mBuffer) return nullptr;
  // Zero or too large a count means the rest: with mCount 10 and first 4, both 0 and 9 become 6.
  if (count == 0 || count > mCount - first) count = mCount - first;
  void* data = nullptr;
  if (platform::Failed(mBuffer->Lock(first * 2, count * 2, &data, 0))) return nullptr;
  return static_cast<std::uint16_t*>(data);
}

platform::GfxResult cIndexBuffer::Unlock() { return mBuffer ? mBuffer->Unlock() : 0; }
