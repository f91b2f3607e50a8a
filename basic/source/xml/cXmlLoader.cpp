/*
 * Builds a tree of nodes from a buffer in one forward pass, without recursion. Parse picks a
 * reader by the characters at the position; the reader moves mPos past its construct or returns
 * false, which ends the parse. mCurrent and mOpened describe the same open elements and must
 * change together: a start tag enters an element, "/>" or an end tag leaves it. Text gathers in
 * mText over calls and reaches its node in CloseText, at the first child or the end tag. Open
 * names are views into mData, so the buffer must not move once the first tag is read.
 */
#include "basic/source/xml/cXmlLoader.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cNameTable.h"
#include "basic/source/xml/XmlScan.h"
#include "basic/source/xml/cXmlNode.h"

using xml::Is;
using xml::kFoundSize;
using xml::kNameEnd;
using xml::kTextPlain;
using xml::kValuePlain;
using xml::RunEnd;

namespace {

// Parse errors are logged under this fixed location, whatever line the code stands on.
const char kErrorSource[] = "..\\..\\basic\\source\\xml\\cXmlLoader.cpp";
constexpr int kErrorLine = 292;
constexpr std::size_t kErrorBufferSize = 4096;
// Longest entity name looked for after a '&'.
constexpr std::size_t kEntitySize = 32;
// Where attributes are looked up by a table rather than along the list.
constexpr std::size_t kFewAttributes = 16;

}  // namespace

// Reads in place from the stream's buffer, so the stream must outlive the loader and stay
// unwritten during the parse. Parsing starts at the stream's current position, but LineAt counts
// from the start of the buffer.
cXmlLoader::cXmlLoader(cMemoryStream& stream, const std::string& source)
    : mData(reinterpret_cast<const char*>(stream.GetBuffer())),
      mSize(stream.Size()),
      mPos(stream.Position()),
      mSource(source),
      mStream(stream) {}

bool cXmlLoader::LooksAt(const char* text) const {
  const std::size_t length = std::strlen(text);
  // The length is compared first so that memcmp stays inside the buffer; the unsigned difference
  // relies on mPos not being past mSize.
  return mSize - mPos >= length && std::memcmp(mData + mPos, text, length) == 0;
}

bool cXmlLoader::SkipBlanks() {
  const std::size_t start = mPos;
  while (!AtEnd() && IsSpace(mData[mPos])) ++mPos;
  return mPos > start;
}

// Returns a view into mData. An empty view means a delimiter or the end stood there and the
// position has not moved; callers test for that.
std::string_view cXmlLoader::ReadName() {
  const std::size_t start = mPos;
  const char* p = mData + mPos;
  const char* const end = mData + mSize;
  while (p < end && !Is(*p, kNameEnd)) ++p;
  mPos = static_cast<std::size_t>(p - mData);
  return std::string_view(mData + start, mPos - start);
}

// The node joins the tree before its attributes are read, so after a failure it is freed with
// mRoot and needs no cleanup here.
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
  // No current element means either the first root or something after the root has closed;
  // mRootSeen tells the two apart.
  if (!mCurrent) {
    if (mRootSeen) {
      Error(tag, "a second root element <%s> follows the root <%s>; a document has one", Printable(name).c_str(),
            Printable(names->GetString(mRoot->GetName())).c_str());
      return false;
    }
    mRootSeen = true;
    // Parse has already made the root node without a name; the first element only names it.
    mRoot->SetName(elementName);
    mCurrent = mRoot;
  } else {
    // Must run before mCurrent moves on, since it stores the text in mCurrent. It also ends the
    // parent's text, so ReadText refuses anything but blanks there after the child.
    CloseText();
    auto* node = new cXmlNode(elementName);
    mCurrent->Append(cXmlNode::kChildren, node);
    mCurrent = node;
  }
  mOpened.push_back({tag, name});
  // The rest of the open tag: attributes, each after a blank, then ">" or "/>".
  for (std::size_t attributes = 0;; ++attributes) {
    const bool blank = SkipBlanks();
    if (AtEnd()) {
      // Reported at the start of the tag, not at the end of the text, so the line leads to the tag
      // left open.
      Error(tag, "the text ends inside the tag <%s> that starts here", Printable(name).c_str());
      return false;
    }
    if (mData[mPos] == '/') {
      ++mPos;
      if (AtEnd() || mData[mPos] != '>') {
        Error(mPos, "'/' is not followed by '>' in <%s>: found %s", Printable(name).c_str(), Found(mPos).c_str());
        return false;
      }
      ++mPos;
      // The root's parent is null, which puts the parser back outside any element. Text was never
      // opened for this element, so there is none to close.
      mCurrent = mCurrent->GetParent();
      mOpened.pop_back();
      return true;
    }
    if (mData[mPos] == '>') {
      ++mPos;
      // Text opens only once the tag is complete, and all four fields are reset because the last
      // element's values are still in them.
      mTextOpen = true;
      mTextStarted = false;
      mTextKept = 0;
      mText.clear();
      return true;
    }
    if (!ReadAttribute(names, tag, blank, attributes)) return false;
  }
}

inline bool cXmlLoader::ReadAttribute(cNameTable* names, std::size_t tag, bool blank, std::size_t attributes) {
  // The element's name as messages show it, made only for one.
  auto shown = [this]() { return Printable(mOpened.back().name); };
  const std::size_t attributeAt = mPos;
  const std::string_view attribute = ReadName();
  // Tested before the missing blank, so <a="1"> is reported as lacking an attribute name, while <a
  // b="1"c="2"> reaches the check for the blank at c.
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
  bool xmlName = false;
  const cNameId attributeName = names->GetId(attribute, &xmlName);
  if (!xmlName) {
    Error(attributeAt, "the attribute name \"%s\" in <%s> is not an XML name", Printable(attribute).c_str(),
          shown().c_str());
    return false;
  }
  // Looked up before AddAttribute below, so the name cannot find itself and the count equals the
  // number of attributes the node holds.
  if (IsGivenTwice(attributeName, attributes)) {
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
  // ReadQuoted moves mPos, so the place of the opening quote is kept for the messages.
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
  // For kLogged the message has already been written further down, so nothing is added here.
  if (quoted != Quoted::kRead) return false;
  mCurrent->AddAttribute(attributeName)->SetText(mValue);
  return true;
}

// With fewer than 16 attributes the node's own list is searched. When the 17th arrives, the count
// is 16 and the table is filled from the 16 present; later calls only insert. It must therefore be
// called once per attribute with the count rising by one: skipping 16 would leave the names of an
// earlier tag in the table.
inline bool cXmlLoader::IsGivenTwice(cNameId name, std::size_t attributes) {
  if (attributes < kFewAttributes) return mCurrent->FindAttribute(name) != nullptr;
  if (attributes == kFewAttributes) {
    mSeen.clear();
    for (const cXmlNode* a = mCurrent->GetFirstAttribute(); a; a = a->GetNext()) mSeen.insert(a->GetName().Value());
  }
  // One insert both records the name and tells whether it was there already.
  return !mSeen.insert(name.Value()).second;
}

bool cXmlLoader::ReadEndTag(std::size_t tag) {
  mPos = tag + 2;
  const std::size_t at = mPos;
  const std::string_view closed = ReadName();
  // Must come before mOpened.back(), which has no element to give when nothing is open.
  if (!mCurrent) {
    Error(tag, "the closing tag </%s> is found outside of any element", Printable(closed).c_str());
    return false;
  }
  const std::string_view open = mOpened.back().name;
  if (closed.empty()) {
    Error(at, "an element name is expected after '</' but found %s", Found(at).c_str());
    return false;
  }
  // Compares the bytes as written in both tags; the name table is not needed.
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
  // Stores the text while mCurrent is still this element. If the element had a child, its text was
  // stored when that child began and this call does nothing.
  CloseText();
  mCurrent = mCurrent->GetParent();
  mOpened.pop_back();
  return true;
}

void cXmlLoader::CloseText() {
  if (!mTextOpen) return;
  // Cuts the blanks at the end: for "ab" and two spaces, mText has 4 bytes and mTextKept is 2. A
  // text of blanks only was never started, so it is stored empty.
  mText.resize(mTextKept);
  mCurrent->SetText(mText);
  mTextOpen = false;
}

// The state of the text is in members, so another call for the same element goes on where the last
// one stopped.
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
      // Blanks before the first kept character are dropped one by one; after that they go into
      // mText and only mTextKept decides whether they stay.
      if (!mTextStarted && IsSpace(c)) {
        ++mPos;
        continue;
      }
      const std::size_t run = mPos;
      mPos = RunEnd(mData, mPos, mSize, kTextPlain);
      mText.append(mData + run, mPos - run);
      std::size_t last = mPos;
      while (last > run && IsSpace(mData[last - 1])) --last;
      // A run of blanks only leaves mTextKept where it was. If more text follows, the mark moves
      // past those blanks and they stay as inner blanks.
      if (last > run) mTextKept = mText.size() - (mPos - last);
      mTextStarted = true;
      continue;
    }
    if (c == '<') break;
    if (c == '\r') {
      // CR LF and a lone CR are line feeds (a file saved on another system).
      if (mTextStarted) mText += '\n';
      // mTextKept is not moved for a line end, so one at the end of the text is trimmed like other
      // blanks.
      mPos += Peek(1) == '\n' ? 2 : 1;
      continue;
    }
    if (c == '&') {
      if (!ReadReference(&mText, false)) return false;
    } else if (c == '>') {
      // Looks back at the source bytes, not at mText, so "]]&gt;" is accepted. The bound on start
      // keeps the look back within this call.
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
    // A decoded reference counts as kept even when it is a blank. In "a &#32; " the mark goes from
    // 1 to 3 at the reference, and the last space is cut, leaving "a" and two spaces.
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
    // Builds the number digit by digit: "&#65;" gives 6, then 65. Beyond the last code point the
    // value is set back to 0x110000 at each digit, so it cannot overflow however many follow,
    // while the loop still finds the ';'.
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
      // Shows the byte that broke the reference too, when there is one, up to kFoundSize bytes.
      const std::size_t shown = std::min(end + (end < mSize ? 1 : 0), start + kFoundSize) - start;
      Error(start, "a character reference is damaged: found \"%s\"",
            Printable(std::string_view(mData + start, shown)).c_str());
      return false;
    }
    const std::string_view name(mData + start + 1, end - start - 1);
    mPos = end + 1;
    // Matches this one spelling only; "&#13;" and "&#xd;" take the general path below.
    if (attribute && name == "#xD") {
      *out += '\n';  // how the stored values write a line feed
      return true;
    }
    if (beyond || !IsXmlCharacter(value)) {
      Error(start, "the reference &%s; names a character XML has no place for", Printable(name).c_str());
      return false;
    }
    xml::AppendUtf8(out, value);
    return true;
  }
  // An '&' that starts no reference is text, and so is an entity this reader does not
  // know: the '&' is taken as it is, and what follows it read as the text it is.
  std::size_t end = start + 1;
  // Gives up at a ';', another '&', a delimiter or after kEntitySize bytes, so a stray '&' does
  // not cause a scan of the whole text.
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
  // For "&lt;" at 10, end is 13 and reading goes on at 14. For "&foo;" at 10, end was set back to
  // 10, so only the '&' is used up and "foo;" is read next.
  mPos = end + 1;
  return true;
}

// Inside "[[ ]]" quotes are plain characters and the brackets themselves are dropped: a[["b"]]c
// gives a"b"c. References are still decoded there and '<' still ends the value. A raw section left
// open swallows the closing quote, so the value runs on to a '<' or the end of the text.
cXmlLoader::Quoted cXmlLoader::ReadQuoted(char quote, std::string* value) {
  bool raw = false;
  while (!AtEnd()) {
    const std::size_t run = mPos;
    mPos = RunEnd(mData, mPos, mSize, kValuePlain);
    value->append(mData + run, mPos - run);
    if (AtEnd()) break;
    const char c = mData[mPos];
    // The double brackets must be tested before the branch for single ones. A "[[" inside a raw
    // section, or a "]]" outside one, falls through to it and is kept as text.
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
      // The position stays on the '<', where the caller's message points.
      return Quoted::kAngle;
    } else if (c == '&') {
      if (!ReadReference(value, true)) return Quoted::kLogged;
    } else if (c == '\t' || c == '\n' || c == '\r') {
      // A line end or tab written as it is reads as a space, as in any XML reader.
      *value += ' ';
      // CR LF counts as one line end and so gives one space, not two.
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
    // The first character is taken whatever it is, so a message about a stray '<' or blank still
    // shows it.
    if (end > at && (IsSpace(c) || c == '<' || c == '>')) break;
    unsigned long code = 0;
    // Whole characters only, so a cut one does not show as bytes that are no UTF-8.
    const std::size_t length = std::max<std::size_t>(Utf8At(std::string_view(mData, mSize), end, &code), 1);
    // A character that would cross the limit is left out whole.
    if (end > at && end + length - at > kFoundSize) break;
    end += length;
  }
  return "\"" + Printable(std::string_view(mData + at, end - at)) + "\"";
}

// Counts from the start of the buffer on every call, which is affordable because only messages
// ask. A lone CR does not count as a line here, though the text readers take it for one.
int cXmlLoader::LineAt(std::size_t at) const {
  int line = 1;
  for (std::size_t i = 0; i < at && i < mSize; ++i)
    if (mData[i] == '\n') ++line;
  return line;
}

// Only logs; the caller must return false itself to stop the parse.
void cXmlLoader::Error(std::size_t at, const char* format, ...) {
  char message[kErrorBufferSize];
  va_list args;
  va_start(args, format);
  // A longer message is cut to the buffer and still ends in a zero.
  vsnprintf(message, sizeof message, format, args);
  va_end(args);
  SetLogLocation(kLogPlain, kErrorSource, kErrorLine);
  if (mSource.empty())
    LogMessage("XML line %d: %s\n", LineAt(at), message);
  else
    LogMessage("XML '%s' line %d: %s\n", mSource.c_str(), LineAt(at), message);
}

// The caller owns the returned root. A loader cannot parse twice: the position, mRootSeen and the
// open elements are not reset, and after a failure mRoot points to a deleted node.
cXmlNode* cXmlLoader::Parse() {
  mRoot = new cXmlNode(cNameId());
  auto fail = [&]() {
    delete mRoot;
    // Leaves the stream near the fault. After a conversion to UTF-8 the position can lie beyond
    // the stream's own size, so it is limited to that.
    mStream.Seek(static_cast<std::int64_t>(std::min<std::size_t>(mPos, mStream.Size())), cStream::kBegin);
    return nullptr;
  };
  if (LooksAt("\xFF\xFE") || LooksAt("\xFE\xFF")) {
    Error(mPos, "the text is UTF-16, which is not read: found %s", Found(mPos).c_str());
    return fail();
  }
  // Without its mark a UTF-16 text shows by the zero bytes beside its first characters,
  // which XML never holds.
  auto ascii = [this](std::size_t ahead) {
    return Peek(ahead) != 0 && static_cast<unsigned char>(Peek(ahead)) < 0x80;
  };
  // Catches '<' 0 '?' 0 and the same with the zeros first. Four bytes must be there because Peek
  // also gives 0 past the end, which would pass for a zero byte.
  if (mSize - mPos >= 4 && ((ascii(0) && Peek(1) == 0 && ascii(2) && Peek(3) == 0) ||
                            (Peek(0) == 0 && ascii(1) && Peek(2) == 0 && ascii(3)))) {
    Error(mPos, "the text is UTF-16 without a byte order mark, which is not read");
    return fail();
  }
  const bool byteOrderMark = LooksAt("\xEF\xBB\xBF");
  // The mark has to be skipped first, or the test for the declaration below would not match.
  if (byteOrderMark) mPos += 3;
  // The character after "<?xml" is tested so that an instruction such as <?xml-stylesheet is left
  // to the loop. A conversion happens in here, before any view into the text is held.
  if (LooksAt("<?xml") && (IsSpace(Peek(5)) || Peek(5) == '?') && !ReadDeclaration(byteOrderMark)) return fail();
  while (!AtEnd()) {
    if (mData[mPos] != '<') {
      if (!ReadText()) return fail();
      continue;
    }
    const std::size_t tag = mPos;
    bool read;
    // Longer openings come before their own beginnings: "<!" would otherwise catch comments, CDATA
    // and the DOCTYPE, and the start tag takes whatever is left.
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
    // Names the innermost open element, the last one in mOpened, and points to its start tag.
    Error(mOpened.back().tag, "the text ends with the element <%s> that starts here still open",
          Printable(mOpened.back().name).c_str());
    return fail();
  }
  mStream.Seek(static_cast<std::int64_t>(mStream.Size()), cStream::kBegin);
  return mRoot;
}
