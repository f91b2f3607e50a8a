// A memory stream that throws on a short read: the exception is a pointer to an empty
// character string. The bytes that were there have been copied and the position stands
// at the end when it throws. Strict readers (profile slots) use it inside a catch-all.
#pragma once

#include "basic/source/cMemoryStream.h"

class cCheckedMemoryStream : public cMemoryStream {
 public:
  using cMemoryStream::cMemoryStream;

  std::uint32_t Read(void* destination, std::uint32_t count) override;
  void OnRefusedRead() override;
};
