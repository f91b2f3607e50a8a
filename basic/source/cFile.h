// One open file, as the engine's file streams hold it. Not a stream itself.
#pragma once

#include <cstdint>
#include <string>

#include "platform/sys/files.h"

class cFile {
 public:
  // Creation modes.
  enum { kCreateAlways = 0, kCreateNew = 1, kOpenAlways = 2, kOpenExisting = 3 };
  // Access and share bits (share bits mean nothing here: files are always shared).
  enum { kExecute = 1, kRead = 2, kWrite = 4 };

  cFile() = default;
  ~cFile() { Close(); }
  cFile(const cFile&) = delete;
  cFile& operator=(const cFile&) = delete;

  // Closes what was open first; false when the file cannot be opened.
  bool Open(const std::string& path, int mode, unsigned access, unsigned share);
  void Close();
  bool IsOpen() const { return mHandle != platform::kInvalidFile; }

  // 0 when not open.
  std::uint64_t GetSize() const;
  bool Read(void* destination, std::uint32_t count, std::uint32_t* done);
  bool Write(const void* source, std::uint32_t count, std::uint32_t* done);
  // Origin 0 from the beginning, 1 from the current position, any other from the end.
  std::uint64_t Seek(std::int64_t offset, int origin);
  // The position moves to the new end.
  bool SetSize(std::uint64_t size);

 private:
  platform::FileHandle mHandle = platform::kInvalidFile;
};
