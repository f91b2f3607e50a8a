// Whether text is whole UTF-8: every character complete, so a cut in the middle of one
// shows.
#pragma once

#include <cstddef>
#include <string>

inline bool IsWholeUtf8(const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    const unsigned lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    if (lead < 0x80)
      length = 1;
    else if (lead >= 0xC2 && lead < 0xE0)
      length = 2;
    else if (lead >= 0xE0 && lead < 0xF0)
      length = 3;
    else if (lead >= 0xF0 && lead < 0xF5)
      length = 4;
    if (length == 0 || at + length > text.size()) return false;
    for (std::size_t next = at + 1; next < at + length; ++next)
      if ((static_cast<unsigned char>(text[next]) & 0xC0) != 0x80) return false;
    at += length;
  }
  return true;
}
