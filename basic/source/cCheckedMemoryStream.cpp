/*
 * Compares the base class's byte count with the request and throws on a mismatch, after the
 * partial copy is done.
 */
#include "basic/source/cCheckedMemoryStream.h"

namespace {
const char kShortRead[] = "";
}

std::uint32_t cCheckedMemoryStream::Read(void* destination, std::uint32_t count) {
  const std::uint32_t got = cMemoryStream::Read(destination, count);
  if (got != count) throw kShortRead;
  return got;
}

void cCheckedMemoryStream::OnRefusedRead() {
  mPosition = mStorage.Count();
  throw kShortRead;
}
