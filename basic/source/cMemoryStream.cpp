/*
 * Implements a seekable byte stream over a cArray whose count is the stream's size and whose block
 * may be larger. Write and CopyFrom make room through Grow before they touch the block, while
 * SetSize asks for an exact amount. Releasing the storage can leave the count above the capacity,
 * so code that reads the block takes the smaller of the two.
 */
#include "basic/source/cMemoryStream.h"

#include <algorithm>
#include <cstring>

void cMemoryStream::LoadFrom(cStream& source) {
  const std::uint64_t size = source.GetSize();
  SetSize(size);
  source.Seek(0, kBegin);
  std::uint32_t got = size == 0 ? 0 : source.Read(mStorage.Data(), mStorage.Count());
  // A source that delivers less than it claimed leaves only what it delivered.
  mStorage.SetCount(got);
  mPosition = 0;
}

// Shrinking lowers the count and keeps the block. Bytes gained by growing are not cleared.
void cMemoryStream::SetSize(std::uint64_t size) {
  const std::uint32_t n = static_cast<std::uint32_t>(size);
  if (n > mStorage.Capacity()) mStorage.Resize(n);
  mStorage.SetCount(n);
  // Keeps the position from standing past the end.
  if (mPosition > n) mPosition = n;
}

std::uint32_t cMemoryStream::Read(void* destination, std::uint32_t count) {
  // Released storage (SetCapacity(0)) reads as empty rather than from nothing.
  const std::uint32_t end = std::min(mStorage.Count(), mStorage.Capacity());
  if (count == 0 || mPosition >= end) return 0;
  const std::uint32_t got = std::min(count, end - mPosition);
  std::memcpy(destination, mStorage.Data() + mPosition, got);
  mPosition += got;
  return got;
}

std::uint32_t cMemoryStream::Write(const void* source, std::uint32_t count) {
  if (count == 0) return 0;
  // Added in 64 bits so the sum cannot wrap: 0xFFFFFFF0 plus 32 would otherwise come out as 16 and
  // pass the limit test.
  const std::uint64_t end = static_cast<std::uint64_t>(mPosition) + count;
  if (end > 0xFFFFFFFFull) return 0;  // past what a memory stream can hold
  // Growing frees the old block, so source must not point into this stream's own buffer.
  if (end > mStorage.Capacity()) Grow(static_cast<std::uint32_t>(end));
  if (end > mStorage.Count()) mStorage.SetCount(static_cast<std::uint32_t>(end));
  std::memcpy(mStorage.Data() + mPosition, source, count);
  mPosition += count;
  return count;
}

std::uint64_t cMemoryStream::Seek(std::int64_t offset, int origin) {
  // Only the low 32 bits of the offset count, read as signed: 0xFFFFFFFF is -1, which from the end
  // of a 10-byte stream lands at 9.
  const std::int64_t low = static_cast<std::int32_t>(static_cast<std::uint32_t>(offset));
  const std::int64_t size = mStorage.Count();
  std::int64_t position = mPosition;
  switch (origin) {
    case kBegin: position = low; break;
    case kCurrent: position += low; break;
    case kEnd: position = size + low; break;
    default: break;
  }
  position = std::max<std::int64_t>(0, std::min(position, size));
  mPosition = static_cast<std::uint32_t>(position);
  return mPosition;
}

void cMemoryStream::CopyFrom(cStream& source, std::uint64_t count) {
  std::uint64_t n;
  if (count == kAll) {
    n = source.GetSize();
    // kAll copies the source from its beginning wherever it stood; a plain count continues from
    // its current position.
    source.Seek(0, kBegin);
  } else {
    n = count == 0 ? 0 : std::min(count, source.GetBytesLeft());
  }
  // Caps the copy so that the 32-bit end below cannot wrap.
  n = std::min<std::uint64_t>(n, 0xFFFFFFFFull - mPosition);
  if (n == 0) return;
  const std::uint32_t oldSize = mStorage.Count();
  const std::uint32_t end = mPosition + static_cast<std::uint32_t>(n);
  // Released storage (SetCapacity(0)) keeps its size: room comes from the capacity.
  if (end > mStorage.Capacity()) Grow(end);
  // Raises the size before the read, to be corrected afterwards: at position 10 of 10 bytes,
  // asking for 100 and getting 40 goes from 110 back to 50.
  if (end > oldSize) SetSize(end);
  const std::uint32_t got = source.Read(mStorage.Data() + mPosition, static_cast<std::uint32_t>(n));
  // Grow by what arrived, not by what was asked for.
  mStorage.SetCount(std::max(oldSize, mPosition + got));
  mPosition += got;
}

void cMemoryStream::Grow(std::uint32_t needed) {
  // Doubling keeps a record written in many small pieces linear; a first block is exact.
  const std::uint64_t doubled = std::uint64_t{mStorage.Capacity()} * 2;
  // With a capacity of 100, a need of 101 gives 200 and a need of 500 gives 500.
  mStorage.Resize(static_cast<std::uint32_t>(std::min<std::uint64_t>(std::max<std::uint64_t>(needed, doubled),
                                                                     0xFFFFFFFFull)));
}

void cMemoryStream::SetCapacity(std::uint32_t capacity) {
  // A nonzero capacity below the current one changes nothing, because Resize does not shrink.
  mStorage.Resize(capacity);
  if (mPosition > mStorage.Count()) mPosition = mStorage.Count();
}

std::uint64_t StreamChecksum(const cMemoryStream& stream) {
  std::uint64_t sum = 0;
  const unsigned char* bytes = stream.GetBuffer();
  // After a release the block is null while the size remains, so the capacity bounds the loop.
  const std::uint32_t size = std::min(stream.Size(), stream.GetCapacity());
  for (std::uint32_t i = stream.Position(); i < size; ++i) sum += bytes[i];
  return sum;
}
