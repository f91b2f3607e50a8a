/*
 * Reads an entry whole, rewinding first because the embedded stream keeps its position.
 */
#include "resource_man/source/cArchiveSource.h"

#include "basic/source/cMemoryStream.h"

bool cArchiveSource::ReadAll(cMemoryStream& stream) {
  mStream.Seek(0, cStream::kBegin);
  stream.LoadFrom(mStream);
  return stream.GetSize() != 0;
}
