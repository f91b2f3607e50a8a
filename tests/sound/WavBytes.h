// RIFF/WAVE files byte by byte, for the tests of the WAV reader and of the formats heard.
#pragma once

#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
inline void PutId(Bytes& b, const char* id) { b.insert(b.end(), id, id + 4); }

// A chunk with its header; odd contents get their pad byte.
inline void Chunk(Bytes& b, const char* id, const Bytes& content, std::uint32_t claimed = ~0u) {
  PutId(b, id);
  Put32(b, claimed == ~0u ? static_cast<std::uint32_t>(content.size()) : claimed);
  b.insert(b.end(), content.begin(), content.end());
  if (content.size() & 1) b.push_back(0);
}

inline Bytes Fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                 const Bytes& tail = {}) {
  Bytes f;
  Put16(f, tag);
  Put16(f, channels);
  Put32(f, rate);
  Put32(f, rate * channels * bits / 8);
  Put16(f, static_cast<std::uint16_t>(channels * bits / 8));
  Put16(f, bits);
  f.insert(f.end(), tail.begin(), tail.end());
  return f;
}

inline Bytes Riff(const Bytes& children, const char* form = "WAVE") {
  Bytes b;
  PutId(b, "RIFF");
  Put32(b, static_cast<std::uint32_t>(4 + children.size()));
  PutId(b, form);
  b.insert(b.end(), children.begin(), children.end());
  return b;
}
