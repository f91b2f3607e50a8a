// Reads XML files with the engine's reader and compares each tree with the one xmllint
// reads, to see how the reader fares on files that nobody here wrote.
//   xml_check dump FILE...      the engine's tree of each file, exactly (or its refusal)
//   xml_check compare [-v] FILE...   (or the names one a line on stdin)
// compare runs "xmllint --c14n --nonet" on each file and sorts it into: read the same,
// refused by xmllint (not XML: not counted, but those the engine reads all the same
// are), not in the format (text after a child element, a DOCTYPE with an internal
// subset: skipped), refused by the engine (by the first words of its message) and read
// differently. Trees compare element by element:
// name, attributes sorted by name, and the text before the first child, trimmed of
// blanks at both ends as the engine's reader trims it.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/xml/cXmlDocument.h"

namespace {

struct Element {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string text;
  std::vector<Element> children;
};

std::string Printable(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 32 || c == 127 || c == '\\') {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", c);
      out += code;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void DumpSorted(const Element& element, int depth, std::string* out) {
  *out += std::string(depth, ' ') + "<" + Printable(element.name) + ">";
  auto attributes = element.attributes;
  std::sort(attributes.begin(), attributes.end());
  for (const auto& a : attributes) *out += " " + Printable(a.first) + "=[" + Printable(a.second) + "]";
  std::string text = element.text;
  TrimString(text);
  *out += " [" + Printable(text) + "]\n";
  for (const Element& child : element.children) DumpSorted(child, depth + 1, out);
}

Element FromNode(const cXmlNode* node) {
  Element element;
  element.name = node->GetName().Value() < 0 ? std::string() : node->GetName().GetString();
  for (const cXmlNode* a = node->GetFirstAttribute(); a; a = a->GetNext())
    element.attributes.emplace_back(a->GetName().GetString(), a->GetText());
  element.text = node->GetText();
  for (const cXmlNode* child = node->GetFirstChild(); child; child = child->GetNext())
    element.children.push_back(FromNode(child));
  return element;
}

// The exact tree: document order, texts as read.
void DumpExact(const cXmlNode* node, int depth, std::string* out) {
  *out += std::string(depth, ' ') + "<" + Printable(node->GetName().Value() < 0 ? "#none" : node->GetName().GetString()) + ">";
  for (const cXmlNode* a = node->GetFirstAttribute(); a; a = a->GetNext())
    *out += " " + Printable(a->GetName().GetString()) + "=[" + Printable(a->GetText()) + "]";
  *out += " [" + Printable(node->GetText()) + "]\n";
  for (const cXmlNode* child = node->GetFirstChild(); child; child = child->GetNext())
    DumpExact(child, depth + 1, out);
}

bool ReadFile(const std::string& path, std::string* bytes) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  char block[65536];
  std::size_t n;
  while ((n = std::fread(block, 1, sizeof block, file)) > 0) bytes->append(block, n);
  std::fclose(file);
  return true;
}

// The engine's reading: true with the tree, or false with the message it logged.
bool EngineRead(const std::string& path, const std::string& bytes, cXmlDocument* document, std::string* message) {
  cMemoryStream stream;
  stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  stream.Seek(0, cStream::kBegin);
  std::string before;
  ReadFile(GetLogPath(), &before);
  const bool read = document->Parse(stream, path);
  std::string after;
  ReadFile(GetLogPath(), &after);
  *message = after.substr(std::min(before.size(), after.size()));
  return read;
}

// --- The canonical form xmllint writes ------------------------------------------------
// Elements with all attributes in double quotes, texts escaped with &amp; &lt; &gt;
// &quot; and &#xN;, comments and processing instructions, no DOCTYPE and no CDATA.
class CanonicalReader {
 public:
  explicit CanonicalReader(const std::string& text) : mText(text) {}

  // False when the text is not in the canonical form (which would be a fault here).
  bool Read(Element* root, bool* textAfterChild) {
    *textAfterChild = false;
    std::vector<Element*> open;
    bool haveRoot = false;
    while (mPos < mText.size()) {
      if (mText.compare(mPos, 4, "<!--") == 0) {
        const std::size_t end = mText.find("-->", mPos + 4);
        if (end == std::string::npos) return false;
        mPos = end + 3;
      } else if (mText.compare(mPos, 2, "<?") == 0) {
        const std::size_t end = mText.find("?>", mPos + 2);
        if (end == std::string::npos) return false;
        mPos = end + 2;
      } else if (mText.compare(mPos, 2, "</") == 0) {
        const std::size_t end = mText.find('>', mPos);
        if (end == std::string::npos || open.empty()) return false;
        if (mText.substr(mPos + 2, end - mPos - 2) != open.back()->name) return false;
        open.pop_back();
        mPos = end + 1;
      } else if (mText[mPos] == '<') {
        ++mPos;
        Element element;
        element.name = Name();
        while (mPos < mText.size() && mText[mPos] == ' ') {
          ++mPos;
          std::string name = Name();
          if (mText.compare(mPos, 2, "=\"") != 0) return false;
          mPos += 2;
          const std::size_t end = mText.find('"', mPos);
          if (end == std::string::npos) return false;
          element.attributes.emplace_back(name, Unescape(mText.substr(mPos, end - mPos)));
          mPos = end + 1;
        }
        if (mPos >= mText.size() || mText[mPos] != '>') return false;
        ++mPos;
        Element* placed;
        if (open.empty()) {
          if (haveRoot) return false;
          *root = element;
          haveRoot = true;
          placed = root;
        } else {
          open.back()->children.push_back(element);
          placed = &open.back()->children.back();
        }
        open.push_back(placed);
      } else {
        const std::size_t end = std::min(mText.find('<', mPos), mText.size());
        const std::string text = Unescape(mText.substr(mPos, end - mPos));
        mPos = end;
        if (open.empty()) continue;  // the line feeds between top-level nodes
        Element* element = open.back();
        if (element->children.empty()) {
          element->text += text;
        } else {
          std::string trimmed = text;
          TrimString(trimmed);
          if (!trimmed.empty()) *textAfterChild = true;
        }
      }
    }
    return haveRoot && open.empty();
  }

 private:
  std::string Name() {
    const std::size_t start = mPos;
    while (mPos < mText.size() && mText[mPos] != ' ' && mText[mPos] != '>' && mText[mPos] != '=') ++mPos;
    return mText.substr(start, mPos - start);
  }

  static std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '&') {
        out += text[i];
        continue;
      }
      const std::size_t end = text.find(';', i);
      const std::string entity = text.substr(i + 1, end - i - 1);
      i = end;
      if (entity == "amp") out += '&';
      else if (entity == "lt") out += '<';
      else if (entity == "gt") out += '>';
      else if (entity == "quot") out += '"';
      else if (entity.size() > 2 && entity[0] == '#' && entity[1] == 'x') out += static_cast<char>(std::stoi(entity.substr(2), nullptr, 16));
    }
    return out;
  }

  const std::string& mText;
  std::size_t mPos = 0;
};

std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

// xmllint's canonical text of the file; false when xmllint refuses it.
bool XmllintRead(const std::string& path, std::string* canonical) {
  // From stdin and with no catalog, so that xmllint adds no attribute defaults from a DTD:
  // the tree compared is what the file holds.
  const std::string command =
      "XML_CATALOG_FILES=/nonexistent xmllint --c14n --nonet - < " + ShellQuoted(path) + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  char block[65536];
  std::size_t n;
  while ((n = std::fread(block, 1, sizeof block, pipe)) > 0) canonical->append(block, n);
  return pclose(pipe) == 0;
}

bool HasInternalSubset(const std::string& bytes) {
  const std::size_t doctype = bytes.find("<!DOCTYPE");
  if (doctype == std::string::npos) return false;
  const std::size_t bracket = bytes.find('[', doctype);
  return bracket != std::string::npos && bracket < bytes.find('>', doctype);
}

// The reason of a refusal: the message without the file's name, its line and what
// was found.
std::string Reason(const std::string& message) {
  std::string reason = message.substr(0, message.find('\n'));
  const std::size_t colon = reason.find(": ");
  if (reason.compare(0, 4, "XML ") == 0 && colon != std::string::npos) reason = reason.substr(colon + 2);
  for (const char* cut : {" but found", "Looking for name", "'", "\""}) {
    const std::size_t at = reason.find(cut, 1);
    if (at != std::string::npos) reason = reason.substr(0, at + (std::string(cut) == "Looking for name" ? 16 : 0));
  }
  TrimString(reason);
  return reason;
}

int Compare(const std::vector<std::string>& files, bool verbose) {
  int total = 0, same = 0, notXml = 0, readThoughNotXml = 0, notFormat = 0, different = 0;
  std::map<std::string, int> refused;
  for (const std::string& path : files) {
    std::string bytes;
    if (!ReadFile(path, &bytes)) continue;
    ++total;
    std::string canonical;
    if (!XmllintRead(path, &canonical)) {
      ++notXml;
      // A damaged file that the engine reads all the same gives a tree nobody wrote.
      cXmlDocument document("default");
      std::string message;
      if (EngineRead(path, bytes, &document, &message)) {
        ++readThoughNotXml;
        if (verbose) std::cout << "read though not XML: " << path << "\n";
      }
      continue;
    }
    Element theirs;
    bool textAfterChild = false;
    if (!CanonicalReader(canonical).Read(&theirs, &textAfterChild)) {
      std::cerr << "cannot follow xmllint's output for " << path << "\n";
      ++notXml;
      continue;
    }
    if (textAfterChild || HasInternalSubset(bytes)) {
      ++notFormat;
      if (verbose) std::cout << "not in the format: " << path << "\n";
      continue;
    }
    cXmlDocument document("default");
    std::string message;
    if (!EngineRead(path, bytes, &document, &message)) {
      ++refused[Reason(message)];
      if (verbose) std::cout << "refused: " << path << ": " << message;
      continue;
    }
    std::string mine, expected;
    DumpSorted(FromNode(document.GetRoot()), 0, &mine);
    DumpSorted(theirs, 0, &expected);
    if (mine == expected) {
      ++same;
      continue;
    }
    ++different;
    if (verbose) std::cout << "different: " << path << "\n--- engine\n" << mine << "--- xmllint\n" << expected;
  }
  int refusedTotal = 0;
  for (const auto& entry : refused) refusedTotal += entry.second;
  std::cout << "files: " << total << "\n"
            << "not XML for xmllint (not counted): " << notXml << "\n"
            << "  of them read by the engine all the same: " << readThoughNotXml << "\n"
            << "not in the format (skipped): " << notFormat << "\n"
            << "compared: " << total - notXml - notFormat << "\n"
            << "  read as xmllint reads them: " << same << "\n"
            << "  read differently: " << different << "\n"
            << "  refused: " << refusedTotal << "\n";
  for (const auto& entry : refused) std::cout << "    " << entry.second << "  " << entry.first << "\n";
  return 0;
}

}  // namespace

int Dump(const std::vector<std::string>& files);

int main(int argc, char** argv) {
  // The reader's messages go to a log of the tool's own, read back after each file.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("xml_check." + std::to_string(std::random_device()()));
  if (!std::filesystem::create_directory(folder)) return 2;
  ResetLog();
  SetLogFolder(folder.string() + "/");
  if (argc < 2) {
    std::cerr << "usage: xml_check dump FILE... | xml_check compare [-v] [FILE...]\n";
    return 2;
  }
  const std::string mode = argv[1];
  std::vector<std::string> files;
  bool verbose = false;
  for (int i = 2; i < argc; ++i) {
    if (std::string(argv[i]) == "-v") verbose = true;
    else files.push_back(argv[i]);
  }
  if (files.empty())
    for (std::string line; std::getline(std::cin, line);)
      if (!line.empty()) files.push_back(line);
  int status = 2;
  if (mode == "compare") status = Compare(files, verbose);
  if (mode == "dump") status = Dump(files);
  std::filesystem::remove_all(folder);
  return status;
}

int Dump(const std::vector<std::string>& files) {
  for (const std::string& path : files) {
    std::string bytes;
    if (!ReadFile(path, &bytes)) continue;
    cXmlDocument document("default");
    std::string message;
    const bool read = EngineRead(path, bytes, &document, &message);
    std::string out;
    DumpExact(document.GetRoot(), 0, &out);
    std::cout << "== " << path << (read ? "\n" : "\nrefused\n") << out;
  }
  return 0;
}
