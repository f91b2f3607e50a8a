// The data source of one entry of a packed archive: a window onto the archive's shared
// file, used under the archive's lock.
#pragma once

#include <cstdint>

#include "resource_man/source/cArchiveStream.h"
#include "resource_man/source/cDataSource.h"

class cArchiveSource : public cDataSource {
 public:
  cArchiveSource(cStream* file, cCriticalSection* lock, std::uint32_t offset, std::uint32_t size)
      : mStream(file, lock, offset, size), mLock(lock) {}

  cCriticalSection* GetLock() override { return mLock; }
  // The embedded stream; its position carries over between users.
  cStream* OpenStream() override { return &mStream; }
  bool ReadAll(cMemoryStream& stream) override;

 private:
  cArchiveStream mStream;
  cCriticalSection* mLock;
};
