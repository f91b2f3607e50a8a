// The tokenizing parser behind cXmlDocument; lives for one parse only. Its tokenizing
// rules are the format the engine's data files are written to: names run up to the next
// delimiter (space, '"', '/', '<', '=', '>'), values are quoted with "[[ ]]" raw sections
// and three entities, element text comes right after its open tag and is trimmed.
#pragma once

#include <string>

class cMemoryStream;
class cXmlNode;

class cXmlLoader {
 public:
  explicit cXmlLoader(cMemoryStream& stream);

  // The new root, or null after a logged parse error. The end of the stream is never an
  // error: the tree built so far is returned.
  cXmlNode* Parse();

  static bool IsSpace(char c);
  static bool IsDelimiter(char c);

 private:
  void ReadChar();
  bool IsEof();
  bool SkipSpaces();
  bool NextToken();
  // Skips tokens up to and including a token equal to the text; false at the end.
  bool SkipPast(const char* text);
  std::string ReadQuoted();
  std::string ReadText();
  // The text of a raw section; false when the stream ends before it is closed.
  bool ReadRaw(std::string* text);
  void Error(const char* format, ...) __attribute__((format(printf, 2, 3)));

  cMemoryStream& mStream;
  std::string mToken;
  char mChar = 0;
};
