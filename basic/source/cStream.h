// The byte stream every file, archive entry and binary format of the engine goes through,
// and the encodings shared by all of them: little-endian values without gaps, byte strings
// and UTF-16 strings as a 32-bit count and their units, names as their text, vectors as a
// 32-bit count and their elements.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "basic/source/win32/cNameId.h"

class cStream {
 public:
  // Seek origins.
  enum { kBegin = 0, kCurrent = 1, kEnd = 2 };
  // The count that means the whole source in CopyFrom.
  static constexpr std::uint64_t kAll = ~0ULL;

  virtual bool IsEof() = 0;
  virtual std::uint64_t GetSize() = 0;
  virtual ~cStream() = default;
  virtual void SetSize(std::uint64_t size) = 0;
  // Returns the bytes actually read or written.
  virtual std::uint32_t Read(void* destination, std::uint32_t count) = 0;
  virtual std::uint32_t Write(const void* source, std::uint32_t count) = 0;
  // Returns the new position; Seek(0, kCurrent) asks for the position.
  virtual std::uint64_t Seek(std::int64_t offset, int origin) = 0;
  // Writes up to count bytes read from the source's position (kAll: the whole source
  // from its first byte), in reads of at most 1 MiB.
  virtual void CopyFrom(cStream& source, std::uint64_t count);

  // Called when a length-prefixed read is refused because its count exceeds the bytes
  // left; a strict stream throws here as it does for any short read.
  virtual void OnRefusedRead() {}

  std::uint64_t GetPosition() { return Seek(0, kCurrent); }
  // Bytes between the position and the end.
  std::uint64_t GetBytesLeft();
};

// Plain values (integers, floats, plain structs) as their bytes. False on a short read.
template <typename Value>
bool ReadValue(cStream& stream, Value& value) {
  static_assert(std::is_trivially_copyable<Value>::value, "plain values only");
  return stream.Read(&value, sizeof value) == sizeof value;
}
template <typename Value>
bool WriteValue(cStream& stream, const Value& value) {
  static_assert(std::is_trivially_copyable<Value>::value, "plain values only");
  return stream.Write(&value, sizeof value) == sizeof value;
}

// Length-prefixed reads check the count against the bytes left before allocating: a
// count that does not fit is refused, the target is left empty and the result is false
// (a cCheckedMemoryStream throws instead). A short read also leaves the target empty.
bool ReadString(cStream& stream, std::string& text);
bool WriteString(cStream& stream, const std::string& text);
bool ReadName(cStream& stream, cNameId& name);
bool WriteName(cStream& stream, cNameId name);
bool ReadStringVector(cStream& stream, std::vector<std::string>& strings);
bool WriteStringVector(cStream& stream, const std::vector<std::string>& strings);
bool ReadWideString(cStream& stream, std::u16string& text);
bool WriteWideString(cStream& stream, const std::u16string& text);
bool ReadWideStringVector(cStream& stream, std::vector<std::u16string>& strings);
bool WriteWideStringVector(cStream& stream, const std::vector<std::u16string>& strings);
