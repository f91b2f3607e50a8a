#include "basic/source/xml/cXmlDocument.h"

#include <algorithm>
#include <vector>

#include "basic/source/cFileStream.h"
#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/cNameTable.h"
#include "basic/source/xml/cXmlLoader.h"

namespace {
const char kHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
// Deeper levels are not indented further: the reader skips the blanks between tags, and
// a deep tree would otherwise be mostly tabs.
constexpr std::size_t kMaxIndent = 16;

// Attribute values, as the reader takes them back: it decodes &amp; and &quot; and
// starts a raw section at "[[" (up to "]]"), so a '[' that another '[' follows is
// written as a raw section holding just that '['.
void AppendAttributeValue(std::string& out, const std::string& value) {
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '&')
      out += "&amp;";
    else if (c == '"')
      out += "&quot;";
    else if (c == '[' && i + 1 < value.size() && value[i + 1] == '[')
      out += "[[[]]";
    else
      out += c;
  }
}

// Element text: the reader takes plain text up to the next '<' and trims blanks, so
// text with a '<' or with blanks at either end goes into a raw section, which it
// takes as it stands.
void AppendText(std::string& out, const std::string& text) {
  if (text.empty()) return;
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  if (text.find('<') == std::string::npos && !blank(text.front()) && !blank(text.back())) {
    out += text;
    return;
  }
  out += "<![CDATA[";
  out += text;
  out += "]]>";
}

void AppendIndent(std::string& out, std::size_t depth) { out.append(std::min(depth, kMaxIndent), '\t'); }

// The start tag, its attributes and its text; false for an element written whole as
// "<name/>".
bool WriteStart(std::string& out, cNameTable* names, const cXmlNode& node, std::size_t depth) {
  AppendIndent(out, depth);
  out += '<';
  out += names->FindString(node.GetName());
  for (const cXmlNode* attribute = node.GetFirstAttribute(); attribute; attribute = attribute->GetNext()) {
    out += ' ';
    out += names->FindString(attribute->GetName());
    out += "=\"";
    AppendAttributeValue(out, attribute->GetText());
    out += '"';
  }
  if (!node.GetFirstChild() && node.GetText().empty()) {
    out += "/>";
    return false;
  }
  out += '>';
  AppendText(out, node.GetText());
  return true;
}

void WriteEnd(std::string& out, cNameTable* names, const cXmlNode& node, std::size_t depth) {
  if (node.GetFirstChild()) {
    out += '\n';
    AppendIndent(out, depth);
  }
  out += "</";
  out += names->FindString(node.GetName());
  out += '>';
}

}  // namespace

cXmlDocument::cXmlDocument(const std::string& rootName) : mRoot(cNameId(rootName)) {}

cXmlDocument::cXmlDocument(cStream& stream, const std::string& source) : mRoot(DefaultNameId()) {
  Load(stream, source);
}

bool cXmlDocument::Load(cStream& stream, const std::string& source) {
  cMemoryStream memory;
  memory.LoadFile(stream);
  return Parse(memory, source);
}

bool cXmlDocument::Parse(cMemoryStream& stream, const std::string& source) {
  mRoot.Clear();
  cXmlLoader loader(stream, source);
  cXmlNode* parsed = loader.Parse();
  if (!parsed) return false;
  mRoot.Swap(*parsed);
  delete parsed;
  return true;
}

void cXmlDocument::WriteNode(std::string& out, const cXmlNode& root) {
  cNameTable* names = cNameTable::Instance();
  cLockGuard guard(&names->Lock());
  // Without recursion: a document as deep as the reader takes must save too.
  std::vector<const cXmlNode*> open;  // the ancestors of node whose end tags are due
  const cXmlNode* node = &root;
  for (;;) {
    if (WriteStart(out, names, *node, open.size())) {
      if (node->GetFirstChild()) {
        open.push_back(node);
        out += '\n';
        node = node->GetFirstChild();
        continue;
      }
      WriteEnd(out, names, *node, open.size());
    }
    // On to the next sibling, closing every element that has none left.
    for (;;) {
      if (open.empty()) return;
      if (node->GetNext()) {
        node = node->GetNext();
        out += '\n';
        break;
      }
      node = open.back();
      open.pop_back();
      WriteEnd(out, names, *node, open.size());
    }
  }
}

std::string cXmlDocument::ToText() const {
  std::string out = kHeader;
  WriteNode(out, mRoot);
  return out;
}

bool cXmlDocument::Save(cStream& stream) const {
  const std::string text = ToText();
  stream.SetSize(0);
  stream.Seek(0, cStream::kBegin);
  return stream.Write(text.data(), static_cast<std::uint32_t>(text.size())) == text.size();
}

bool cXmlDocument::SaveFile(const std::string& path) const {
  cMemoryStream memory;
  const std::string text = ToText();
  memory.Write(text.data(), static_cast<std::uint32_t>(text.size()));
  return SaveFileLocked(path, nullptr, memory);
}
