#include "basic/source/xml/cXmlLoader.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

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
constexpr std::size_t kTokenReserve = 1000;

const std::string& NameText(cNameId name) { return cNameTable::Instance()->GetString(name); }

}  // namespace

cXmlLoader::cXmlLoader(cMemoryStream& stream) : mStream(stream) { mToken.reserve(kTokenReserve); }

bool cXmlLoader::IsSpace(char c) { return c == 0 || c == 9 || c == 10 || c == 13 || c == 32; }

bool cXmlLoader::IsDelimiter(char c) {
  return c == ' ' || c == '"' || c == '/' || c == '<' || c == '=' || c == '>';
}

void cXmlLoader::ReadChar() {
  if (mStream.Read(&mChar, 1) != 1) mChar = 0;
}

bool cXmlLoader::IsEof() { return mStream.IsEof(); }

bool cXmlLoader::SkipSpaces() {
  while (IsSpace(mChar) && !IsEof()) ReadChar();
  return IsEof();
}

bool cXmlLoader::NextToken() {
  mToken.clear();
  SkipSpaces();
  mToken += mChar;
  if (IsDelimiter(mChar)) {
    ReadChar();
  } else {
    ReadChar();
    while (!IsEof() && !IsDelimiter(mChar)) {
      mToken += mChar;
      ReadChar();
    }
  }
  return !IsEof();
}

bool cXmlLoader::SkipPast(const char* text) {
  bool more;
  do {
    more = NextToken();
  } while (more && mToken != text);
  return more;
}

std::string cXmlLoader::ReadQuoted() {
  SkipSpaces();
  while (mChar != '"' && !IsEof()) ReadChar();
  std::string value;
  bool raw = false;
  ReadChar();
  while (!IsEof()) {
    if (!raw && mChar == '[') {
      ReadChar();
      if (mChar == '[') {
        raw = true;
        ReadChar();
        continue;
      }
      value += '[';
    } else if (raw && mChar == ']') {
      ReadChar();
      if (mChar == ']') {
        raw = false;
        ReadChar();
        continue;
      }
      value += ']';
    }
    if (!raw && mChar == '"') break;
    if (mChar == '&') {
      std::string entity;
      while (mChar != ';') {
        entity += mChar;
        if (IsEof()) break;
        ReadChar();
      }
      if (entity == "&quot")
        mChar = '"';
      else if (entity == "&amp")
        mChar = '&';
      else if (entity == "&#xD")
        mChar = '\n';
    }
    value += mChar;
    ReadChar();
  }
  mChar = 0;
  return value;
}

std::string cXmlLoader::ReadText() {
  SkipSpaces();
  std::string text;
  while (mChar != '<') {
    text += mChar;
    if (IsEof()) break;
    ReadChar();
  }
  TrimString(text);
  return text;
}

bool cXmlLoader::ReadRaw(std::string* text) {
  while (true) {
    if (mChar == ']') {
      if (IsEof()) return false;
      ReadChar();
      if (mChar == ']') return true;
      *text += ']';
      continue;
    }
    *text += mChar;
    if (IsEof()) return false;
    ReadChar();
  }
}

void cXmlLoader::Error(const char* format, ...) {
  char message[kErrorBufferSize];
  va_list args;
  va_start(args, format);
  vsnprintf(message, sizeof message, format, args);
  va_end(args);
  SetLogLocation(kLogPlain, kErrorSource, kErrorLine);
  LogMessage("%s\n", message);
}

cXmlNode* cXmlLoader::Parse() {
  auto* root = new cXmlNode(cNameId());
  cXmlNode* current = nullptr;
  int state = 0;
  bool failed = false;
  bool more = NextToken();
  while (more && !failed) {
    const cNameId token(mToken);
    switch (state) {
      case 0:
        if (mToken == "<")
          state = 1;
        else if (mToken.compare(0, 3, "\xEF\xBB\xBF") == 0) {
          // A byte-order mark: skipped.
        } else {
          Error("XmlError::Open tag waiting, but found :%s\n", mToken.c_str());
          failed = true;
        }
        break;
      case 1:
        if (mToken == "/") {
          state = 2;
        } else if (mToken == "?xml" || mToken == "!DOCTYPE") {
          SkipPast(">");
          state = 0;
        } else if (mToken == "!--") {
          if (SkipPast("--")) SkipPast(">");
          state = 0;
        } else if (mToken == "![CDATA[") {
          if (!current) {
            // Nothing is open to take the text.
            Error("Xml::Raw section found outside of any node\n");
            failed = true;
            break;
          }
          std::string text;
          if (ReadRaw(&text)) current->SetText(text);
          SkipPast(">");
          state = 0;
        } else {
          if (!current) {
            root->SetName(token);
            current = root;
          } else {
            auto* node = new cXmlNode(token);
            current->Adopt(node);
            current = node;
          }
          state = 3;
        }
        break;
      case 2:
        if (!current) {
          Error("Xml::Closing tag %s found outside of any node\n", mToken.c_str());
          failed = true;
        } else if (token == current->GetName()) {
          current = current->GetParent();
          SkipPast(">");
          state = 0;
        } else {
          Error("Xml::Looking for name %s but found\n", NameText(current->GetName()).c_str());
          failed = true;
        }
        break;
      case 3:
        if (mToken == "/") {
          // The ">" must follow the slash directly: "/ >" is no close.
          const bool direct = mChar == '>';
          NextToken();
          if (!direct || mToken != ">") {
            Error("Xml::Missed close branch in node %s\n", NameText(current->GetName()).c_str());
            failed = true;
            break;
          }
          current = current->GetParent();
          state = 0;
        } else if (mToken == ">") {
          current->SetText(ReadText());
          state = 0;
        } else {
          cXmlNode* attribute = current->AddAttribute(token);
          NextToken();
          if (mToken != "=") {
            Error("Xml::Expected '=' but found %s\n", mToken.c_str());
            failed = true;
            break;
          }
          attribute->SetText(ReadQuoted());
        }
        break;
    }
    if (!failed) more = NextToken();
  }
  if (failed) {
    delete root;
    return nullptr;
  }
  return root;
}
