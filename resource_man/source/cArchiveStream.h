// A read-only window onto one entry of a packed archive. Every entry of an archive reads
// through the archive's one shared file, so each read seeks and reads under the archive's
// lock. It does not own the file or the lock: its archive source keeps them alive.
#pragma once

#include <cstdint>

#include "basic/source/cStream.h"
#include "basic/source/win32/cLockGuard.h"

class cArchiveStream : public cStream {
 public:
  cArchiveStream(cStream* file, cCriticalSection* lock, std::uint32_t offset, std::uint32_t size)
      : mFile(file), mLock(lock), mOffset(offset), mSize(size) {}

  bool IsEof() override { return mPosition >= mSize; }
  std::uint64_t GetSize() override { return mSize; }
  void SetSize(std::uint64_t /*size*/) override {}
  // Never reads past the entry: the count is cut to what remains.
  std::uint32_t Read(void* destination, std::uint32_t count) override;
  std::uint32_t Write(const void* /*source*/, std::uint32_t /*count*/) override { return 0; }
  // Clamped to [0, size]; an unknown origin leaves the position.
  std::uint64_t Seek(std::int64_t offset, int origin) override;

  std::uint32_t GetOffset() const { return mOffset; }

 private:
  cStream* mFile;
  cCriticalSection* mLock;
  std::uint32_t mOffset;
  std::uint32_t mSize;
  std::uint32_t mPosition = 0;
};
