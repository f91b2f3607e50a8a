// The parser behind cXmlDocument; lives for one parse only. It reads the XML the engine's
// data files are written in, in one pass, one small reader per construct: names end at a
// blank or at '"', '\'', '/', '<', '=', '>' and must be XML names; values are quoted with
// double or single quotes, may hold "[[ ]]" raw sections and entities; element text comes
// before the first child, is trimmed and decodes entities; comments, CDATA, processing
// instructions and a DOCTYPE without an internal subset are taken. A text that ends
// before the document does, and one that XML refuses (a character it has no place for,
// "--" in a comment, a second root, an attribute twice), is damaged, never a tree. Line
// ends read as line feeds. A text declared ISO-8859-1, windows-1252 or US-ASCII is
// converted to UTF-8 first; any other encoding but UTF-8 is refused.
// Its files: cXmlLoader.cpp the document, its elements (tags, text, values, references)
// and the messages, one unit so the hot path inlines; ...Markup.cpp comments, processing
// instructions, CDATA and the DOCTYPE; ...Encoding.cpp the declaration and the
// conversion; ...Characters.cpp the character and name checks; XmlScan.h the byte
// classes the scans share.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "basic/source/win32/cNameId.h"

class cMemoryStream;
class cNameTable;
class cXmlNode;

class cXmlLoader {
 public:
  // The source names the file or resource in messages; it may be empty.
  explicit cXmlLoader(cMemoryStream& stream, const std::string& source = std::string());

  // The new root, or null after a logged message that names the source, the line and
  // what was found. A text without any element (empty, or only blanks, comments and a
  // header) gives an unnamed empty root.
  cXmlNode* Parse();

  // Inline: the scans ask them at nearly every byte.
  static bool IsSpace(char c) { return c == 9 || c == 10 || c == 13 || c == 32; }
  static bool IsDelimiter(char c) {
    return IsSpace(c) || c == '"' || c == '\'' || c == '/' || c == '<' || c == '=' || c == '>';
  }
  // Whether XML can hold the code point, raw or as a reference.
  static bool IsXmlCharacter(unsigned long code);
  // The length of the UTF-8 sequence at the position, with its code; 0 when the bytes
  // there are no UTF-8 (cut, overlong, a surrogate, beyond U+10FFFF).
  static std::size_t Utf8At(std::string_view text, std::size_t at, unsigned long* code);
  // Where the first byte stands that starts no character XML holds; npos when none.
  static std::size_t FindUnheldCharacter(std::string_view text);
  // Whether the name is an XML name (a letter, '_' or ':' first; then also digits,
  // '-', '.' and the combining marks).
  static bool IsXmlName(std::string_view name);
  // The bytes as a message shows them: control bytes and bytes that are no UTF-8 as
  // "\xNN".
  static std::string Printable(std::string_view text);

 private:
  // An element whose end tag is due.
  struct Open {
    std::size_t tag;        // where its start tag stands
    std::string_view name;  // as written there
  };

  bool AtEnd() const { return mPos >= mSize; }
  char Peek(std::size_t ahead = 0) const { return mPos + ahead < mSize ? mData[mPos + ahead] : 0; }
  bool LooksAt(const char* text) const;
  // Steps over blanks; whether there were any.
  bool SkipBlanks();
  // The name from the position up to the next delimiter.
  std::string_view ReadName();
  // The length of the character at the position, a byte below 0x20 or above 0x7F; 0,
  // logged, when XML has no place for it or the bytes are no UTF-8.
  std::size_t CharacterAt(std::size_t at);

  // The constructs, each called on its first byte and leaving the position after its
  // last; false after a logged message.
  // The declaration at the start: checks it and converts a text in another encoding.
  bool ReadDeclaration(bool byteOrderMark);
  bool ReadComment(std::size_t tag);
  bool ReadProcessingInstruction(std::size_t tag);
  bool ReadCdata(std::size_t tag);
  bool ReadDoctype(std::size_t tag);
  bool ReadStartTag(std::size_t tag);
  // One attribute of the open tag, at its name; blank says whether one stood before it,
  // attributes how many the tag has so far. Always inlined into the start tag's loop,
  // which is the hot path of every document.
  inline bool ReadAttribute(cNameTable* names, std::size_t tag, bool blank, std::size_t attributes)
      __attribute__((always_inline));
  // Whether the open element has the attribute already.
  inline bool IsGivenTwice(cNameId name, std::size_t attributes);
  bool ReadEndTag(std::size_t tag);
  // Text up to the next '<': the open element's text, or blanks elsewhere.
  bool ReadText();
  // The reference at the '&' under the position, decoded into out; a reference to a
  // character XML has no place for is logged and refused.
  bool ReadReference(std::string* out, bool attribute);
  // How a quoted value ended.
  enum class Quoted { kRead, kTextEnded, kAngle, kLogged };
  // The value after its opening quote, up to the closing one; stops at a '<', which
  // a value holds only as "&lt;" (a quote lost before it, as a rule).
  Quoted ReadQuoted(char quote, std::string* value);
  // Gives the open element the text read so far, trimmed of the blanks written as
  // they are at its end; no element's text is open afterwards.
  void CloseText();
  // The single-byte encodings read besides UTF-8.
  enum class Encoding { kLatin1, kWindows1252, kAscii };
  // Converts the text from the position on to UTF-8; false, logged, for a byte the
  // encoding has no character for.
  bool Convert(std::size_t from, Encoding encoding);

  // What stands at the position, for a message: a short piece, or "the end of the text".
  std::string Found(std::size_t at) const;
  int LineAt(std::size_t at) const;
  void Error(std::size_t at, const char* format, ...) __attribute__((format(printf, 3, 4)));

  const char* mData;
  std::size_t mSize;
  std::size_t mPos;
  std::string mSource;
  cMemoryStream& mStream;
  // The text converted to UTF-8, when it was in another encoding.
  std::string mConverted;

  cXmlNode* mRoot = nullptr;
  cXmlNode* mCurrent = nullptr;  // the element being read, null outside the root
  bool mRootSeen = false;
  bool mDoctypeSeen = false;
  std::vector<Open> mOpened;
  std::unordered_set<int> mSeen;  // the attribute names of a tag that has many
  // The open element's text: it has no child yet. Blanks written as they are do not
  // start it, and those at its end are cut when it closes.
  bool mTextOpen = false;
  bool mTextStarted = false;
  std::size_t mTextKept = 0;  // the text's size up to its last byte that is kept
  std::string mText;
  std::string mValue;  // the attribute value being read
};
