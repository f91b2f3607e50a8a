// A growable stream in memory. Writes past the capacity at least double it (the first
// block is exactly what was needed), so a record written piece by piece costs linear time;
// SetSize and SetCapacity give exact sizes. Code that knows it holds one reads the block
// and size directly.
// Sizes and positions are 32-bit: a memory stream holds less than 4 GiB.
#pragma once

#include "basic/source/cArray.h"
#include "basic/source/cStream.h"

class cMemoryStream : public cStream {
 public:
  cMemoryStream() = default;
  // A copy of the whole source (LoadFrom).
  explicit cMemoryStream(cStream& source) { LoadFrom(source); }
  ~cMemoryStream() override = default;

  // Becomes a copy of the whole source, positioned at 0; the source is left at its end.
  void LoadFrom(cStream& source);
  void LoadFile(cStream& source) { LoadFrom(source); }

  bool IsEof() override { return mPosition >= mStorage.Count(); }
  std::uint64_t GetSize() override { return mStorage.Count(); }
  void SetSize(std::uint64_t size) override;
  std::uint32_t Read(void* destination, std::uint32_t count) override;
  std::uint32_t Write(const void* source, std::uint32_t count) override;
  std::uint64_t Seek(std::int64_t offset, int origin) override;
  // Reads straight into the storage; grows only by the bytes actually read.
  void CopyFrom(cStream& source, std::uint64_t count) override;

  // Grows the storage to exactly n bytes, or releases it for n = 0 (the size is then
  // left as it was, and only SetSize or destruction may follow).
  void SetCapacity(std::uint32_t capacity);

  unsigned char* GetBuffer() { return mStorage.Data(); }
  const unsigned char* GetBuffer() const { return mStorage.Data(); }
  std::uint32_t GetCapacity() const { return mStorage.Capacity(); }
  std::uint32_t Size() const { return mStorage.Count(); }
  std::uint32_t Position() const { return mPosition; }

 protected:
  // Room for at least needed bytes: the larger of that and twice the capacity.
  void Grow(std::uint32_t needed);

  cArray<unsigned char> mStorage;  // its count is the stream's size
  std::uint32_t mPosition = 0;
};

// The sum of all bytes from the position to the end, each zero-extended; the position stays.
std::uint64_t StreamChecksum(const cMemoryStream& stream);
