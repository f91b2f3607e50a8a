// The XML declaration at the start of a text, and the single-byte encodings converted to
// UTF-8 before the text is read.
#include "basic/source/xml/cXmlLoader.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "basic/source/xml/XmlScan.h"

using xml::SameLetters;

namespace {

// windows-1252's characters for the bytes 0x80 to 0x9F; 0 where it has none.
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool AnyOf(std::string_view name, std::initializer_list<const char*> names) {
  for (const char* candidate : names)
    if (SameLetters(name, candidate)) return true;
  return false;
}

// What stands between "<?xml" and "?>": the version, then the encoding and whether the
// document stands alone, the last two optional, each after a blank. The encoding named,
// if any, is left in *encoding.
bool IsSoundDeclaration(std::string_view text, std::string_view* encoding) {
  std::size_t pos = 0;
  auto blanks = [&]() {
    const std::size_t start = pos;
    while (pos < text.size() && cXmlLoader::IsSpace(text[pos])) ++pos;
    return pos > start;
  };
  auto all = [](std::string_view value, std::size_t from, bool (*good)(char)) {
    for (std::size_t i = from; i < value.size(); ++i)
      if (!good(value[i])) return false;
    return true;
  };
  const char* const names[] = {"version", "encoding", "standalone"};
  std::size_t next = 0;  // the first of the names that may come
  bool first = true;
  for (;;) {
    const bool blank = blanks();
    // Blanks before the end are allowed, but something must have been read: the empty text of
    // <?xml?> is unsound.
    if (pos == text.size()) return !first;
    if (!blank) return false;
    std::size_t start = pos;
    while (pos < text.size() && text[pos] >= 'a' && text[pos] <= 'z') ++pos;
    const std::string_view name = text.substr(start, pos - start);
    // Searching from next can skip the optional encoding but cannot go back: after the version,
    // standalone gives which 2 and next becomes 3, so an encoding after it, or a second version,
    // finds no name and fails.
    std::size_t which = next;
    while (which < 3 && name != names[which]) ++which;
    // The version comes first; the others are optional but keep their order.
    if (which == 3 || (first && which != 0)) return false;
    blanks();
    if (pos == text.size() || text[pos] != '=') return false;
    ++pos;
    blanks();
    if (pos == text.size() || (text[pos] != '"' && text[pos] != '\'')) return false;
    const char quote = text[pos++];
    start = pos;
    while (pos < text.size() && text[pos] != quote) ++pos;
    if (pos == text.size()) return false;
    const std::string_view value = text.substr(start, pos++ - start);
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    auto encodingChar = [](char c) {
      return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
             c == '-';
    };
    bool good;
    // A version of "1." alone is too short; "1.0" and "1.1" pass, as only digits follow the first
    // two characters.
    if (which == 0)
      good = value.size() > 2 && value.substr(0, 2) == "1." && all(value, 2, digit);
    else if (which == 1)
      good = !value.empty() && ((value[0] >= 'A' && value[0] <= 'Z') || (value[0] >= 'a' && value[0] <= 'z')) &&
             all(value, 1, encodingChar);
    else
      good = value == "yes" || value == "no";
    if (!good) return false;
    if (which == 1) *encoding = value;
    next = which + 1;
    first = false;
  }
}

}  // namespace

// Expects mPos at the <?xml of the declaration and moves it just past the ?> once the declaration
// is sound. A single-byte encoding it knows sends the rest of the text through Convert.
bool cXmlLoader::ReadDeclaration(bool byteOrderMark) {
  const std::size_t tag = mPos;
  const std::size_t end = std::string_view(mData, mSize).find("?>", tag + 5);
  if (end == std::string_view::npos) {
    Error(tag, "the text ends inside the processing instruction that starts here");
    return false;
  }
  std::string_view encoding;
  if (!IsSoundDeclaration(std::string_view(mData + tag + 5, end - tag - 5), &encoding)) {
    // The cut keeps a long damaged declaration from filling the message; a character split by it
    // is shown as escaped bytes.
    const std::string_view declaration(mData + tag, std::min(end + 2 - tag, 2 * xml::kFoundSize));
    Error(tag, "the XML declaration is damaged: found \"%s\"", Printable(declaration).c_str());
    return false;
  }
  mPos = end + 2;
  // No encoding named means UTF-8, and such text is read where it lies, without a copy.
  if (encoding.empty() || AnyOf(encoding, {"UTF-8", "UTF8"})) return true;
  // The message's %s needs a terminated string, and the view points into the middle of the text.
  const std::string named(encoding);
  if (byteOrderMark) {
    Error(tag, "the text starts with the mark of UTF-8 but its declaration names the encoding %s", named.c_str());
    return false;
  }
  // The names and the usual aliases of the encodings editors write.
  if (AnyOf(encoding, {"ISO-8859-1", "ISO_8859-1", "ISO8859-1", "latin1", "latin-1", "l1", "iso-ir-100", "IBM819",
                       "CP819", "csISOLatin1"}))
    return Convert(mPos, Encoding::kLatin1);
  if (AnyOf(encoding, {"windows-1252", "cp1252", "x-cp1252"})) return Convert(mPos, Encoding::kWindows1252);
  if (AnyOf(encoding, {"US-ASCII", "ASCII", "us", "ANSI_X3.4-1968", "ANSI_X3.4-1986", "ISO646-US", "iso-ir-6",
                       "IBM367", "cp367", "csASCII"}))
    return Convert(mPos, Encoding::kAscii);
  Error(tag, "the encoding %s is not read (UTF-8, ISO-8859-1, windows-1252 and US-ASCII are)", named.c_str());
  return false;
}

// Builds the whole text anew: the bytes before from are copied as they are, so mPos, which the
// caller set to from, still marks the same place afterwards. On failure mData and mSize stay as
// they were.
bool cXmlLoader::Convert(std::size_t from, Encoding encoding) {
  std::string converted(mData, from);
  // An estimate of the growth: a converted byte of 0x80 or more takes two or three bytes in UTF-8.
  converted.reserve(mSize + (mSize - from) / 8);
  for (std::size_t i = from; i < mSize; ++i) {
    const unsigned char c = static_cast<unsigned char>(mData[i]);
    if (c < 0x80) {
      converted += static_cast<char>(c);
      continue;
    }
    unsigned long code = c;
    // A code of 0 stands for no character. ASCII has none from 0x80 up; windows-1252 uses its
    // table only below 0xA0, so 0x80 becomes U+20AC, 0x81 fails and 0xE9 stays U+00E9. In Latin-1
    // the byte is the code, so it cannot fail.
    if (encoding == Encoding::kAscii) code = 0;
    if (encoding == Encoding::kWindows1252 && c < 0xA0) code = kWindows1252[c - 0x80];
    if (code == 0) {
      char byte[8];
      std::snprintf(byte, sizeof byte, "\\x%02X", c);
      Error(i, "the byte %s has no character in %s, the encoding the declaration names", byte,
            encoding == Encoding::kAscii ? "US-ASCII" : "windows-1252");
      mPos = i;
      return false;
    }
    xml::AppendUtf8(&converted, code);
  }
  // The member keeps the new buffer alive. mData is taken after the swap, since a short string's
  // characters can move with it.
  mConverted.swap(converted);
  mData = mConverted.data();
  mSize = mConverted.size();
  return true;
}
