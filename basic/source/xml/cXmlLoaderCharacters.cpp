// The loader's character checks: UTF-8 sequences, the characters and names XML holds,
// and bytes as a message shows them.
#include "basic/source/xml/cXmlLoader.h"

#include <algorithm>
#include <cstdio>

#include "basic/source/xml/XmlScan.h"

namespace xml {

// Writes one to four bytes: the lead byte carries the length marker and the top bits, each later
// byte the marker 0x80 and six more bits. U+20AC takes the third branch and becomes E2 82 AC. The
// code is not checked here, so callers must pass one that is no surrogate and at most 0x10FFFF.
void AppendUtf8(std::string* out, unsigned long code) {
  if (code < 0x80) {
    *out += static_cast<char>(code);
  } else if (code < 0x800) {
    *out += static_cast<char>(0xC0 | (code >> 6));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out += static_cast<char>(0xE0 | (code >> 12));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (code >> 18));
    *out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Folds only A to Z, whatever the locale; bytes above 0x7F must match exactly.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace xml

bool cXmlLoader::IsXmlCharacter(unsigned long code) {
  if (code < 0x20) return code == 9 || code == 10 || code == 13;
  if (code >= 0xD800 && code <= 0xDFFF) return false;
  return code != 0xFFFE && code != 0xFFFF && code <= 0x10FFFF;
}

// Decodes the sequence that starts at the offset, which must lie inside the text, and returns its
// length in bytes. On 0 nothing was written to *code, so callers look at the length before they
// use the code.
std::size_t cXmlLoader::Utf8At(std::string_view text, std::size_t at, unsigned long* code) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    *code = lead;
    return 1;
  }
  std::size_t length;
  unsigned long value, least;
  // 0xC0 and 0xC1 are left out because they could only start an overlong form, and leads above
  // 0xF4 because their codes would pass 0x10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, value = lead & 0x1F, least = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, value = lead & 0x0F, least = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, value = lead & 0x07, least = 0x10000;
  else return 0;
  if (text.size() - at < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    value = (value << 6) | (next & 0x3F);
  }
  // The lead alone does not settle the range: E0 80 80 decodes to 0, below the 0x800 that three
  // bytes start at, ED A0 80 to the surrogate 0xD800, and F4 90 80 80 to 0x110000.
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *code = value;
  return length;
}

std::size_t cXmlLoader::FindUnheldCharacter(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Plain ASCII first: the data files are nearly all of it.
    if (c >= 0x20 && c < 0x80) {
      ++i;
      continue;
    }
    unsigned long code = 0;
    const std::size_t length = Utf8At(text, i, &code);
    if (length == 0 || !IsXmlCharacter(code)) return i;
    i += length;
  }
  return std::string_view::npos;
}

bool cXmlLoader::IsXmlName(std::string_view name) {
  auto start = [](unsigned long c) {
    return c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
  };
  auto follows = [&start](unsigned long c) {
    return start(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 || (c >= 0x300 && c <= 0x36F) ||
           (c >= 0x203F && c <= 0x2040);
  };
  if (name.empty()) return false;
  for (std::size_t i = 0; i < name.size();) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    // Plain ASCII names first, the usual kind.
    if (c < 0x80) {
      const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
      // Repeats the ASCII part of the two lambdas: a-1 passes, while -a and 1a fail because a
      // digit, hyphen or dot cannot come first.
      if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '-' || c == '.'))) return false;
      ++i;
      continue;
    }
    unsigned long code = 0;
    const std::size_t length = Utf8At(name, i, &code);
    // As a byte offset, i is 0 only for the first character; U+00B7, for one, may follow but not
    // start a name.
    if (length == 0 || !(i == 0 ? start(code) : follows(code))) return false;
    i += length;
  }
  return true;
}

std::string cXmlLoader::Printable(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    unsigned long code = 0;
    const std::size_t length = Utf8At(text, i, &code);
    // Tabs and line ends are legal XML but are escaped too, which keeps a message on one line.
    if (length > 0 && code >= 32 && code != 127 && IsXmlCharacter(code)) {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    // Each byte of a character that cannot be shown as it is.
    for (std::size_t k = 0; k < std::max<std::size_t>(length, 1); ++k) {
      // Four characters and the terminator fit. U+FFFE comes out as \xEF\xBF\xBE, while a
      // malformed byte is escaped alone and decoding resumes at the next one.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[i + k]));
      out += escaped;
    }
    i += std::max<std::size_t>(length, 1);
  }
  return out;
}

// Returns the length so the caller can step over the character, or 0 once the error is reported
// and mPos moved to the spot; the caller then only has to return false.
std::size_t cXmlLoader::CharacterAt(std::size_t at) {
  unsigned long code = 0;
  const std::size_t length = Utf8At(std::string_view(mData, mSize), at, &code);
  if (length > 0 && IsXmlCharacter(code)) return length;
  mPos = at;
  if (length == 0)
    Error(at, "bytes that are no UTF-8 are found: %s", Found(at).c_str());
  else
    Error(at, "the character U+%04lX, which XML has no place for, is found: %s", code, Found(at).c_str());
  return 0;
}
