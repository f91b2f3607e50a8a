#include "basic/source/xml/cXmlLoader.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/Strings.h"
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

const std::string& NameText(cNameId name) { return cNameTable::Instance()->GetString(name); }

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

// The code of "#65" or "#x41"; false for anything else.
bool CharacterCode(const std::string& name, unsigned long* code) {
  if (name.size() < 2 || name[0] != '#') return false;
  const bool hex = name[1] == 'x';
  const std::size_t start = hex ? 2 : 1;
  if (start >= name.size() || name.size() - start > 8) return false;
  unsigned long value = 0;
  for (std::size_t i = start; i < name.size(); ++i) {
    const char c = name[i];
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    value = value * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
  }
  if (value > 0x10FFFF) return false;
  *code = value;
  return true;
}

bool IsBlankByte(char c) { return static_cast<unsigned char>(c) <= 32; }

// What stands between "<?xml" and "?>": the version, then the encoding and whether the
// document stands alone, the last two optional, each after a blank.
bool IsSoundDeclaration(std::string_view text) {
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

bool cXmlLoader::DecodeEntity(std::string_view text, std::size_t base, std::size_t* pos, std::string* out,
                              bool attribute) {
  // An '&' that starts no reference is text, and an entity this reader does not know
  // stays as written.
  const std::size_t start = *pos;
  std::size_t end = start + 1;
  while (end < text.size() && end - start <= kEntitySize && text[end] != ';' && text[end] != '&' &&
         !IsDelimiter(text[end]))
    ++end;
  if (end >= text.size() || text[end] != ';' || end == start + 1) {
    *out += '&';
    ++*pos;
    return true;
  }
  const std::string name(text.substr(start + 1, end - start - 1));
  unsigned long code = 0;
  if (name == "amp") *out += '&';
  else if (name == "quot") *out += '"';
  else if (name == "lt") *out += '<';
  else if (name == "gt") *out += '>';
  else if (name == "apos") *out += '\'';
  else if (attribute && name == "#xD") *out += '\n';  // how the stored values write a line feed
  else if (CharacterCode(name, &code)) {
    if (!IsXmlCharacter(code)) {
      Error(base + start, "the reference &%s; names a character XML has no place for", Printable(name).c_str());
      return false;
    }
    AppendUtf8(out, code);
  } else {
    out->append(text.substr(start, end + 1 - start));
  }
  *pos = end + 1;
  return true;
}

bool cXmlLoader::LooksAt(const char* text) const {
  const std::size_t length = std::strlen(text);
  return mSize - mPos >= length && std::memcmp(mData + mPos, text, length) == 0;
}

void cXmlLoader::SkipBlanks() {
  while (!AtEnd() && IsSpace(mData[mPos])) ++mPos;
}

std::string cXmlLoader::ReadName() {
  const std::size_t start = mPos;
  while (!AtEnd() && !IsDelimiter(mData[mPos])) ++mPos;
  return std::string(mData + start, mPos - start);
}

cXmlLoader::Quoted cXmlLoader::ReadQuoted(char quote, std::string* value) {
  bool raw = false;
  while (!AtEnd()) {
    const char c = mData[mPos];
    if (!raw && c == '[' && Peek(1) == '[') {
      raw = true;
      mPos += 2;
    } else if (raw && c == ']' && Peek(1) == ']') {
      raw = false;
      mPos += 2;
    } else if (!raw && c == quote) {
      ++mPos;
      return Quoted::kRead;
    } else if (c == '<') {
      return Quoted::kAngle;
    } else if (c == '&') {
      if (!DecodeEntity(std::string_view(mData, mSize), 0, &mPos, value, true)) return Quoted::kLogged;
    } else if (c == '\t' || c == '\n' || c == '\r') {
      // A line end or tab written as it is reads as a space, as in any XML reader.
      *value += ' ';
      mPos += c == '\r' && Peek(1) == '\n' ? 2 : 1;
    } else {
      *value += c;
      ++mPos;
    }
  }
  return Quoted::kTextEnded;
}

bool cXmlLoader::ReadText(cXmlNode* element, bool first, bool afterCdata) {
  const std::size_t start = mPos;
  while (!AtEnd() && mData[mPos] != '<') ++mPos;
  const std::string_view raw(mData + start, mPos - start);
  // Blanks are trimmed as written, so a blank written as a reference stays; a piece that
  // a CDATA section, a comment or a processing instruction follows keeps its blanks on
  // that side.
  std::size_t begin = 0, stop = raw.size();
  if (first)
    while (begin < stop && IsBlankByte(raw[begin])) ++begin;
  std::string text = element->GetText();
  if (!LooksAt("<![CDATA[") && !LooksAt("<!--") && !LooksAt("<?")) {
    while (stop > begin && IsBlankByte(raw[stop - 1])) --stop;
    // The blanks kept before a comment end the text when nothing follows it.
    if (stop == begin && !afterCdata)
      while (!text.empty() && IsBlankByte(text.back())) text.pop_back();
  }
  for (std::size_t i = begin; i < stop;) {
    if (raw[i] == '&') {
      if (!DecodeEntity(raw.substr(0, stop), start, &i, &text, false)) return false;
    } else if (raw[i] == '\r') {
      // CR LF and a lone CR are line feeds (a file saved on another system).
      text += '\n';
      i += i + 1 < stop && raw[i + 1] == '\n' ? 2 : 1;
    } else {
      text += raw[i];
      ++i;
    }
  }
  element->SetText(text);
  return true;
}

std::size_t cXmlLoader::FindFrom(std::size_t from, const char* text) const {
  const std::size_t at = std::string_view(mData, mSize).find(text, from);
  return at == std::string_view::npos ? mSize : at;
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
  auto* root = new cXmlNode(cNameId());
  cXmlNode* current = nullptr;
  bool rootSeen = false;            // the root element has started
  std::vector<std::size_t> opened;  // where each open element's tag starts
  std::unordered_set<int> seen;     // the attribute names of a tag that has many
  const std::size_t first = mPos;
  auto fail = [&]() {
    delete root;
    mStream.Seek(static_cast<std::int64_t>(mPos), cStream::kBegin);
    return nullptr;
  };
  auto name = [](cNameId id) { return Printable(NameText(id)); };
  if (LooksAt("\xFF\xFE") || LooksAt("\xFE\xFF")) {
    Error(mPos, "the text is UTF-16, which is not read: found %s", Found(mPos).c_str());
    return fail();
  }
  if (LooksAt("\xEF\xBB\xBF")) mPos += 3;
  const std::size_t declarationAt = mPos;
  for (;;) {
    SkipBlanks();
    if (AtEnd()) break;
    const std::size_t tag = mPos;
    if (mData[mPos] != '<') {
      if (current)
        Error(mPos, "text after a child element of <%s> is not read: found %s", name(current->GetName()).c_str(),
              Found(mPos).c_str());
      else
        Error(mPos, "a tag is expected but found %s", Found(mPos).c_str());
      return fail();
    }
    ++mPos;
    if (LooksAt("!--")) {
      // A comment ends at its first "--", which must be its "-->".
      const std::size_t end = FindFrom(mPos + 3, "--");
      if (end >= mSize) {
        Error(tag, "the text ends inside the comment that starts here");
        return fail();
      }
      if (end + 2 >= mSize || mData[end + 2] != '>') {
        Error(end, "\"--\" stands inside the comment that starts on line %d: found %s", LineAt(tag), Found(end).c_str());
        return fail();
      }
      mPos = end + 3;
      if (current && !current->GetFirstChild() && !ReadText(current, current->GetText().empty(), false)) return fail();
      continue;
    }
    if (LooksAt("![CDATA[")) {
      if (!current) {
        Error(tag, "a CDATA section is found outside of any element");
        return fail();
      }
      const std::size_t start = mPos + 8;
      const std::size_t end = FindFrom(start, "]]>");
      if (end >= mSize) {
        Error(tag, "the text ends inside the CDATA section that starts here");
        return fail();
      }
      const std::string_view section(mData + start, end - start);
      mPos = end + 3;
      if (current->GetFirstChild()) {
        // As text there is: blanks are dropped, anything else is not read.
        bool blank = true;
        for (char c : section) blank = blank && IsSpace(c);
        if (blank) continue;
        Error(tag, "a CDATA section after a child element of <%s> is not read: found %s",
              name(current->GetName()).c_str(), Found(start).c_str());
        return fail();
      }
      std::string text = current->GetText();
      for (std::size_t i = 0; i < section.size(); ++i) {
        if (section[i] != '\r') {
          text += section[i];
        } else {
          text += '\n';
          if (i + 1 < section.size() && section[i + 1] == '\n') ++i;
        }
      }
      current->SetText(text);
      // Text goes on after the section until the element's first child.
      if (!ReadText(current, false, true)) return fail();
      continue;
    }
    if (LooksAt("?")) {
      const std::size_t end = FindFrom(mPos + 1, "?>");
      if (end >= mSize) {
        Error(tag, "the text ends inside the processing instruction that starts here");
        return fail();
      }
      if (LooksAt("?xml") && (IsSpace(Peek(4)) || Peek(4) == '?')) {
        if (tag != declarationAt) {
          Error(tag, "an XML declaration stands only at the very start of the text");
          return fail();
        }
        if (!IsSoundDeclaration(std::string_view(mData + mPos + 4, end - mPos - 4))) {
          const std::string_view declaration(mData + tag, std::min(end + 2 - tag, 2 * kFoundSize));
          Error(tag, "the XML declaration is damaged: found \"%s\"", Printable(declaration).c_str());
          return fail();
        }
      }
      mPos = end + 2;
      if (current && !current->GetFirstChild() && !ReadText(current, current->GetText().empty(), false)) return fail();
      continue;
    }
    if (LooksAt("!DOCTYPE")) {
      if (rootSeen) {
        Error(tag, "a DOCTYPE after the start of the root element is not read");
        return fail();
      }
      while (!AtEnd() && mData[mPos] != '>' && mData[mPos] != '[') ++mPos;
      if (AtEnd()) {
        Error(tag, "the text ends inside the DOCTYPE that starts here");
        return fail();
      }
      if (mData[mPos] == '[') {
        Error(mPos, "a DOCTYPE with an internal subset is not read");
        return fail();
      }
      ++mPos;
      continue;
    }
    if (LooksAt("!")) {
      Error(tag, "the markup %s is not read", Found(tag).c_str());
      return fail();
    }
    SkipBlanks();
    if (LooksAt("/")) {
      ++mPos;
      SkipBlanks();
      const std::size_t at = mPos;
      const cNameId closed(ReadName());
      if (!current) {
        Error(tag, "the closing tag </%s> is found outside of any element", name(closed).c_str());
        return fail();
      }
      if (closed != current->GetName()) {
        Error(tag, "the element <%s> is closed by %s", name(current->GetName()).c_str(), Found(at).c_str());
        return fail();
      }
      // Blanks only up to the '>': anything else is a damaged tag, not something to skip.
      SkipBlanks();
      if (AtEnd()) {
        Error(tag, "the text ends inside the closing tag </%s>", name(closed).c_str());
        return fail();
      }
      if (mData[mPos] != '>') {
        Error(mPos, "'>' is expected to end the closing tag </%s> but found %s", name(closed).c_str(),
              Found(mPos).c_str());
        return fail();
      }
      ++mPos;
      current = current->GetParent();
      opened.pop_back();
      continue;
    }
    const std::size_t at = mPos;
    const std::string nameText = ReadName();
    if (nameText.empty()) {
      Error(at, "an element name is expected after '<' but found %s", Found(at).c_str());
      return fail();
    }
    if (!IsXmlName(nameText)) {
      Error(at, "the element name \"%s\" is not an XML name", Printable(nameText).c_str());
      return fail();
    }
    const cNameId elementName(nameText);
    if (!current) {
      if (rootSeen) {
        Error(tag, "a second root element <%s> follows the root <%s>; a document has one", Printable(nameText).c_str(),
              name(root->GetName()).c_str());
        return fail();
      }
      rootSeen = true;
      root->SetName(elementName);
      current = root;
    } else {
      auto* node = new cXmlNode(elementName);
      current->Adopt(node);
      current = node;
    }
    opened.push_back(tag);
    // The rest of the open tag: attributes, then ">" or "/>".
    std::size_t attributes = 0;
    for (;;) {
      SkipBlanks();
      if (AtEnd()) {
        Error(tag, "the text ends inside the tag <%s> that starts here", Printable(nameText).c_str());
        return fail();
      }
      if (mData[mPos] == '/') {
        ++mPos;
        if (AtEnd() || mData[mPos] != '>') {
          Error(mPos, "'/' is not followed by '>' in <%s>: found %s", Printable(nameText).c_str(), Found(mPos).c_str());
          return fail();
        }
        ++mPos;
        current = current->GetParent();
        opened.pop_back();
        break;
      }
      if (mData[mPos] == '>') {
        ++mPos;
        current->SetText(std::string());
        if (!ReadText(current, true, false)) return fail();
        break;
      }
      const std::size_t attributeAt = mPos;
      const std::string attribute = ReadName();
      if (attribute.empty()) {
        Error(attributeAt, "an attribute name is expected in <%s> but found %s", Printable(nameText).c_str(),
              Found(attributeAt).c_str());
        return fail();
      }
      if (!IsXmlName(attribute)) {
        Error(attributeAt, "the attribute name \"%s\" in <%s> is not an XML name", Printable(attribute).c_str(),
              Printable(nameText).c_str());
        return fail();
      }
      const cNameId attributeName(attribute);
      constexpr std::size_t kFewAttributes = 16;
      bool twice;
      if (attributes < kFewAttributes) {
        twice = current->FindAttribute(attributeName) != nullptr;
      } else {
        if (attributes == kFewAttributes) {
          seen.clear();
          for (const cXmlNode* a = current->GetFirstAttribute(); a; a = a->GetNext()) seen.insert(a->GetName().Value());
        }
        twice = !seen.insert(attributeName.Value()).second;
      }
      if (twice) {
        Error(attributeAt, "the attribute %s stands twice in <%s>", Printable(attribute).c_str(), Printable(nameText).c_str());
        return fail();
      }
      SkipBlanks();
      if (AtEnd()) {
        Error(tag, "the text ends inside the tag <%s> that starts here", Printable(nameText).c_str());
        return fail();
      }
      if (mData[mPos] != '=') {
        Error(mPos, "'=' is expected after the attribute %s of <%s> but found %s", Printable(attribute).c_str(),
              Printable(nameText).c_str(), Found(mPos).c_str());
        return fail();
      }
      ++mPos;
      SkipBlanks();
      if (AtEnd()) {
        Error(tag, "the text ends inside the tag <%s> that starts here", Printable(nameText).c_str());
        return fail();
      }
      if (mData[mPos] != '"' && mData[mPos] != '\'') {
        Error(mPos, "a quoted value is expected for the attribute %s of <%s> but found %s", Printable(attribute).c_str(),
              Printable(nameText).c_str(), Found(mPos).c_str());
        return fail();
      }
      const std::size_t valueAt = mPos;
      const char quote = mData[mPos++];
      std::string value;
      const Quoted quoted = ReadQuoted(quote, &value);
      if (quoted == Quoted::kTextEnded)
        Error(valueAt, "the text ends inside the value of the attribute %s of <%s> that starts here",
              Printable(attribute).c_str(), Printable(nameText).c_str());
      if (quoted == Quoted::kAngle)
        Error(mPos, "'<' stands in the value of the attribute %s of <%s> that starts on line %d", Printable(attribute).c_str(),
              Printable(nameText).c_str(), LineAt(valueAt));
      if (quoted != Quoted::kRead) return fail();
      current->AddAttribute(attributeName)->SetText(value);
      ++attributes;
    }
  }
  if (current) {
    Error(opened.back(), "the text ends with the element <%s> that starts here still open",
          name(current->GetName()).c_str());
    return fail();
  }
  // Every character must be one XML holds, in markup, texts and comments alike.
  const std::size_t unheld = FindUnheldCharacter(std::string_view(mData + first, mSize - first));
  if (unheld != std::string_view::npos) {
    mPos = first + unheld;
    unsigned long code = 0;
    if (Utf8At(std::string_view(mData, mSize), mPos, &code) == 0)
      Error(mPos, "bytes that are no UTF-8 are found: %s", Found(mPos).c_str());
    else
      Error(mPos, "the character U+%04lX, which XML has no place for, is found: %s", code, Found(mPos).c_str());
    return fail();
  }
  mStream.Seek(static_cast<std::int64_t>(mPos), cStream::kBegin);
  return root;
}
