// A readable listing of the runtime deck model, one node per line.
#pragma once

#include <string>

#include "wml/binary/deck_node.h"

namespace zephyra::wml {

// Each node on its own line, indented by two blanks per depth level below 1:
// an element as its name followed by ` name="value"` per attribute in stored
// order (the base location as `#base="..."`), a text node as its text in
// double quotes. In texts and values a variable reference shows as $(name), a
// double quote as \" and a backslash as \\. The result is Windows-1252.
std::string FormatDeckNodes(const DeckNodeList& nodes);

}  // namespace zephyra::wml
