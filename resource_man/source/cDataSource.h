// Where a resource's bytes come from: a file of a resource folder (cFileSource) or an
// entry of a packed archive (cArchiveSource). Owned by its resource.
#pragma once

#include "basic/source/win32/cLockGuard.h"

class cStream;
class cMemoryStream;

class cDataSource {
 public:
  // The lock to hold while using the stream of OpenStream directly, or null when the
  // stream is private to this source.
  virtual cCriticalSection* GetLock() { return nullptr; }
  // A stream over the resource's bytes, owned by the source and kept open until Close.
  virtual cStream* OpenStream() = 0;
  virtual bool IsAvailable() { return true; }
  virtual ~cDataSource() = default;
  // Replaces the stream's content with all of the resource's bytes; true when the result
  // is not empty.
  virtual bool ReadAll(cMemoryStream& stream) = 0;
  // Releases what OpenStream opened.
  virtual void Close() {}

  // Whether the bytes can be read at all (a folder's file may have gone or be
  // unreadable); asked before packing, so such a file is reported, not packed empty.
  virtual bool CanRead() { return true; }
  // True when the last ReadAll could not open the bytes or got fewer than it expected.
  virtual bool LastReadFailed() const { return false; }
};
