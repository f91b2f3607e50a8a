// Little-endian fields appended to a byte string, for the file writers of the tests.
#pragma once

#include <cstdint>
#include <string>

inline void Append16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

inline void Append32(std::string& out, std::uint32_t v) {
  Append16(out, v & 0xFFFF);
  Append16(out, v >> 16);
}
