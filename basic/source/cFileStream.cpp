/*
 * Streams bytes through a cFile and builds whole-file loading and saving around it.
 * LoadFileChecked copies a file into a destination stream and classifies the outcome, which
 * CheckSaveTarget then uses to compare the disk with known bytes. SaveFileLocked bypasses the file
 * stream and hands the memory block to the platform's replace call.
 */
#include "basic/source/cFileStream.h"

#include <utility>

#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/cLog.h"
#include "platform/sys/sys.h"

static const char kLogSource[] = "..\\..\\basic\\source\\cFileStream.cpp";

cFileStream::cFileStream(const std::string& path, int mode, unsigned access, unsigned share) {
  mFile.Open(path, mode, access, share);
}

std::uint32_t cFileStream::Read(void* destination, std::uint32_t count) {
  std::uint32_t done = 0;
  if (mFile.Read(destination, count, &done)) return done;
  // A stream that never opened does not count as failed. The flag is never cleared, so one test
  // after a run of calls is enough.
  mFailed = mFailed || mFile.IsOpen();
  return 0;
}

std::uint32_t cFileStream::Write(const void* source, std::uint32_t count) {
  std::uint32_t done = 0;
  if (mFile.Write(source, count, &done)) return done;
  mFailed = mFailed || mFile.IsOpen();
  return 0;
}

cFileLoad LoadFileChecked(const std::string& path, cCriticalSection* lock, cStream& destination) {
  cLockGuard guard(lock);
  // A read that comes up short without an error leaves no stale reason behind.
  platform::SetLastError(0);
  cFileStream file(path, cFile::kOpenExisting, cFile::kRead, cFile::kRead);
  if (!file.IsOpen()) return platform::PathExists(path) ? cFileLoad::kUnreadable : cFileLoad::kMissing;
  const std::uint64_t size = file.GetSize();
  // The destination need not start at 0, so the bytes received are measured as the distance its
  // position moves.
  const std::uint64_t start = destination.GetPosition();
  destination.CopyFrom(file, cStream::kAll);
  const std::uint64_t got = destination.GetPosition() - start;
  destination.Seek(0, cStream::kBegin);
  // Fewer bytes than the file holds is a failed read, not a short file.
  return file.HasFailed() || got != size ? cFileLoad::kUnreadable : cFileLoad::kLoaded;
}

bool LoadFileLocked(const std::string& path, cCriticalSection* lock, cStream& destination) {
  return LoadFileChecked(path, lock, destination) == cFileLoad::kLoaded;
}

bool SaveFileLocked(const std::string& path, cCriticalSection* lock, cMemoryStream& source) {
  // Rewinds the caller's stream only; the save takes the whole buffer whatever the position.
  source.Seek(0, cStream::kBegin);
  cLockGuard guard(lock);
  // Kept apart from the result: by then the file has been replaced, so a folder error is logged
  // and the save still succeeds.
  std::uint32_t folderError = 0;
  if (!platform::ReplaceFile(path, source.GetBuffer(), source.GetSize(), &folderError)) return false;
  if (folderError != 0)
    LOG(kLogError, "Saved '%s', but its folder could not be synced%s\n", PathForEntry(path).c_str(),
        ErrorReason(folderError).c_str());
  return true;
}

cSaveTarget CheckSaveTarget(const std::string& path, const std::string* known, std::optional<std::string>* found) {
  // Cleared first, so the early returns below leave no old content behind.
  if (found) found->reset();
  cMemoryStream content;
  switch (LoadFileChecked(path, nullptr, content)) {
    case cFileLoad::kMissing:
      return cSaveTarget::kMissing;
    case cFileLoad::kUnreadable:
      return cSaveTarget::kForeign;
    case cFileLoad::kLoaded:
      break;
  }
  std::string bytes(reinterpret_cast<const char*>(content.GetBuffer()), content.Size());
  // Must be decided before the move below takes the contents of bytes.
  const bool own = known && *known == bytes;
  if (found) *found = std::move(bytes);
  return own ? cSaveTarget::kOwn : cSaveTarget::kForeign;
}
