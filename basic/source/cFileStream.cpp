#include "basic/source/cFileStream.h"

#include "basic/source/cMemoryStream.h"

cFileStream::cFileStream(const std::string& path, int mode, unsigned access, unsigned share) {
  mFile.Open(path, mode, access, share);
}

std::uint32_t cFileStream::Read(void* destination, std::uint32_t count) {
  std::uint32_t done = 0;
  return mFile.Read(destination, count, &done) ? done : 0;
}

std::uint32_t cFileStream::Write(const void* source, std::uint32_t count) {
  std::uint32_t done = 0;
  return mFile.Write(source, count, &done) ? done : 0;
}

bool LoadFileLocked(const std::string& path, cCriticalSection* lock, cStream& destination) {
  cLockGuard guard(lock);
  cFileStream file(path, cFile::kOpenExisting, cFile::kRead | cFile::kWrite, cFile::kRead);
  if (!file.IsOpen()) return false;
  destination.CopyFrom(file, cStream::kAll);
  destination.Seek(0, cStream::kBegin);
  return true;
}

bool SaveFileLocked(const std::string& path, cCriticalSection* lock, cMemoryStream& source) {
  source.Seek(0, cStream::kBegin);
  cLockGuard guard(lock);
  return platform::ReplaceFile(path, source.GetBuffer(), source.GetSize());
}
