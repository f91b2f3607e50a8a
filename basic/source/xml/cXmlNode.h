// One element or attribute of an XML tree. Names are interned ids; texts and attribute
// values are UTF-8 byte strings. A node owns its child and attribute lists.
#pragma once

#include <string>

#include "basic/source/win32/cNameId.h"

class cXmlNode {
 public:
  // The two lists a node keeps.
  enum List { kChildren, kAttributes };

  explicit cXmlNode(cNameId name = cNameId()) : mName(name) {}
  virtual ~cXmlNode();
  cXmlNode(const cXmlNode&) = delete;
  cXmlNode& operator=(const cXmlNode&) = delete;

  cNameId GetName() const { return mName; }
  void SetName(cNameId name) { mName = name; }
  const std::string& GetText() const { return mText; }
  void SetText(const std::string& text) { mText = text; }
  cXmlNode* GetParent() const { return mParent; }
  cXmlNode* GetNext() const { return mNext; }
  cXmlNode* GetPrevious() const { return mPrevious; }
  cXmlNode* GetFirstChild() const { return mFirstChild; }
  cXmlNode* GetFirstAttribute() const { return mFirstAttribute; }

  // Linear walks; null when there is none.
  cXmlNode* FindChild(cNameId name) const;
  cXmlNode* FindAttribute(cNameId name) const;
  // A new node at the end of the list.
  cXmlNode* AddChild(cNameId name);
  cXmlNode* AddAttribute(cNameId name);

  // Links the node at the end of the list and makes this node its parent; constant time,
  // so a reader appending sibling after sibling stays linear.
  void Append(List list, cXmlNode* node);
  // Takes the node out of the list and clears its parent; false (and nothing changed)
  // when it was not in it.
  bool Unlink(List list, cXmlNode* node);
  // Takes the node from its parent's children and makes it this node's last child.
  void Adopt(cXmlNode* node);
  // Deletes every child, then every attribute.
  void Clear();
  // Exchanges name, text and both lists; the two nodes' own links stay.
  void Swap(cXmlNode& other);

 private:
  cXmlNode*& Head(List list) { return list == kChildren ? mFirstChild : mFirstAttribute; }
  cXmlNode*& Tail(List list) { return list == kChildren ? mLastChild : mLastAttribute; }

  cNameId mName;
  std::string mText;
  cXmlNode* mParent = nullptr;
  cXmlNode* mNext = nullptr;
  cXmlNode* mPrevious = nullptr;
  cXmlNode* mFirstChild = nullptr;
  cXmlNode* mFirstAttribute = nullptr;
  // The ends of the two lists; null exactly when the list is empty.
  cXmlNode* mLastChild = nullptr;
  cXmlNode* mLastAttribute = nullptr;
};

// The attribute's value, or the default when the element has no such attribute.
std::string GetAttributeString(const cXmlNode* node, cNameId name, const std::string& defaultValue);
