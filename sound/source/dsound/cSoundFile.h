// A window on a stream that other readers share (a file, or an entry of a packed
// archive under the archive's lock). Copied by value into each decoder; every read
// seeks the shared stream first, so copies never disturb each other.
#pragma once

#include <cstdint>

#include "basic/source/cStream.h"
#include "basic/source/win32/cLockGuard.h"

class cSoundFile {
 public:
  cSoundFile() = default;
  cSoundFile(cStream* stream, cCriticalSection* lock, std::int32_t base, std::int32_t size);

  // Reads at most the bytes left in the window; returns the bytes read.
  std::uint32_t Read(void* destination, std::uint32_t bytes);
  // Origins 0 (start), 1 (position), 2 (end); the result is clamped to 0..size.
  std::int32_t Seek(std::int64_t offset, int origin);

  std::int32_t GetPosition() const { return mPosition; }
  std::int32_t GetSize() const { return mSize; }
  std::int32_t GetBase() const { return mBase; }
  // Narrows the window so that it ends at the given offset (never widens it).
  void CutSize(std::int32_t size);
  cStream* GetStream() const { return mStream; }
  cCriticalSection* GetLock() const { return mLock; }

 private:
  cStream* mStream = nullptr;       // not owned
  cCriticalSection* mLock = nullptr;  // guards the stream; may be null
  std::int32_t mBase = 0;
  std::int32_t mSize = 0;
  std::int32_t mPosition = 0;
};
