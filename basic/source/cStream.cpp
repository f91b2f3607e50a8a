#include "basic/source/cStream.h"

#include <algorithm>
#include <vector>

#include "basic/source/win32/cNameTable.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "stream formats are written as the host's bytes");

namespace {

constexpr std::uint32_t kCopyChunk = 1048576;

// Reads a 32-bit count and checks that count elements of at least unitSize bytes each
// can still follow; refuses (and lets a strict stream throw) when they cannot.
bool ReadCount(cStream& stream, std::uint32_t unitSize, std::uint32_t* count) {
  if (!ReadValue(stream, *count)) return false;
  const std::uint64_t need = static_cast<std::uint64_t>(*count) * unitSize;
  // Streams hold less than 4 GiB in practice, and one read moves at most that much.
  if (need > stream.GetBytesLeft() || need > 0xFFFFFFFFull) {
    stream.OnRefusedRead();
    return false;
  }
  return true;
}

// A byte or UTF-16 string: its unit count, then the units.
template <typename Text>
bool ReadUnits(cStream& stream, Text& text) {
  constexpr std::uint32_t kUnit = sizeof(typename Text::value_type);
  std::uint32_t count = 0;
  if (!ReadCount(stream, kUnit, &count)) {
    text.clear();
    return false;
  }
  text.assign(count, typename Text::value_type());
  const std::uint32_t bytes = count * kUnit;  // fits: ReadCount checked it
  if (count != 0 && stream.Read(&text[0], bytes) != bytes) {
    text.clear();
    return false;
  }
  return true;
}

template <typename Text>
bool WriteUnits(cStream& stream, const Text& text) {
  constexpr std::uint32_t kUnit = sizeof(typename Text::value_type);
  const std::uint32_t count = static_cast<std::uint32_t>(text.size());
  if (!WriteValue(stream, count)) return false;
  return count == 0 || stream.Write(text.data(), count * kUnit) == count * kUnit;
}

template <typename Text>
bool ReadVector(cStream& stream, std::vector<Text>& strings, bool (*readOne)(cStream&, Text&)) {
  std::uint32_t count = 0;
  // Every element takes at least its 4-byte count.
  if (!ReadCount(stream, 4, &count)) {
    strings.clear();
    return false;
  }
  strings.assign(count, Text());
  for (Text& text : strings)
    if (!readOne(stream, text)) {
      strings.clear();
      return false;
    }
  return true;
}

template <typename Text>
bool WriteVector(cStream& stream, const std::vector<Text>& strings, bool (*writeOne)(cStream&, const Text&)) {
  if (!WriteValue(stream, static_cast<std::uint32_t>(strings.size()))) return false;
  for (const Text& text : strings)
    if (!writeOne(stream, text)) return false;
  return true;
}

}  // namespace

std::uint64_t cStream::GetBytesLeft() {
  std::uint64_t position = GetPosition();
  std::uint64_t size = GetSize();
  return position < size ? size - position : 0;
}

void cStream::CopyFrom(cStream& source, std::uint64_t count) {
  if (count == 0) return;
  std::uint64_t n;
  if (count == kAll) {
    n = source.GetSize();
    source.Seek(0, kBegin);
  } else {
    n = std::min(count, source.GetBytesLeft());
  }
  std::uint32_t chunk = static_cast<std::uint32_t>(std::min<std::uint64_t>(n, kCopyChunk));
  std::vector<unsigned char> buffer(chunk);
  while (n > 0) {
    std::uint32_t got = source.Read(buffer.data(), chunk);
    if (got == 0) break;
    // A write that fails part-way would leave later chunks at the wrong place: stop.
    if (Write(buffer.data(), got) != got) break;
    n -= got;
    chunk = static_cast<std::uint32_t>(std::min<std::uint64_t>(chunk, n));
  }
}

bool ReadString(cStream& stream, std::string& text) { return ReadUnits(stream, text); }
bool WriteString(cStream& stream, const std::string& text) { return WriteUnits(stream, text); }

bool ReadName(cStream& stream, cNameId& name) {
  std::string text;
  if (!ReadString(stream, text)) {
    name = cNameId();
    return false;
  }
  name = cNameId(text);
  return true;
}

bool WriteName(cStream& stream, cNameId name) {
  // The table's entries never move, so the text stays valid after the lock is left.
  return WriteString(stream, cNameTable::Instance()->GetString(name));
}

bool ReadWideString(cStream& stream, std::u16string& text) { return ReadUnits(stream, text); }
bool WriteWideString(cStream& stream, const std::u16string& text) { return WriteUnits(stream, text); }

bool ReadStringVector(cStream& stream, std::vector<std::string>& strings) {
  return ReadVector(stream, strings, ReadString);
}

bool WriteStringVector(cStream& stream, const std::vector<std::string>& strings) {
  return WriteVector(stream, strings, WriteString);
}

bool ReadWideStringVector(cStream& stream, std::vector<std::u16string>& strings) {
  return ReadVector(stream, strings, ReadWideString);
}

bool WriteWideStringVector(cStream& stream, const std::vector<std::u16string>& strings) {
  return WriteVector(stream, strings, WriteWideString);
}
