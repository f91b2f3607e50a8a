// Shared by the fuzz targets: the input as a memory stream or a file of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "basic/source/cMemoryStream.h"
#include "resource_man/source/cDataSource.h"

inline void FillStream(cMemoryStream& stream, const std::uint8_t* data, std::size_t size) {
  stream.Write(data, static_cast<std::uint32_t>(size));
  stream.Seek(0, cStream::kBegin);
}

// A folder of this process for input files, made on first use.
std::string FuzzFolder();

// Writes the input to FuzzFolder()/name and returns the path.
std::string WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size);

// The input as a resource's data source, without a file.
class cInputSource : public cDataSource {
 public:
  cInputSource(const std::uint8_t* data, std::size_t size) : mData(data), mSize(size) {}
  cStream* OpenStream() override {
    mStream.SetSize(0);
    FillStream(mStream, mData, mSize);
    return &mStream;
  }
  bool ReadAll(cMemoryStream& stream) override {
    stream.SetSize(0);
    FillStream(stream, mData, mSize);
    return mSize != 0;
  }

 private:
  const std::uint8_t* mData;
  std::size_t mSize;
  cMemoryStream mStream;
};
