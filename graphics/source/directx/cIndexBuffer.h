// Owner of one 16-bit, managed device index buffer.
#pragma once

#include <cstdint>

#include "platform/gfx/gfx.h"

class cIndexBuffer {
 public:
  cIndexBuffer() = default;
  virtual ~cIndexBuffer();
  cIndexBuffer(const cIndexBuffer&) = delete;
  cIndexBuffer& operator=(const cIndexBuffer&) = delete;

  void SetCapacity(std::uint32_t capacity);
  void SetCount(std::uint32_t count);
  // The vertex buffer's rules with 2 bytes an index.
  std::uint16_t* Lock(std::uint32_t first, std::uint32_t count);
  platform::GfxResult Unlock();

  std::uint32_t GetCount() const { return mCount; }
  std::uint32_t GetCapacity() const { return mCapacity; }
  platform::IndexBuffer* GetD3DBuffer() const { return mBuffer; }

 private:
  platform::IndexBuffer* mBuffer = nullptr;
  std::uint32_t mCount = 0;
  std::uint32_t mCapacity = 0;
};
