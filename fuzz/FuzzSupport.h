// Shared by the fuzz targets: the input as a memory stream or a file of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "basic/source/cMemoryStream.h"

inline void FillStream(cMemoryStream& stream, const std::uint8_t* data, std::size_t size) {
  stream.Write(data, static_cast<std::uint32_t>(size));
  stream.Seek(0, cStream::kBegin);
}

// A folder of this process for input files, made on first use.
std::string FuzzFolder();

// Writes the input to FuzzFolder()/name and returns the path.
std::string WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size);
