/*
 * Owns one platform handle and forwards file operations to it, with the invalid handle as the
 * closed state that Close restores and IsOpen tests.
 */
#include "basic/source/cFile.h"

bool cFile::Open(const std::string& path, int mode, unsigned access, unsigned) {
  Close();
  mHandle = platform::OpenFile(path, mode, access);
  return IsOpen();
}

void cFile::Close() {
  if (!IsOpen()) return;
  platform::CloseFile(mHandle);
  // Makes a repeated Close, such as the destructor's after an explicit one, do nothing.
  mHandle = platform::kInvalidFile;
}

std::uint64_t cFile::GetSize() const { return IsOpen() ? platform::FileSize(mHandle) : 0; }

// The handle is passed on without an IsOpen test, unlike in Seek and SetSize.
bool cFile::Read(void* destination, std::uint32_t count, std::uint32_t* done) {
  return platform::ReadFile(mHandle, destination, count, done);
}

bool cFile::Write(const void* source, std::uint32_t count, std::uint32_t* done) {
  return platform::WriteFile(mHandle, source, count, done);
}

std::uint64_t cFile::Seek(std::int64_t offset, int origin) {
  return IsOpen() ? platform::SeekFile(mHandle, offset, origin) : 0;
}

bool cFile::SetSize(std::uint64_t size) { return IsOpen() && platform::SetFileSize(mHandle, size); }
