// What each byte is to the XML loader's scans, and the small pieces its files share. The
// scans run over the plain bytes of their kind and stop at any other, so the characters
// are checked where the scans stop anyway; kept inline so each loop stays in registers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace xml {

// A message shows this much of what it found.
constexpr std::size_t kFoundSize = 40;

enum : unsigned char {
  kTextPlain = 1,    // element text, but for '<', '&', '>' and carriage returns
  kValuePlain = 2,   // attribute values, but for quotes, brackets, '<', '&' and blanks but the space
  kMarkupPlain = 4,  // comments, processing instructions, CDATA and literals
  kNameEnd = 8,      // the delimiters that end a name
  kCdataPlain = 16,  // CDATA sections, but for ']' and carriage returns
};

struct cByteClasses {
  unsigned char of[256];
  constexpr cByteClasses() : of() {
    for (int c = 0; c < 256; ++c) {
      const bool ascii = c >= 0x20 && c < 0x80;
      const bool blank = c == '\t' || c == '\n' || c == '\r' || c == ' ';
      unsigned char is = 0;
      if ((ascii || c == '\t' || c == '\n') && c != '<' && c != '&' && c != '>') is |= kTextPlain;
      if (ascii && c != '"' && c != '\'' && c != '[' && c != ']' && c != '<' && c != '&') is |= kValuePlain;
      if (ascii || blank) is |= kMarkupPlain;
      if ((ascii || blank) && c != ']' && c != '\r') is |= kCdataPlain;
      if (blank || c == '"' || c == '\'' || c == '/' || c == '<' || c == '=' || c == '>') is |= kNameEnd;
      of[c] = is;
    }
  }
};
inline constexpr cByteClasses kBytes;

inline bool Is(char c, unsigned char kind) { return (kBytes.of[static_cast<unsigned char>(c)] & kind) != 0; }

// Where the run of bytes of the kind that starts at the position ends; in locals, so the
// loop keeps everything in registers.
inline std::size_t RunEnd(const char* data, std::size_t from, std::size_t size, unsigned char kind) {
  const char* p = data + from;
  const char* const end = data + size;
  while (p < end && Is(*p, kind)) ++p;
  return static_cast<std::size_t>(p - data);
}

// The same for the bytes of the kind but the one byte given.
inline std::size_t RunEndBefore(const char* data, std::size_t from, std::size_t size, unsigned char kind, char stop) {
  const char* p = data + from;
  const char* const end = data + size;
  while (p < end && *p != stop && Is(*p, kind)) ++p;
  return static_cast<std::size_t>(p - data);
}

void AppendUtf8(std::string* out, unsigned long code);
// Whether the two are the same but for the case of ASCII letters.
bool SameLetters(std::string_view a, std::string_view b);

}  // namespace xml
