#include "basic/source/xml/cXmlLoader.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>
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

// Decodes the reference at the '&' under *pos into out and steps over it; an '&' that
// starts no reference is text, and an entity this reader does not know stays as written.
void DecodeEntity(std::string_view text, std::size_t* pos, std::string* out, bool attribute) {
  const std::size_t start = *pos;
  std::size_t end = start + 1;
  while (end < text.size() && end - start <= kEntitySize && text[end] != ';' && text[end] != '&' &&
         !cXmlLoader::IsDelimiter(text[end]))
    ++end;
  if (end >= text.size() || text[end] != ';' || end == start + 1) {
    *out += '&';
    ++*pos;
    return;
  }
  const std::string name(text.substr(start + 1, end - start - 1));
  unsigned long code = 0;
  if (name == "amp") *out += '&';
  else if (name == "quot") *out += '"';
  else if (name == "lt") *out += '<';
  else if (name == "gt") *out += '>';
  else if (name == "apos") *out += '\'';
  else if (attribute && name == "#xD") *out += '\n';  // how the stored values write a line feed
  else if (CharacterCode(name, &code)) AppendUtf8(out, code);
  else out->append(text.substr(start, end + 1 - start));
  *pos = end + 1;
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

bool cXmlLoader::ReadQuoted(char quote, std::string* value) {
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
      return true;
    } else if (c == '&') {
      DecodeEntity(std::string_view(mData, mSize), &mPos, value, true);
    } else {
      *value += c;
      ++mPos;
    }
  }
  return false;
}

void cXmlLoader::ReadText(cXmlNode* element, bool first, bool afterCdata) {
  const std::size_t start = mPos;
  while (!AtEnd() && mData[mPos] != '<') ++mPos;
  std::string raw(mData + start, mPos - start);
  // Blanks are trimmed as written, so a blank written as a reference stays; a piece that
  // a CDATA section, a comment or a processing instruction follows keeps its blanks on
  // that side.
  std::size_t begin = 0, stop = raw.size();
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  if (first)
    while (begin < stop && blank(raw[begin])) ++begin;
  std::string text = element->GetText();
  if (!LooksAt("<![CDATA[") && !LooksAt("<!--") && !LooksAt("<?")) {
    while (stop > begin && blank(raw[stop - 1])) --stop;
    // The blanks kept before a comment end the text when nothing follows it.
    if (stop == begin && !afterCdata)
      while (!text.empty() && blank(text.back())) text.pop_back();
  }
  for (std::size_t i = begin; i < stop;) {
    if (raw[i] == '&') {
      DecodeEntity(std::string_view(raw).substr(0, stop), &i, &text, false);
    } else {
      text += raw[i];
      ++i;
    }
  }
  element->SetText(text);
}

std::size_t cXmlLoader::FindFrom(std::size_t from, const char* text) const {
  const std::size_t at = std::string_view(mData, mSize).find(text, from);
  return at == std::string_view::npos ? mSize : at;
}

std::string cXmlLoader::Found(std::size_t at) const {
  if (at >= mSize) return "the end of the text";
  std::string piece = "\"";
  for (std::size_t i = at; i < mSize && i - at < kFoundSize; ++i) {
    const unsigned char c = static_cast<unsigned char>(mData[i]);
    if (i > at && (IsSpace(static_cast<char>(c)) || c == '<' || c == '>')) break;
    if (c < 32 || c == 127) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", c);
      piece += code;
    } else {
      piece += static_cast<char>(c);
    }
  }
  return piece + "\"";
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
  std::vector<std::size_t> opened;  // where each open element's tag starts
  auto fail = [&]() {
    delete root;
    mStream.Seek(static_cast<std::int64_t>(mPos), cStream::kBegin);
    return nullptr;
  };
  for (;;) {
    SkipBlanks();
    if (AtEnd()) break;
    const std::size_t tag = mPos;
    if (LooksAt("\xEF\xBB\xBF")) {
      mPos += 3;
      continue;
    }
    if (mData[mPos] != '<') {
      if (current)
        Error(mPos, "text after a child element of <%s> is not read: found %s", NameText(current->GetName()).c_str(),
              Found(mPos).c_str());
      else
        Error(mPos, "a tag is expected but found %s", Found(mPos).c_str());
      return fail();
    }
    ++mPos;
    if (LooksAt("!--")) {
      const std::size_t end = FindFrom(mPos + 3, "-->");
      if (end >= mSize) {
        Error(tag, "the text ends inside the comment that starts here");
        return fail();
      }
      mPos = end + 3;
      if (current && !current->GetFirstChild()) ReadText(current, current->GetText().empty(), false);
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
      current->SetText(current->GetText() + std::string(mData + start, end - start));
      mPos = end + 3;
      // Text goes on after the section until the element's first child.
      if (!current->GetFirstChild()) ReadText(current, false, true);
      continue;
    }
    if (LooksAt("?")) {
      const std::size_t end = FindFrom(mPos + 1, "?>");
      if (end >= mSize) {
        Error(tag, "the text ends inside the processing instruction that starts here");
        return fail();
      }
      mPos = end + 2;
      if (current && !current->GetFirstChild()) ReadText(current, current->GetText().empty(), false);
      continue;
    }
    if (LooksAt("!DOCTYPE")) {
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
      const cNameId name(ReadName());
      if (!current) {
        Error(tag, "the closing tag </%s> is found outside of any element", NameText(name).c_str());
        return fail();
      }
      if (name != current->GetName()) {
        Error(tag, "the element <%s> is closed by %s", NameText(current->GetName()).c_str(), Found(at).c_str());
        return fail();
      }
      while (!AtEnd() && mData[mPos] != '>') ++mPos;
      if (AtEnd()) {
        Error(tag, "the text ends inside the closing tag </%s>", NameText(name).c_str());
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
    const cNameId name(nameText);
    if (!current) {
      root->SetName(name);
      current = root;
    } else {
      auto* node = new cXmlNode(name);
      current->Adopt(node);
      current = node;
    }
    opened.push_back(tag);
    // The rest of the open tag: attributes, then ">" or "/>".
    for (;;) {
      SkipBlanks();
      if (AtEnd()) {
        Error(tag, "the text ends inside the tag <%s> that starts here", nameText.c_str());
        return fail();
      }
      if (mData[mPos] == '/') {
        ++mPos;
        if (AtEnd() || mData[mPos] != '>') {
          Error(mPos, "'/' is not followed by '>' in <%s>: found %s", nameText.c_str(), Found(mPos).c_str());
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
        ReadText(current, true, false);
        break;
      }
      const std::size_t attributeAt = mPos;
      const std::string attribute = ReadName();
      if (attribute.empty()) {
        Error(attributeAt, "an attribute name is expected in <%s> but found %s", nameText.c_str(),
              Found(attributeAt).c_str());
        return fail();
      }
      SkipBlanks();
      if (AtEnd()) {
        Error(tag, "the text ends inside the tag <%s> that starts here", nameText.c_str());
        return fail();
      }
      if (mData[mPos] != '=') {
        Error(mPos, "'=' is expected after the attribute %s of <%s> but found %s", attribute.c_str(), nameText.c_str(),
              Found(mPos).c_str());
        return fail();
      }
      ++mPos;
      SkipBlanks();
      if (AtEnd()) {
        Error(tag, "the text ends inside the tag <%s> that starts here", nameText.c_str());
        return fail();
      }
      if (mData[mPos] != '"' && mData[mPos] != '\'') {
        Error(mPos, "a quoted value is expected for the attribute %s of <%s> but found %s", attribute.c_str(),
              nameText.c_str(), Found(mPos).c_str());
        return fail();
      }
      const std::size_t valueAt = mPos;
      const char quote = mData[mPos++];
      std::string value;
      if (!ReadQuoted(quote, &value)) {
        Error(valueAt, "the text ends inside the value of the attribute %s of <%s> that starts here", attribute.c_str(),
              nameText.c_str());
        return fail();
      }
      current->AddAttribute(cNameId(attribute))->SetText(value);
    }
  }
  if (current) {
    Error(opened.back(), "the text ends with the element <%s> that starts here still open",
          NameText(current->GetName()).c_str());
    return fail();
  }
  mStream.Seek(static_cast<std::int64_t>(mPos), cStream::kBegin);
  return root;
}
