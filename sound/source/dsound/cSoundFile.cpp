/*
 * Keeps reads inside a window of a shared stream. Each copy has its own position, held within
 * 0..mSize so that the unsigned count of bytes left cannot wrap.
 */
#include "sound/source/dsound/cSoundFile.h"

#include <algorithm>

cSoundFile::cSoundFile(cStream* stream, cCriticalSection* lock, std::int32_t base, std::int32_t size)
    : mStream(stream), mLock(lock), mBase(std::max(base, 0)), mSize(std::max(size, 0)) {}

std::uint32_t cSoundFile::Read(void* destination, std::uint32_t bytes) {
  std::uint32_t left = static_cast<std::uint32_t>(mSize - mPosition);
  bytes = std::min(bytes, left);
  if (bytes == 0 || !mStream) return 0;
  std::uint32_t read;
  {
    // Seek and read need one lock, or another reader could move the stream between them.
    cLockGuard guard(mLock);
    mStream->Seek(static_cast<std::int64_t>(mBase) + mPosition, cStream::kBegin);
    read = mStream->Read(destination, bytes);
  }
  read = std::min(read, bytes);
  mPosition += static_cast<std::int32_t>(read);
  return read;
}

std::int32_t cSoundFile::Seek(std::int64_t offset, int origin) {
  std::int64_t position = offset;
  if (origin == 1) position += mPosition;
  if (origin == 2) position += mSize;
  // With size 100 and position 30, an offset of 90 from the position gives 120, clamped to 100.
  mPosition = static_cast<std::int32_t>(std::clamp<std::int64_t>(position, 0, mSize));
  return mPosition;
}

void cSoundFile::CutSize(std::int32_t size) {
  mSize = std::clamp(size, 0, mSize);
  mPosition = std::min(mPosition, mSize);
}
