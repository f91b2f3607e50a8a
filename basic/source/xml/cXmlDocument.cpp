#include "basic/source/xml/cXmlDocument.h"

#include "basic/source/cFileStream.h"
#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/cNameTable.h"
#include "basic/source/xml/cXmlLoader.h"

namespace {
const char kHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

void AppendEscaped(std::string& out, const std::string& value) {
  for (char c : value) {
    if (c == '&')
      out += "&amp;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
}
}  // namespace

cXmlDocument::cXmlDocument(const std::string& rootName) : mRoot(cNameId(rootName)) {}

cXmlDocument::cXmlDocument(cStream& stream) : mRoot(DefaultNameId()) { Load(stream); }

bool cXmlDocument::Load(cStream& stream) {
  cMemoryStream memory;
  memory.LoadFile(stream);
  return Parse(memory);
}

bool cXmlDocument::Parse(cMemoryStream& stream) {
  mRoot.Clear();
  cXmlLoader loader(stream);
  cXmlNode* parsed = loader.Parse();
  if (!parsed) return false;
  mRoot.Swap(*parsed);
  delete parsed;
  return true;
}

void cXmlDocument::WriteNode(std::string& out, const cXmlNode& node, const std::string& indent) {
  cNameTable* names = cNameTable::Instance();
  cLockGuard guard(&names->Lock());
  const std::string& name = names->FindString(node.GetName());
  out += indent;
  out += '<';
  out += name;
  for (const cXmlNode* attribute = node.GetFirstAttribute(); attribute; attribute = attribute->GetNext()) {
    out += ' ';
    out += names->FindString(attribute->GetName());
    out += "=\"";
    AppendEscaped(out, attribute->GetText());
    out += '"';
  }
  if (!node.GetFirstChild() && node.GetText().empty()) {
    out += "/>";
    return;
  }
  out += '>';
  out += node.GetText();
  const std::string childIndent = indent + "\t";
  for (const cXmlNode* child = node.GetFirstChild(); child; child = child->GetNext()) {
    out += '\n';
    WriteNode(out, *child, childIndent);
  }
  if (node.GetFirstChild()) {
    out += '\n';
    out += indent;
  }
  out += "</";
  out += name;
  out += '>';
}

std::string cXmlDocument::ToText() const {
  std::string out = kHeader;
  WriteNode(out, mRoot, std::string());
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
