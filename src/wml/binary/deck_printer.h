// A readable listing of the runtime deck model, one node per line.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "wml/binary/deck_node.h"

namespace zephyra::wml {

// Receives one line of the listing (without its line feed); returns false to
// stop the listing, for example when its output cannot be written.
using DeckLineSink = std::function<bool(std::string_view line)>;

// Hands each node to `sink` as one line, in document order, indented by two
// blanks per depth level below 1: an element as its name followed by
// ` name="value"` per attribute in stored order (the base location as
// `#base="..."`), a text node as its text in double quotes. In texts and
// values a variable reference shows as $(name), a double quote as \" and a
// backslash as \\. Lines are Windows-1252. Only one line is held at a time,
// so a deeply nested deck needs no more memory than its longest line. False
// when the sink stopped the listing.
bool PrintDeckNodes(const DeckNodeList& nodes, const DeckLineSink& sink);

// The whole listing, each line ended by a line feed.
std::string FormatDeckNodes(const DeckNodeList& nodes);

}  // namespace zephyra::wml
