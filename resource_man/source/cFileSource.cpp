/*
 * Reads a file in two independent ways: OpenStream keeps one stream until Close, while ReadAll and
 * CanRead use short-lived handles and leave that stream's position alone.
 */
#include "resource_man/source/cFileSource.h"

#include "basic/source/cFileStream.h"
#include "basic/source/cMemoryStream.h"

cFileSource::cFileSource(std::string path) : mPath(std::move(path)) {}

// Defined here because the unique_ptr needs the complete cFileStream to delete it.
cFileSource::~cFileSource() = default;

cStream* cFileSource::OpenStream() {
  if (!mStream) mStream = std::make_unique<cFileStream>(mPath, cFile::kOpenExisting, cFile::kRead, cFile::kRead);
  return mStream.get();
}

bool cFileSource::ReadAll(cMemoryStream& stream) {
  cFileStream file(mPath, cFile::kOpenExisting, cFile::kRead, cFile::kRead);
  stream.LoadFrom(file);
  // A 100-byte file that yields 60 bytes counts as failed; an empty file that opened does not,
  // although ReadAll returns false for both empty and unopened files.
  mReadFailed = !file.IsOpen() || stream.GetSize() != file.GetSize();
  return stream.GetSize() != 0;
}

bool cFileSource::CanRead() {
  cFileStream file(mPath, cFile::kOpenExisting, cFile::kRead, cFile::kRead);
  if (!file.IsOpen()) return false;
  // An open that succeeds on something that cannot be read (a folder) fails here.
  char probe;
  return file.GetSize() == 0 || file.Read(&probe, 1) == 1;
}

void cFileSource::Close() { mStream.reset(); }
