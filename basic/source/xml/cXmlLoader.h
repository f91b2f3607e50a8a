// The parser behind cXmlDocument; lives for one parse only. It reads the XML the engine's
// data files are written in: names end at a blank or at '"', '\'', '/', '<', '=', '>'
// and must be XML names; values are quoted with double or single quotes, may hold
// "[[ ]]" raw sections and entities; element text comes right after its open tag, is
// trimmed and decodes entities; comments, CDATA, processing instructions and a DOCTYPE
// without an internal subset are taken. A text that ends before the document does, and
// one that XML refuses (a character it has no place for, "--" in a comment, a second
// root, an attribute twice), is damaged, never a tree. Line ends read as line feeds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class cMemoryStream;
class cXmlNode;

class cXmlLoader {
 public:
  // The source names the file or resource in messages; it may be empty.
  explicit cXmlLoader(cMemoryStream& stream, const std::string& source = std::string());

  // The new root, or null after a logged message that names the source, the line and
  // what was found. A text without any element (empty, or only blanks, comments and a
  // header) gives an unnamed empty root.
  cXmlNode* Parse();

  static bool IsSpace(char c);
  static bool IsDelimiter(char c);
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
  bool AtEnd() const { return mPos >= mSize; }
  char Peek(std::size_t ahead = 0) const { return mPos + ahead < mSize ? mData[mPos + ahead] : 0; }
  bool LooksAt(const char* text) const;
  void SkipBlanks();
  std::string ReadName();
  // How a quoted value ended.
  enum class Quoted { kRead, kTextEnded, kAngle, kLogged };
  // The value after its opening quote, up to the closing one; stops at a '<', which
  // a value holds only as "&lt;" (a quote lost before it, as a rule).
  Quoted ReadQuoted(char quote, std::string* value);
  // Appends the element text up to the next '<'; the first piece is trimmed at its start.
  // False, logged, for a reference to a character XML has no place for.
  bool ReadText(cXmlNode* element, bool first, bool afterCdata);
  // Decodes the reference at the '&' under *pos into out and steps over it; false,
  // logged, for a reference to a character XML has no place for.
  bool DecodeEntity(std::string_view text, std::size_t base, std::size_t* pos, std::string* out, bool attribute);
  // Where the text next stands from there on; the size when it does not.
  std::size_t FindFrom(std::size_t from, const char* text) const;
  // What stands at the position, for a message: a short piece, or "the end of the text".
  std::string Found(std::size_t at) const;
  int LineAt(std::size_t at) const;
  void Error(std::size_t at, const char* format, ...) __attribute__((format(printf, 3, 4)));

  const char* mData;
  std::size_t mSize;
  std::size_t mPos;
  std::string mSource;
  cMemoryStream& mStream;
};
