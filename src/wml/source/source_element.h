// The compile-time records of a WML deck: one per element or text run, in
// document order (a parent before its children), with the own checks of the
// elements that have them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "wml/source/wml_tables.h"

namespace zephyra {
class EnvironmentServices;
}

namespace zephyra::wml {

struct SourceAttribute {
  AttributeCode code = 0;
  std::string value;
};

struct ChildEntry {
  ElementCode code = 0;
  std::size_t line = 0;
};

struct SourceElement {
  // The content rules see at most this many children of an element; later
  // ones are not kept.
  static constexpr std::size_t kMaxChildren = 511;
  // An element carries at most this many attributes: no element allows more
  // distinct ones, and a repeated attribute is refused.
  static constexpr std::size_t kMaxAttributes = 42;

  ElementCode code = 0;
  std::size_t line = 0;  // compiler line when the start tag was read
  int depth = 0;         // 0 for the root
  bool has_content = false;  // a child element or text run
  std::vector<SourceAttribute> attributes;
  std::string text;  // text runs only, entities decoded

  const std::string* Attribute(AttributeCode attribute) const;
  bool HasAttribute(AttributeCode attribute) const { return Attribute(attribute) != nullptr; }
};

// The element's own attribute rules (required attributes, restricted values);
// records its message on failure.
bool CheckAttributes(const SourceElement& element, EnvironmentServices& env);

// Where a content rule failed: the offending child's line, or the element's
// own line when a child is missing. Most rules record their message as the
// parse error text; a rule that records none leaves in `unrecorded` what the
// user is told instead (Windows-1252).
struct ContentFailure {
  std::size_t line = 0;
  std::string unrecorded;
};

// The element's own content rules (child order, required and repeated
// children) over its `children` in document order; fills `failure` when one
// fails.
bool CheckContent(const SourceElement& element, std::span<const ChildEntry> children, EnvironmentServices& env,
                  ContentFailure& failure);

}  // namespace zephyra::wml
