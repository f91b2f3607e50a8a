// A stream over one file. The stream exists even when the open failed: its reads and
// writes then move nothing and its size is 0; callers test IsOpen.
#pragma once

#include <optional>
#include <string>

#include "basic/source/cFile.h"
#include "basic/source/cStream.h"
#include "basic/source/win32/cLockGuard.h"

class cMemoryStream;

class cFileStream : public cStream {
 public:
  cFileStream(const std::string& path, int mode, unsigned access, unsigned share);
  ~cFileStream() override = default;

  bool IsOpen() const { return mFile.IsOpen(); }
  // True once a read or write failed (an I/O error, not a short read at the end).
  bool HasFailed() const { return mFailed; }
  cFile& GetFile() { return mFile; }

  // Always false: readers of files go by sizes.
  bool IsEof() override { return false; }
  std::uint64_t GetSize() override { return mFile.GetSize(); }
  void SetSize(std::uint64_t size) override { mFile.SetSize(size); }
  std::uint32_t Read(void* destination, std::uint32_t count) override;
  std::uint32_t Write(const void* source, std::uint32_t count) override;
  std::uint64_t Seek(std::int64_t offset, int origin) override { return mFile.Seek(offset, origin); }

 private:
  cFile mFile;
  bool mFailed = false;
};

// What reading a whole file found. A file that exists but could not be read is not
// missing: nothing may be written over it as if it were new.
enum class cFileLoad { kLoaded, kMissing, kUnreadable };
// Reads the whole file, opened for reading only, into the destination (positioned at 0
// afterwards) while holding the lock (when given).
cFileLoad LoadFileChecked(const std::string& path, cCriticalSection* lock, cStream& destination);
// The same; true only for kLoaded.
bool LoadFileLocked(const std::string& path, cCriticalSection* lock, cStream& destination);
// Replaces the file with the whole stream while holding the lock (when given): written to a
// temporary file beside it, synced and renamed over it, so a failure at any step leaves the
// old file as it was. False when any step failed; the thread's last error then says why.
bool SaveFileLocked(const std::string& path, cCriticalSection* lock, cMemoryStream& source);

// What a save finds at its file's name, judged against the bytes this run last read or
// wrote there (null: none): only a missing file or its own may be written over. A file
// that cannot be read is another's. The bytes read go to *found when given (none when the
// file could not be read).
enum class cSaveTarget { kMissing, kOwn, kForeign };
cSaveTarget CheckSaveTarget(const std::string& path, const std::string* known,
                            std::optional<std::string>* found = nullptr);
