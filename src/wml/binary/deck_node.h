// The runtime deck model: decoded decks as one list of nodes in document
// order, each with its depth (a deck's `wml` node has depth 1). Several decks
// may stand one after another, each beginning with its `wml` node.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "wml/source/wml_tables.h"

namespace zephyra::wml {

struct NodeAttribute {
  AttributeCode code = 0;
  std::string value;  // variable references as 0x04, name, 0x04
};

class DeckNode {
 public:
  // A node holds at most this many attributes (a `wml` node's base location
  // included).
  static constexpr std::size_t kMaxAttributes = 43;

  DeckNode() = default;
  DeckNode(int node_depth, ElementCode node_code) : depth(node_depth), code(node_code) {}

  int depth = 0;
  ElementCode code = 0;
  std::vector<NodeAttribute> attributes;
  std::string text;  // text nodes: variable references as 0x04, name, 0x04

  // The value of the first attribute with this code, or none.
  const std::string* Attribute(AttributeCode attribute) const;
  // Adds an attribute; false (and nothing added) when the node is full.
  bool AddAttribute(AttributeCode attribute, std::string value);

  DeckNode* next() const { return next_; }
  DeckNode* previous() const { return previous_; }

 private:
  friend class DeckNodeList;
  DeckNode* next_ = nullptr;
  DeckNode* previous_ = nullptr;
};

// Owns the nodes; node addresses stay valid until the node is removed.
class DeckNodeList {
 public:
  DeckNodeList() = default;
  DeckNodeList(const DeckNodeList&) = delete;
  DeckNodeList& operator=(const DeckNodeList&) = delete;
  DeckNodeList(DeckNodeList&&) noexcept = default;
  DeckNodeList& operator=(DeckNodeList&&) noexcept = default;

  DeckNode* first() { return nodes_.empty() ? nullptr : &nodes_.front(); }
  DeckNode* last() { return nodes_.empty() ? nullptr : &nodes_.back(); }
  const DeckNode* first() const { return nodes_.empty() ? nullptr : &nodes_.front(); }
  const DeckNode* last() const { return nodes_.empty() ? nullptr : &nodes_.back(); }
  std::size_t size() const { return nodes_.size(); }
  bool empty() const { return nodes_.empty(); }

  DeckNode& Append(DeckNode node);
  // Removes every node after `node`; with none, removes all.
  void RemoveAfter(const DeckNode* node);
  // Removes every node before `node`.
  void RemoveBefore(const DeckNode* node);
  void Clear() { nodes_.clear(); }

 private:
  std::list<DeckNode> nodes_;
};

// The node after `current` that still lies inside `root` (depth greater than
// the root's), or none. Start with current == root to get the first one.
const DeckNode* NextDescendant(const DeckNode& root, const DeckNode& current);
// The first descendant of `root` with one of the codes, in document order.
const DeckNode* FindDescendant(const DeckNode& root, std::initializer_list<ElementCode> codes);
// Walking back from `node` (itself included): the first node with one of the codes.
const DeckNode* FindEnclosing(const DeckNode& node, std::initializer_list<ElementCode> codes);
// The `wml` node of the deck that holds `node`.
inline const DeckNode* EnclosingDeck(const DeckNode& node) { return FindEnclosing(node, {element::kWml}); }

}  // namespace zephyra::wml
