// Owner of one device vertex buffer: its format (FVF code or declaration), stride, the
// vertices in use and how many the buffer holds. Grows by recreating the buffer.
// Dynamic buffers live in the default pool and follow device loss through the lost-device list.
#pragma once

#include <cstdint>

#include "graphics/source/directx/cLostDeviceObject.h"
#include "platform/gfx/gfx.h"

class cVertexBuffer : public cLostDeviceObject {
 public:
  enum : std::uint32_t {
    kDynamic = 1,        // dynamic write-only usage, default pool, lost-device list
    kDefaultPool = 4,    // default pool without the dynamic usage
    kContentsLost = 8,   // set by a reset; the owner clears it after refilling
  };

  cVertexBuffer();
  // fvf -1 takes the element list (terminator included in the count).
  cVertexBuffer(std::int32_t fvf, const platform::VertexElement* elements, std::uint32_t elementCount);
  ~cVertexBuffer() override;
  cVertexBuffer(const cVertexBuffer&) = delete;
  cVertexBuffer& operator=(const cVertexBuffer&) = delete;

  void OnLostDevice() override;
  void OnResetDevice() override;

  void SetFormat(std::int32_t fvf, const platform::VertexElement* elements, std::uint32_t elementCount);
  void CopyFormat(const cVertexBuffer& other);
  void SetCapacity(std::uint32_t capacity);
  // The creation result when the buffer had to grow, else 0.
  platform::GfxResult SetCount(std::uint32_t count);
  // Null when first is not below the count or there is no buffer; count 0 means to the end.
  std::uint8_t* Lock(std::uint32_t first, std::uint32_t count);
  platform::GfxResult Unlock();
  void SetData(std::uint32_t first, const void* source, std::uint32_t count);
  void Bind();
  void SetFlags(std::uint32_t mask, bool on);

  std::uint32_t GetCount() const { return mCount; }
  std::uint32_t GetCapacity() const { return mCapacity; }
  std::uint32_t GetStride() const { return mStride; }
  std::uint32_t GetFvf() const { return mFvf; }
  std::uint32_t GetFlags() const { return mFlags; }
  platform::VertexBuffer* GetD3DBuffer() const { return mBuffer; }
  platform::VertexDeclaration* GetDeclaration() const { return mDeclaration; }

 private:
  void CreateBuffer();
  void ReleaseBuffer();

  platform::VertexBuffer* mBuffer = nullptr;
  platform::VertexDeclaration* mDeclaration = nullptr;
  std::uint32_t mCount = 0;
  std::uint32_t mCapacity = 0;
  std::uint32_t mStride = 0;
  std::uint32_t mFvf = 0;
  std::uint32_t mFlags = 0;
};

// Bytes of one element type of a declaration (FLOAT1-4, D3DCOLOR, UBYTE4); 0 for others.
std::uint32_t DeclTypeSize(std::uint8_t type);
