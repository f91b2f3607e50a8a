// The data source of one entry of a packed archive: a window onto the archive's shared
// file, used under the archive's lock. It holds a share of both, so they stay open for a
// resource that outlives its container.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "resource_man/source/cArchiveStream.h"
#include "resource_man/source/cDataSource.h"

class cArchiveSource : public cDataSource {
 public:
  cArchiveSource(std::shared_ptr<cStream> file, std::shared_ptr<cCriticalSection> lock, std::uint32_t offset,
                 std::uint32_t size)
      : mFile(std::move(file)), mLock(std::move(lock)), mStream(mFile.get(), mLock.get(), offset, size) {}

  cCriticalSection* GetLock() override { return mLock.get(); }
  // The embedded stream; its position carries over between users.
  cStream* OpenStream() override { return &mStream; }
  bool ReadAll(cMemoryStream& stream) override;

 private:
  // Declared before the stream, which points into them.
  std::shared_ptr<cStream> mFile;
  std::shared_ptr<cCriticalSection> mLock;
  cArchiveStream mStream;
};
