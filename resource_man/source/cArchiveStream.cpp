/*
 * Translates positions inside one entry into positions in the archive's shared file.
 */
#include "resource_man/source/cArchiveStream.h"

#include <algorithm>

std::uint32_t cArchiveStream::Read(void* destination, std::uint32_t count) {
  // The inner min keeps the unsigned subtraction from wrapping; with size 100 and position 90, a
  // count of 20 becomes 10.
  count = std::min(count, mSize - std::min(mPosition, mSize));
  if (count == 0) return 0;
  cLockGuard guard(mLock);
  // Other entries move the same file, so its position is set again before each read, under the
  // same lock.
  mFile->Seek(static_cast<std::int64_t>(mOffset) + mPosition, kBegin);
  std::uint32_t got = mFile->Read(destination, count);
  mPosition += got;
  return got;
}

std::uint64_t cArchiveStream::Seek(std::int64_t offset, int origin) {
  std::int64_t position;
  switch (origin) {
    case kBegin:
      position = offset;
      break;
    case kCurrent:
      position = static_cast<std::int64_t>(mPosition) + offset;
      break;
    case kEnd:
      position = static_cast<std::int64_t>(mSize) + offset;
      break;
    default:
      return mPosition;
  }
  mPosition = static_cast<std::uint32_t>(std::clamp<std::int64_t>(position, 0, mSize));
  return mPosition;
}
