#include "basic/source/xml/cXmlLoader.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cNameTable.h"
#include "basic/source/xml/cXmlNode.h"

namespace {

// Parse errors are logged under this fixed location, whatever line the code stands on.
const char kErrorSource[] = "..\\..\\basic\\source\\xml\\cXmlLoader.cpp";
constexpr int kErrorLine = 292;
constexpr std::size_t kErrorBufferSize = 4096;
// A message shows this much of what it found.
constexpr std::size_t kFoundSize = 40;
// Longest entity name looked for after a '&'.
constexpr std::size_t kEntitySize = 32;
// Where attributes are looked up by a table rather than along the list.
constexpr std::size_t kFewAttributes = 16;

// What each byte is to the scans: they run over the plain bytes of their kind and stop at
// any other, so the characters are checked where the scans stop anyway.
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
constexpr cByteClasses kBytes;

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

// windows-1252's characters for the bytes 0x80 to 0x9F; 0 where it has none.
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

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
    if (pos == text.size()) return !first;
    if (!blank) return false;
    std::size_t start = pos;
    while (pos < text.size() && text[pos] >= 'a' && text[pos] <= 'z') ++pos;
    const std::string_view name = text.substr(start, pos - start);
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

cXmlLoader::cXmlLoader(cMemoryStream& stream, const std::string& source)
    : mData(reinterpret_cast<const char*>(stream.GetBuffer())),
      mSize(stream.Size()),
      mPos(stream.Position()),
      mSource(source),
      mStream(stream) {}

bool cXmlLoader::IsSpace(char c) { return c == 9 || c == 10 || c == 13 || c == 32; }

bool cXmlLoader::IsDelimiter(char c) {
  return IsSpace(c) || c == '"' || c == '\'' || c == '/' || c == '<' || c == '=' || c == '>';
}

bool cXmlLoader::IsXmlCharacter(unsigned long code) {
  if (code < 0x20) return code == 9 || code == 10 || code == 13;
  if (code >= 0xD800 && code <= 0xDFFF) return false;
  return code != 0xFFFE && code != 0xFFFF && code <= 0x10FFFF;
}

std::size_t cXmlLoader::Utf8At(std::string_view text, std::size_t at, unsigned long* code) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    *code = lead;
    return 1;
  }
  std::size_t length;
  unsigned long value, least;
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
      if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '-' || c == '.'))) return false;
      ++i;
      continue;
    }
    unsigned long code = 0;
    const std::size_t length = Utf8At(name, i, &code);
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
    if (length > 0 && code >= 32 && code != 127 && IsXmlCharacter(code)) {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    // Each byte of a character that cannot be shown as it is.
    for (std::size_t k = 0; k < std::max<std::size_t>(length, 1); ++k) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[i + k]));
      out += escaped;
    }
    i += std::max<std::size_t>(length, 1);
  }
  return out;
}

bool cXmlLoader::LooksAt(const char* text) const {
  const std::size_t length = std::strlen(text);
  return mSize - mPos >= length && std::memcmp(mData + mPos, text, length) == 0;
}

bool cXmlLoader::SkipBlanks() {
  const std::size_t start = mPos;
  while (!AtEnd() && IsSpace(mData[mPos])) ++mPos;
  return mPos > start;
}

std::string_view cXmlLoader::ReadName() {
  const std::size_t start = mPos;
  const char* p = mData + mPos;
  const char* const end = mData + mSize;
  while (p < end && !Is(*p, kNameEnd)) ++p;
  mPos = static_cast<std::size_t>(p - mData);
  return std::string_view(mData + start, mPos - start);
}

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

bool cXmlLoader::ReadDeclaration(bool byteOrderMark) {
  const std::size_t tag = mPos;
  const std::size_t end = std::string_view(mData, mSize).find("?>", tag + 5);
  if (end == std::string_view::npos) {
    Error(tag, "the text ends inside the processing instruction that starts here");
    return false;
  }
  std::string_view encoding;
  if (!IsSoundDeclaration(std::string_view(mData + tag + 5, end - tag - 5), &encoding)) {
    const std::string_view declaration(mData + tag, std::min(end + 2 - tag, 2 * kFoundSize));
    Error(tag, "the XML declaration is damaged: found \"%s\"", Printable(declaration).c_str());
    return false;
  }
  mPos = end + 2;
  if (encoding.empty() || AnyOf(encoding, {"UTF-8", "UTF8"})) return true;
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

bool cXmlLoader::Convert(std::size_t from, Encoding encoding) {
  std::string converted(mData, from);
  converted.reserve(mSize + (mSize - from) / 8);
  for (std::size_t i = from; i < mSize; ++i) {
    const unsigned char c = static_cast<unsigned char>(mData[i]);
    if (c < 0x80) {
      converted += static_cast<char>(c);
      continue;
    }
    unsigned long code = c;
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
    AppendUtf8(&converted, code);
  }
  mConverted.swap(converted);
  mData = mConverted.data();
  mSize = mConverted.size();
  return true;
}

bool cXmlLoader::ReadComment(std::size_t tag) {
  mPos = tag + 4;
  for (;;) {
    mPos = RunEndBefore(mData, mPos, mSize, kMarkupPlain, '-');
    if (AtEnd()) {
      Error(tag, "the text ends inside the comment that starts here");
      return false;
    }
    if (mData[mPos] != '-') {
      const std::size_t length = CharacterAt(mPos);
      if (length == 0) return false;
      mPos += length;
    } else if (Peek(1) != '-') {
      ++mPos;
    } else if (Peek(2) == '>') {
      // A comment ends at its first "--", which must be its "-->".
      mPos += 3;
      return true;
    } else {
      Error(mPos, "\"--\" stands inside the comment that starts on line %d: found %s", LineAt(tag), Found(mPos).c_str());
      return false;
    }
  }
}

bool cXmlLoader::ReadProcessingInstruction(std::size_t tag) {
  mPos = tag + 2;
  const std::size_t at = mPos;
  while (!AtEnd() && !IsSpace(mData[mPos]) && mData[mPos] != '?') ++mPos;
  const std::string_view target(mData + at, mPos - at);
  if (AtEnd()) {
    Error(tag, "the text ends inside the processing instruction that starts here");
    return false;
  }
  if (target.empty()) {
    Error(tag, "a processing instruction has no target: found %s", Found(tag).c_str());
    return false;
  }
  if (target == "xml") {
    Error(tag, "an XML declaration stands only at the very start of the text");
    return false;
  }
  if (SameLetters(target, "xml")) {
    Error(tag, "the target %s of a processing instruction is reserved", Printable(target).c_str());
    return false;
  }
  if (!IsXmlName(target)) {
    Error(at, "the target of a processing instruction is no XML name: found %s", Found(at).c_str());
    return false;
  }
  if (mData[mPos] == '?' && Peek(1) != '>') {
    Error(mPos, "a blank is expected after the target %s of a processing instruction but found %s",
          Printable(target).c_str(), Found(mPos).c_str());
    return false;
  }
  for (;;) {
    mPos = RunEndBefore(mData, mPos, mSize, kMarkupPlain, '?');
    if (AtEnd()) {
      Error(tag, "the text ends inside the processing instruction that starts here");
      return false;
    }
    if (mData[mPos] != '?') {
      const std::size_t length = CharacterAt(mPos);
      if (length == 0) return false;
      mPos += length;
    } else if (Peek(1) == '>') {
      mPos += 2;
      return true;
    } else {
      ++mPos;
    }
  }
}

bool cXmlLoader::ReadCdata(std::size_t tag) {
  if (!mCurrent) {
    Error(tag, "a CDATA section is found outside of any element");
    return false;
  }
  mPos = tag + 9;
  const std::size_t start = mPos;
  // After a child only blanks may stand, as in text there; they are dropped.
  bool blank = true;
  for (;;) {
    const std::size_t run = mPos;
    mPos = RunEnd(mData, mPos, mSize, kCdataPlain);
    if (mTextOpen) {
      mText.append(mData + run, mPos - run);
    } else {
      for (std::size_t i = run; i < mPos && blank; ++i) blank = IsSpace(mData[i]);
    }
    if (AtEnd()) {
      Error(tag, "the text ends inside the CDATA section that starts here");
      return false;
    }
    const char c = mData[mPos];
    if (c == ']' && Peek(1) == ']' && Peek(2) == '>') {
      mPos += 3;
      break;
    }
    std::size_t length = 1;
    if (c == '\r') {
      // CR LF and a lone CR are line feeds, as outside the section.
      if (mTextOpen) mText += '\n';
      mPos += Peek(1) == '\n' ? 2 : 1;
      continue;
    }
    if (c != ']') length = CharacterAt(mPos);
    if (length == 0) return false;
    if (mTextOpen) mText.append(mData + mPos, length);
    blank = false;
    mPos += length;
  }
  if (mTextOpen) {
    mTextStarted = true;
    mTextKept = mText.size();
  } else if (!blank) {
    Error(tag, "a CDATA section after a child element of <%s> is not read: found %s",
          Printable(mOpened.back().name).c_str(), Found(start).c_str());
    return false;
  }
  return true;
}

bool cXmlLoader::ReadDoctype(std::size_t tag) {
  if (mRootSeen) {
    Error(tag, "a DOCTYPE after the start of the root element is not read");
    return false;
  }
  if (mDoctypeSeen) {
    Error(tag, "a second DOCTYPE is found; a document has one");
    return false;
  }
  mDoctypeSeen = true;
  mPos = tag + 9;
  auto endedOrDamaged = [&]() {
    if (AtEnd())
      Error(tag, "the text ends inside the DOCTYPE that starts here");
    else if (mData[mPos] == '[')
      Error(mPos, "a DOCTYPE with an internal subset is not read");
    else
      Error(mPos, "the DOCTYPE is damaged: found %s", Found(mPos).c_str());
    return false;
  };
  const bool blank = SkipBlanks();
  const std::size_t at = mPos;
  const std::string_view name = ReadName();
  if (name.empty() && !AtEnd() && mData[mPos] == '>') {
    Error(tag, "the DOCTYPE names no element");
    return false;
  }
  if (!blank || name.empty()) return endedOrDamaged();
  if (!IsXmlName(name)) {
    Error(at, "the element name \"%s\" of the DOCTYPE is not an XML name", Printable(name).c_str());
    return false;
  }
  // An external identifier: SYSTEM and one literal, or PUBLIC and two; each literal is
  // skipped by its quotes, whatever it holds.
  if (SkipBlanks() && (LooksAt("SYSTEM") || LooksAt("PUBLIC"))) {
    const int literals = LooksAt("PUBLIC") ? 2 : 1;
    mPos += 6;
    for (int i = 0; i < literals; ++i) {
      if (!SkipBlanks() || AtEnd() || (mData[mPos] != '"' && mData[mPos] != '\'')) return endedOrDamaged();
      const char quote = mData[mPos++];
      for (;;) {
        mPos = RunEndBefore(mData, mPos, mSize, kMarkupPlain, quote);
        if (AtEnd()) {
          Error(tag, "the text ends inside the DOCTYPE that starts here");
          return false;
        }
        if (mData[mPos] == quote) break;
        const std::size_t length = CharacterAt(mPos);
        if (length == 0) return false;
        mPos += length;
      }
      ++mPos;
    }
    SkipBlanks();
  }
  if (AtEnd() || mData[mPos] != '>') return endedOrDamaged();
  ++mPos;
  return true;
}

bool cXmlLoader::ReadStartTag(std::size_t tag) {
  mPos = tag + 1;
  const std::size_t at = mPos;
  const std::string_view name = ReadName();
  if (name.empty()) {
    Error(at, "an element name is expected after '<' but found %s", Found(at).c_str());
    return false;
  }
  cNameTable* names = cNameTable::Instance();
  bool xmlName = false;
  const cNameId elementName = names->GetId(name, &xmlName);
  if (!xmlName) {
    Error(at, "the element name \"%s\" is not an XML name", Printable(name).c_str());
    return false;
  }
  // The name as messages show it, made only for one.
  auto shown = [name]() { return Printable(name); };
  if (!mCurrent) {
    if (mRootSeen) {
      Error(tag, "a second root element <%s> follows the root <%s>; a document has one", shown().c_str(),
            Printable(names->GetString(mRoot->GetName())).c_str());
      return false;
    }
    mRootSeen = true;
    mRoot->SetName(elementName);
    mCurrent = mRoot;
  } else {
    CloseText();
    auto* node = new cXmlNode(elementName);
    mCurrent->Append(cXmlNode::kChildren, node);
    mCurrent = node;
  }
  mOpened.push_back({tag, name});
  // The rest of the open tag: attributes, each after a blank, then ">" or "/>".
  std::size_t attributes = 0;
  for (;;) {
    const bool blank = SkipBlanks();
    if (AtEnd()) {
      Error(tag, "the text ends inside the tag <%s> that starts here", shown().c_str());
      return false;
    }
    if (mData[mPos] == '/') {
      ++mPos;
      if (AtEnd() || mData[mPos] != '>') {
        Error(mPos, "'/' is not followed by '>' in <%s>: found %s", shown().c_str(), Found(mPos).c_str());
        return false;
      }
      ++mPos;
      mCurrent = mCurrent->GetParent();
      mOpened.pop_back();
      return true;
    }
    if (mData[mPos] == '>') {
      ++mPos;
      mTextOpen = true;
      mTextStarted = false;
      mTextKept = 0;
      mText.clear();
      return true;
    }
    const std::size_t attributeAt = mPos;
    const std::string_view attribute = ReadName();
    if (attribute.empty()) {
      Error(attributeAt, "an attribute name is expected in <%s> but found %s", shown().c_str(),
            Found(attributeAt).c_str());
      return false;
    }
    if (!blank) {
      Error(attributeAt, "a blank is expected between the attributes of <%s> but found %s", shown().c_str(),
            Found(attributeAt).c_str());
      return false;
    }
    const cNameId attributeName = names->GetId(attribute, &xmlName);
    if (!xmlName) {
      Error(attributeAt, "the attribute name \"%s\" in <%s> is not an XML name", Printable(attribute).c_str(),
            shown().c_str());
      return false;
    }
    bool twice;
    if (attributes < kFewAttributes) {
      twice = mCurrent->FindAttribute(attributeName) != nullptr;
    } else {
      if (attributes == kFewAttributes) {
        mSeen.clear();
        for (const cXmlNode* a = mCurrent->GetFirstAttribute(); a; a = a->GetNext()) mSeen.insert(a->GetName().Value());
      }
      twice = !mSeen.insert(attributeName.Value()).second;
    }
    if (twice) {
      Error(attributeAt, "the attribute %s stands twice in <%s>", Printable(attribute).c_str(), shown().c_str());
      return false;
    }
    SkipBlanks();
    if (AtEnd()) {
      Error(tag, "the text ends inside the tag <%s> that starts here", shown().c_str());
      return false;
    }
    if (mData[mPos] != '=') {
      Error(mPos, "'=' is expected after the attribute %s of <%s> but found %s", Printable(attribute).c_str(),
            shown().c_str(), Found(mPos).c_str());
      return false;
    }
    ++mPos;
    SkipBlanks();
    if (AtEnd()) {
      Error(tag, "the text ends inside the tag <%s> that starts here", shown().c_str());
      return false;
    }
    if (mData[mPos] != '"' && mData[mPos] != '\'') {
      Error(mPos, "a quoted value is expected for the attribute %s of <%s> but found %s", Printable(attribute).c_str(),
            shown().c_str(), Found(mPos).c_str());
      return false;
    }
    const std::size_t valueAt = mPos;
    const char quote = mData[mPos++];
    mValue.clear();
    const Quoted quoted = ReadQuoted(quote, &mValue);
    if (quoted == Quoted::kTextEnded)
      Error(valueAt, "the text ends inside the value of the attribute %s of <%s> that starts here",
            Printable(attribute).c_str(), shown().c_str());
    if (quoted == Quoted::kAngle)
      Error(mPos, "'<' stands in the value of the attribute %s of <%s> that starts on line %d",
            Printable(attribute).c_str(), shown().c_str(), LineAt(valueAt));
    if (quoted != Quoted::kRead) return false;
    mCurrent->AddAttribute(attributeName)->SetText(mValue);
    ++attributes;
  }
}

bool cXmlLoader::ReadEndTag(std::size_t tag) {
  mPos = tag + 2;
  const std::size_t at = mPos;
  const std::string_view closed = ReadName();
  if (!mCurrent) {
    Error(tag, "the closing tag </%s> is found outside of any element", Printable(closed).c_str());
    return false;
  }
  const std::string_view open = mOpened.back().name;
  if (closed.empty()) {
    Error(at, "an element name is expected after '</' but found %s", Found(at).c_str());
    return false;
  }
  if (closed != open) {
    Error(tag, "the element <%s> is closed by %s", Printable(open).c_str(), Found(at).c_str());
    return false;
  }
  // Blanks only up to the '>': anything else is a damaged tag, not something to skip.
  SkipBlanks();
  if (AtEnd()) {
    Error(tag, "the text ends inside the closing tag </%s>", Printable(closed).c_str());
    return false;
  }
  if (mData[mPos] != '>') {
    Error(mPos, "'>' is expected to end the closing tag </%s> but found %s", Printable(closed).c_str(),
          Found(mPos).c_str());
    return false;
  }
  ++mPos;
  CloseText();
  mCurrent = mCurrent->GetParent();
  mOpened.pop_back();
  return true;
}

void cXmlLoader::CloseText() {
  if (!mTextOpen) return;
  mText.resize(mTextKept);
  mCurrent->SetText(mText);
  mTextOpen = false;
}

bool cXmlLoader::ReadText() {
  if (!mTextOpen) {
    // Outside the root and after a child, blanks only.
    SkipBlanks();
    if (AtEnd() || mData[mPos] == '<') return true;
    if (mCurrent)
      Error(mPos, "text after a child element of <%s> is not read: found %s", Printable(mOpened.back().name).c_str(),
            Found(mPos).c_str());
    else
      Error(mPos, "a tag is expected but found %s", Found(mPos).c_str());
    return false;
  }
  // Blanks are trimmed as written, so a blank written as a reference stays; so do those
  // of a CDATA section.
  const std::size_t start = mPos;
  while (!AtEnd()) {
    const char c = mData[mPos];
    if (Is(c, kTextPlain)) {
      if (!mTextStarted && IsSpace(c)) {
        ++mPos;
        continue;
      }
      const std::size_t run = mPos;
      mPos = RunEnd(mData, mPos, mSize, kTextPlain);
      mText.append(mData + run, mPos - run);
      std::size_t last = mPos;
      while (last > run && IsSpace(mData[last - 1])) --last;
      if (last > run) mTextKept = mText.size() - (mPos - last);
      mTextStarted = true;
      continue;
    }
    if (c == '<') break;
    if (c == '\r') {
      // CR LF and a lone CR are line feeds (a file saved on another system).
      if (mTextStarted) mText += '\n';
      mPos += Peek(1) == '\n' ? 2 : 1;
      continue;
    }
    if (c == '&') {
      if (!ReadReference(&mText, false)) return false;
    } else if (c == '>') {
      if (mPos >= start + 2 && mData[mPos - 1] == ']' && mData[mPos - 2] == ']') {
        Error(mPos - 2, "\"]]>\" stands in the text of <%s>, where XML has no place for it",
              Printable(mOpened.back().name).c_str());
        return false;
      }
      mText += '>';
      ++mPos;
    } else {
      const std::size_t length = CharacterAt(mPos);
      if (length == 0) return false;
      mText.append(mData + mPos, length);
      mPos += length;
    }
    mTextStarted = true;
    mTextKept = mText.size();
  }
  return true;
}

bool cXmlLoader::ReadReference(std::string* out, bool attribute) {
  const std::size_t start = mPos;
  if (Peek(1) == '#') {
    // A character by its number, whatever the count of its digits.
    const bool hex = Peek(2) == 'x';
    std::size_t end = start + (hex ? 3 : 2);
    const std::size_t digits = end;
    unsigned long value = 0;
    bool beyond = false;
    for (; end < mSize; ++end) {
      const char c = mData[end];
      unsigned long digit;
      if (c >= '0' && c <= '9') digit = static_cast<unsigned long>(c - '0');
      else if (hex && c >= 'a' && c <= 'f') digit = static_cast<unsigned long>(c - 'a' + 10);
      else if (hex && c >= 'A' && c <= 'F') digit = static_cast<unsigned long>(c - 'A' + 10);
      else break;
      value = value * (hex ? 16 : 10) + digit;
      if (value > 0x10FFFF) {
        beyond = true;
        value = 0x110000;
      }
    }
    if (end == digits || end >= mSize || mData[end] != ';') {
      const std::size_t shown = std::min(end + (end < mSize ? 1 : 0), start + kFoundSize) - start;
      Error(start, "a character reference is damaged: found \"%s\"",
            Printable(std::string_view(mData + start, shown)).c_str());
      return false;
    }
    const std::string_view name(mData + start + 1, end - start - 1);
    mPos = end + 1;
    if (attribute && name == "#xD") {
      *out += '\n';  // how the stored values write a line feed
      return true;
    }
    if (beyond || !IsXmlCharacter(value)) {
      Error(start, "the reference &%s; names a character XML has no place for", Printable(name).c_str());
      return false;
    }
    AppendUtf8(out, value);
    return true;
  }
  // An '&' that starts no reference is text, and so is an entity this reader does not
  // know: the '&' is taken as it is, and what follows it read as the text it is.
  std::size_t end = start + 1;
  while (end < mSize && end - start <= kEntitySize && mData[end] != ';' && mData[end] != '&' &&
         !IsDelimiter(mData[end]))
    ++end;
  char decoded = '&';
  if (end < mSize && mData[end] == ';') {
    const std::string_view name(mData + start + 1, end - start - 1);
    if (name == "amp") decoded = '&';
    else if (name == "quot") decoded = '"';
    else if (name == "lt") decoded = '<';
    else if (name == "gt") decoded = '>';
    else if (name == "apos") decoded = '\'';
    else end = start;
  } else {
    end = start;
  }
  *out += decoded;
  mPos = end + 1;
  return true;
}

cXmlLoader::Quoted cXmlLoader::ReadQuoted(char quote, std::string* value) {
  bool raw = false;
  while (!AtEnd()) {
    const std::size_t run = mPos;
    mPos = RunEnd(mData, mPos, mSize, kValuePlain);
    value->append(mData + run, mPos - run);
    if (AtEnd()) break;
    const char c = mData[mPos];
    if (c == '[' && !raw && Peek(1) == '[') {
      raw = true;
      mPos += 2;
    } else if (c == ']' && raw && Peek(1) == ']') {
      raw = false;
      mPos += 2;
    } else if (c == quote && !raw) {
      ++mPos;
      return Quoted::kRead;
    } else if (c == '<') {
      return Quoted::kAngle;
    } else if (c == '&') {
      if (!ReadReference(value, true)) return Quoted::kLogged;
    } else if (c == '\t' || c == '\n' || c == '\r') {
      // A line end or tab written as it is reads as a space, as in any XML reader.
      *value += ' ';
      mPos += c == '\r' && Peek(1) == '\n' ? 2 : 1;
    } else if (c == '[' || c == ']' || c == '"' || c == '\'') {
      *value += c;
      ++mPos;
    } else {
      const std::size_t length = CharacterAt(mPos);
      if (length == 0) return Quoted::kLogged;
      value->append(mData + mPos, length);
      mPos += length;
    }
  }
  return Quoted::kTextEnded;
}

std::string cXmlLoader::Found(std::size_t at) const {
  if (at >= mSize) return "the end of the text";
  std::size_t end = at;
  while (end < mSize && end - at < kFoundSize) {
    const char c = mData[end];
    if (end > at && (IsSpace(c) || c == '<' || c == '>')) break;
    unsigned long code = 0;
    // Whole characters only, so a cut one does not show as bytes that are no UTF-8.
    const std::size_t length = std::max<std::size_t>(Utf8At(std::string_view(mData, mSize), end, &code), 1);
    if (end > at && end + length - at > kFoundSize) break;
    end += length;
  }
  return "\"" + Printable(std::string_view(mData + at, end - at)) + "\"";
}

int cXmlLoader::LineAt(std::size_t at) const {
  int line = 1;
  for (std::size_t i = 0; i < at && i < mSize; ++i)
    if (mData[i] == '\n') ++line;
  return line;
}

void cXmlLoader::Error(std::size_t at, const char* format, ...) {
  char message[kErrorBufferSize];
  va_list args;
  va_start(args, format);
  vsnprintf(message, sizeof message, format, args);
  va_end(args);
  SetLogLocation(kLogPlain, kErrorSource, kErrorLine);
  if (mSource.empty())
    LogMessage("XML line %d: %s\n", LineAt(at), message);
  else
    LogMessage("XML '%s' line %d: %s\n", mSource.c_str(), LineAt(at), message);
}

cXmlNode* cXmlLoader::Parse() {
  mRoot = new cXmlNode(cNameId());
  auto fail = [&]() {
    delete mRoot;
    mStream.Seek(static_cast<std::int64_t>(std::min<std::size_t>(mPos, mStream.Size())), cStream::kBegin);
    return nullptr;
  };
  if (LooksAt("\xFF\xFE") || LooksAt("\xFE\xFF")) {
    Error(mPos, "the text is UTF-16, which is not read: found %s", Found(mPos).c_str());
    return fail();
  }
  const bool byteOrderMark = LooksAt("\xEF\xBB\xBF");
  if (byteOrderMark) mPos += 3;
  if (LooksAt("<?xml") && (IsSpace(Peek(5)) || Peek(5) == '?') && !ReadDeclaration(byteOrderMark)) return fail();
  while (!AtEnd()) {
    if (mData[mPos] != '<') {
      if (!ReadText()) return fail();
      continue;
    }
    const std::size_t tag = mPos;
    bool read;
    if (LooksAt("<!--"))
      read = ReadComment(tag);
    else if (LooksAt("<![CDATA["))
      read = ReadCdata(tag);
    else if (LooksAt("<?"))
      read = ReadProcessingInstruction(tag);
    else if (LooksAt("<!DOCTYPE"))
      read = ReadDoctype(tag);
    else if (LooksAt("<!")) {
      Error(tag, "the markup %s is not read", Found(tag).c_str());
      read = false;
    } else if (LooksAt("</"))
      read = ReadEndTag(tag);
    else
      read = ReadStartTag(tag);
    if (!read) return fail();
  }
  if (mCurrent) {
    Error(mOpened.back().tag, "the text ends with the element <%s> that starts here still open",
          Printable(mOpened.back().name).c_str());
    return fail();
  }
  mStream.Seek(static_cast<std::int64_t>(mStream.Size()), cStream::kBegin);
  return mRoot;
}
