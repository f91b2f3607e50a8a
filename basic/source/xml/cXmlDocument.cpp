#include "basic/source/xml/cXmlDocument.h"

#include <algorithm>
#include <unordered_set>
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

void AppendReference(std::string& out, unsigned char c) { out += "&#" + std::to_string(c) + ";"; }

// Attribute values, as this reader and any XML reader take them back: markup characters
// as entities, blanks other than the space as references (a reader turns them into
// spaces), and a '[' that another follows as a reference, since "[[" opens a raw section
// here.
void AppendAttributeValue(std::string& out, const std::string& value) {
  for (std::size_t i = 0; i < value.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(value[i]);
    if (c == '&')
      out += "&amp;";
    else if (c == '"')
      out += "&quot;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c < 32)
      AppendReference(out, c);
    else if (c == '[' && i + 1 < value.size() && value[i + 1] == '[')
      out += "&#91;";
    else
      out += static_cast<char>(c);
  }
}

// Element text: the reader trims blanks written as they are, so blanks at either end
// are written as references; markup characters as entities; a carriage return as a
// reference, since a reader takes one written as it is for a line feed.
void AppendText(std::string& out, const std::string& text) {
  auto blank = [](unsigned char c) { return c <= 32; };
  std::size_t begin = 0, end = text.size();
  while (begin < end && blank(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && blank(static_cast<unsigned char>(text[end - 1]))) --end;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const bool edge = i < begin || i >= end;
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (edge || (c < 32 && c != '\t' && c != '\n'))
      AppendReference(out, c);
    else
      out += static_cast<char>(c);
  }
}

void AppendIndent(std::string& out, std::size_t depth) { out.append(std::min(depth, kMaxIndent), '\t'); }

// The start tag, its attributes and its text; false for an element written whole as
// "<name/>".
bool WriteStart(std::string& out, cNameTable* names, const cXmlNode& node, std::size_t depth, bool indent) {
  if (indent) AppendIndent(out, depth);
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
  bool indent = true;
  for (;;) {
    const bool hasContent = WriteStart(out, names, *node, open.size(), indent);
    indent = true;
    if (hasContent) {
      if (node->GetFirstChild()) {
        open.push_back(node);
        // Blanks between a text and the first child would join the text for an XML reader.
        if (node->GetText().empty())
          out += '\n';
        else
          indent = false;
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

bool cXmlDocument::IsWritable() const {
  cNameTable* names = cNameTable::Instance();
  cLockGuard guard(&names->Lock());
  auto goodName = [names](cNameId id) { return names->IsXmlName(id); };
  auto goodText = [](const std::string& text) { return cXmlLoader::FindUnheldCharacter(text) == std::string::npos; };
  std::vector<const cXmlNode*> pending{&mRoot};
  std::unordered_set<int> seen;
  while (!pending.empty()) {
    const cXmlNode* node = pending.back();
    pending.pop_back();
    if (!goodName(node->GetName()) || !goodText(node->GetText())) return false;
    // XML holds each attribute of an element once.
    seen.clear();
    for (const cXmlNode* a = node->GetFirstAttribute(); a; a = a->GetNext())
      if (!goodName(a->GetName()) || !goodText(a->GetText()) || !seen.insert(a->GetName().Value()).second) return false;
    for (const cXmlNode* child = node->GetFirstChild(); child; child = child->GetNext()) pending.push_back(child);
  }
  return true;
}

std::string cXmlDocument::ToText() const {
  if (!IsWritable()) return std::string();
  std::string out = kHeader;
  WriteNode(out, mRoot);
  return out;
}

bool cXmlDocument::Save(cStream& stream) const {
  const std::string text = ToText();
  if (text.empty()) return false;
  stream.SetSize(0);
  stream.Seek(0, cStream::kBegin);
  return stream.Write(text.data(), static_cast<std::uint32_t>(text.size())) == text.size();
}

bool cXmlDocument::SaveFile(const std::string& path) const {
  cMemoryStream memory;
  const std::string text = ToText();
  if (text.empty()) return false;
  memory.Write(text.data(), static_cast<std::uint32_t>(text.size()));
  return SaveFileLocked(path, nullptr, memory);
}
