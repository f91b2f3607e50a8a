// The parser behind cXmlDocument; lives for one parse only. It reads the XML the engine's
// data files are written in: names end at a blank or at '"', '\'', '/', '<', '=', '>';
// values are quoted with double or single quotes, may hold "[[ ]]" raw sections and
// entities; element text comes right after its open tag, is trimmed and decodes
// entities; comments, CDATA, processing instructions and a DOCTYPE without an internal
// subset are taken. A text that ends before the document does is damaged, never a tree.
#pragma once

#include <cstddef>
#include <string>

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

 private:
  bool AtEnd() const { return mPos >= mSize; }
  char Peek(std::size_t ahead = 0) const { return mPos + ahead < mSize ? mData[mPos + ahead] : 0; }
  bool LooksAt(const char* text) const;
  void SkipBlanks();
  std::string ReadName();
  // The value after its opening quote; false when the text ends inside it.
  bool ReadQuoted(char quote, std::string* value);
  // Appends the element text up to the next '<'; the first piece is trimmed at its start.
  void ReadText(cXmlNode* element, bool first, bool afterCdata);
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
