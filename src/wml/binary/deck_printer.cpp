/*
 * Renders each node as one text line into a single reused buffer. FormatNode writes the indent,
 * then either quoted text or the element name with its attributes, and AppendQuoted renders texts
 * and values. PrintDeckNodes hands each line to the sink and stops as soon as the sink declines.
 * FormatDeckNodes collects all lines with line feeds.
 */
#include "wml/binary/deck_printer.h"

#include "wml/source/variables.h"

namespace zephyra::wml {
namespace {

void AppendQuoted(std::string& out, std::string_view text) {
  out.push_back('"');
  // Markers alternate between opening "$(" and closing ")": the text a, marker, x, marker becomes
  // a$(x).
  bool in_reference = false;
  for (char c : text) {
    if (c == kVariableMarker) {
      out.append(in_reference ? ")" : "$(");
      in_reference = !in_reference;
    } else if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else {
      out.push_back(c);
    }
  }
  // An unmatched final marker still gets its closing parenthesis.
  if (in_reference) out.push_back(')');
  out.push_back('"');
}

// The line of one node, replacing the content of `line`.
void FormatNode(const DeckNode& node, std::string& line) {
  line.clear();
  // Depth 1 gets no indent; depth 3 gets four blanks.
  if (node.depth > 1) line.append(static_cast<std::size_t>(node.depth - 1) * 2, ' ');
  if (node.code == element::kText) {
    AppendQuoted(line, node.text);
    return;
  }
  line.append(ElementName(node.code));
  for (const NodeAttribute& attribute : node.attributes) {
    line.push_back(' ');
    // The base location has no name in the attribute table, so it is printed under its own label.
    line.append(attribute.code == attribute::kBase ? std::string_view("#base") : AttributeName(attribute.code));
    line.push_back('=');
    AppendQuoted(line, attribute.value);
  }
}

}  // namespace

bool PrintDeckNodes(const DeckNodeList& nodes, const DeckLineSink& sink) {
  std::string line;
  for (const DeckNode* node = nodes.first(); node; node = node->next()) {
    FormatNode(*node, line);
    if (!sink(line)) return false;
  }
  return true;
}

std::string FormatDeckNodes(const DeckNodeList& nodes) {
  std::string out;
  PrintDeckNodes(nodes, [&out](std::string_view line) {
    out.append(line);
    out.push_back('\n');
    return true;
  });
  return out;
}

}  // namespace zephyra::wml
