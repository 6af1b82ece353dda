#include "wml/binary/deck_printer.h"

#include "wml/source/variables.h"

namespace zephyra::wml {
namespace {

void AppendQuoted(std::string& out, std::string_view text) {
  out.push_back('"');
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
  if (in_reference) out.push_back(')');
  out.push_back('"');
}

}  // namespace

std::string FormatDeckNodes(const DeckNodeList& nodes) {
  std::string out;
  for (const DeckNode* node = nodes.first(); node; node = node->next()) {
    if (node->depth > 1) out.append(static_cast<std::size_t>(node->depth - 1) * 2, ' ');
    if (node->code == element::kText) {
      AppendQuoted(out, node->text);
    } else {
      out.append(ElementName(node->code));
      for (const NodeAttribute& attribute : node->attributes) {
        out.push_back(' ');
        out.append(attribute.code == attribute::kBase ? std::string_view("#base") : AttributeName(attribute.code));
        out.push_back('=');
        AppendQuoted(out, attribute.value);
      }
    }
    out.push_back('\n');
  }
  return out;
}

}  // namespace zephyra::wml
