// An XML document: one root element that owns the tree. Reads through cXmlLoader and
// writes the engine's layout: a header line, one element per line, tab indents, no line
// feed after the root.
#pragma once

#include <string>

#include "basic/source/xml/cXmlNode.h"

class cStream;
class cMemoryStream;

class cXmlDocument {
 public:
  // An empty root of that name.
  explicit cXmlDocument(const std::string& rootName);
  // Root "default", then Load; the source names the file or resource in messages.
  explicit cXmlDocument(cStream& stream, const std::string& source = std::string());
  virtual ~cXmlDocument() = default;
  cXmlDocument(const cXmlDocument&) = delete;
  cXmlDocument& operator=(const cXmlDocument&) = delete;

  cXmlNode* GetRoot() { return &mRoot; }
  const cXmlNode* GetRoot() const { return &mRoot; }

  // Reads the whole stream and parses it.
  bool Load(cStream& stream, const std::string& source = std::string());
  // Replaces the tree; on a parse error (logged with the source, the line and what was
  // found) the root stays empty under its old name.
  bool Parse(cMemoryStream& stream, const std::string& source = std::string());
  // Whether XML can hold the tree: every name is an XML name, every text and value is
  // UTF-8 of characters XML holds, no element has an attribute twice. The unnamed root
  // of a text without elements is no element, so such a tree is not writable: XML has no
  // document without one.
  bool IsWritable() const;
  // Empties the stream and writes the document into it; false when a write fell short,
  // or (nothing written) when the tree is not writable.
  bool Save(cStream& stream) const;
  // Replaces the file safely (temporary file, sync, rename): a failed save leaves the old
  // file as it was. False when it could not be written.
  bool SaveFile(const std::string& path) const;
  // The document's text as Save writes it; empty when the tree is not writable.
  std::string ToText() const;

 private:
  // The element and its subtree, indented by depth.
  static void WriteNode(std::string& out, const cXmlNode& root);

  cXmlNode mRoot;
};
