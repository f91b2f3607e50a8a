/*
 * Keeps an XML tree's links consistent as nodes are added, moved, swapped and deleted. Children
 * and attributes hang in two doubly linked lists that use the same sibling and parent pointers, so
 * a node can be in one list at a time. Append and Unlink do the linking the adding and adopting
 * methods rest on. Clear, which the destructor also runs, frees everything below a node; a listed
 * node must be unlinked before it is deleted on its own.
 */
#include "basic/source/xml/cXmlNode.h"

#include <vector>

cXmlNode::~cXmlNode() { Clear(); }

cXmlNode* cXmlNode::FindChild(cNameId name) const {
  for (cXmlNode* child = mFirstChild; child; child = child->mNext)
    if (child->mName == name) return child;
  return nullptr;
}

cXmlNode* cXmlNode::FindAttribute(cNameId name) const {
  for (cXmlNode* attribute = mFirstAttribute; attribute; attribute = attribute->mNext)
    if (attribute->mName == name) return attribute;
  return nullptr;
}

cXmlNode* cXmlNode::AddChild(cNameId name) {
  auto* node = new cXmlNode(name);
  Append(kChildren, node);
  return node;
}

cXmlNode* cXmlNode::AddAttribute(cNameId name) {
  auto* node = new cXmlNode(name);
  Append(kAttributes, node);
  return node;
}

void cXmlNode::Append(List list, cXmlNode* node) {
  cXmlNode*& tail = Tail(list);
  node->mParent = this;
  node->mNext = nullptr;
  node->mPrevious = tail;
  if (tail)
    tail->mNext = node;
  else
    Head(list) = node;
  tail = node;
}

// The parent does not tell which list holds the node, so the walk settles it: an attribute looked
// for among the children gives false.
bool cXmlNode::Unlink(List list, cXmlNode* node) {
  if (!node || node->mParent != this) return false;
  cXmlNode*& head = Head(list);
  for (cXmlNode* walk = head; walk; walk = walk->mNext) {
    if (walk != node) continue;
    if (node->mPrevious)
      node->mPrevious->mNext = node->mNext;
    else
      head = node->mNext;
    if (node->mNext)
      node->mNext->mPrevious = node->mPrevious;
    else
      Tail(list) = node->mPrevious;
    node->mNext = node->mPrevious = nullptr;
    node->mParent = nullptr;
    return true;
  }
  return false;
}

// A node that is already a child here moves to the end.
void cXmlNode::Adopt(cXmlNode* node) {
  if (node->mParent) node->mParent->Unlink(kChildren, node);
  Append(kChildren, node);
}

void cXmlNode::Clear() {
  // Deletes without recursion, so a deeply nested document cannot exhaust the stack.
  std::vector<cXmlNode*> doomed;
  auto take = [&doomed](cXmlNode*& head, cXmlNode*& tail) {
    // Siblings are all noted while still alive, and the emptied ends leave the destructor's own
    // Clear nothing to do.
    for (cXmlNode* node = head; node; node = node->mNext) doomed.push_back(node);
    head = tail = nullptr;
  };
  take(mFirstChild, mLastChild);
  take(mFirstAttribute, mLastAttribute);
  while (!doomed.empty()) {
    cXmlNode* node = doomed.back();
    doomed.pop_back();
    take(node->mFirstChild, node->mLastChild);
    take(node->mFirstAttribute, node->mLastAttribute);
    delete node;
  }
}

void cXmlNode::Swap(cXmlNode& other) {
  std::swap(mName, other.mName);
  mText.swap(other.mText);
  std::swap(mFirstChild, other.mFirstChild);
  std::swap(mFirstAttribute, other.mFirstAttribute);
  std::swap(mLastChild, other.mLastChild);
  std::swap(mLastAttribute, other.mLastAttribute);
  // Each list now hangs from the other node, while its members still name the old parent.
  for (cXmlNode* owner : {this, &other}) {
    for (cXmlNode* node = owner->mFirstChild; node; node = node->mNext) node->mParent = owner;
    for (cXmlNode* node = owner->mFirstAttribute; node; node = node->mNext) node->mParent = owner;
  }
}

std::string GetAttributeString(const cXmlNode* node, cNameId name, const std::string& defaultValue) {
  // A null node gives the default; an attribute that is present but empty gives its empty text.
  const cXmlNode* attribute = node ? node->FindAttribute(name) : nullptr;
  return attribute ? attribute->GetText() : defaultValue;
}
