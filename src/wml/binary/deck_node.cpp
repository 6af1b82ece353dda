/*
 * Implements lookups and structural edits on the runtime node list. Nodes live in a std::list, so
 * their addresses stay fixed while Append links each one to its neighbours through next_ and
 * previous_. RemoveAfter and RemoveBefore trim from one end and clear the link left dangling on
 * the surviving end node. The free functions walk next() for as long as the depth stays above the
 * root's, or walk previous() backwards to find an earlier node.
 */
#include "wml/binary/deck_node.h"

#include <algorithm>

namespace zephyra::wml {

const std::string* DeckNode::Attribute(AttributeCode attribute) const {
  for (const NodeAttribute& entry : attributes)
    if (entry.code == attribute) return &entry.value;
  return nullptr;
}

bool DeckNode::AddAttribute(AttributeCode attribute, std::string value) {
  if (attributes.size() >= kMaxAttributes) return false;
  attributes.push_back({attribute, std::move(value)});
  return true;
}

// The old last node is read before emplace_back; list insertion moves no existing node, so
// `before` stays valid for the back link.
DeckNode& DeckNodeList::Append(DeckNode node) {
  DeckNode* before = last();
  DeckNode& added = nodes_.emplace_back(std::move(node));
  added.previous_ = before;
  added.next_ = nullptr;
  if (before) before->next_ = &added;
  return added;
}

// Pops from the back until `node` is last; a node that is not in the list leaves the list empty.
void DeckNodeList::RemoveAfter(const DeckNode* node) {
  if (!node) {
    nodes_.clear();
    return;
  }
  while (!nodes_.empty() && &nodes_.back() != node) nodes_.pop_back();
  if (!nodes_.empty()) nodes_.back().next_ = nullptr;
}

// A null or absent `node` never matches the front, so every node is removed.
void DeckNodeList::RemoveBefore(const DeckNode* node) {
  while (!nodes_.empty() && &nodes_.front() != node) nodes_.pop_front();
  if (!nodes_.empty()) nodes_.front().previous_ = nullptr;
}

// Document order makes the subtree end at the first following node whose depth is not above the
// root's: with a root at depth 2 and following depths 3, 4, 2, two descendants are returned and
// then none.
const DeckNode* NextDescendant(const DeckNode& root, const DeckNode& current) {
  const DeckNode* next = current.next();
  return next && next->depth > root.depth ? next : nullptr;
}

const DeckNode* FindDescendant(const DeckNode& root, std::initializer_list<ElementCode> codes) {
  for (const DeckNode* node = NextDescendant(root, root); node; node = NextDescendant(root, *node))
    if (std::find(codes.begin(), codes.end(), node->code) != codes.end()) return node;
  return nullptr;
}

// Walks back through every earlier node, siblings and their children included, not only through
// the enclosing elements.
const DeckNode* FindEnclosing(const DeckNode& node, std::initializer_list<ElementCode> codes) {
  for (const DeckNode* walk = &node; walk; walk = walk->previous())
    if (std::find(codes.begin(), codes.end(), walk->code) != codes.end()) return walk;
  return nullptr;
}

}  // namespace zephyra::wml
