// Reads binary WML into the runtime deck model.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "wml/binary/deck_node.h"

namespace zephyra::wml {

// Appends the deck in `bytes` to `nodes`, its `wml` node carrying `base`, the
// base location of the deck (attribute code 1). On success `string_table`
// holds the deck's string table. On failure (bad header, truncated string,
// attribute list without END, a token the reader does not know, no `wml`
// first) the reason names what was wrong and its byte offset in `bytes`, and
// everything the read added is removed: both outputs stay as they were. The
// same holds when memory runs out (std::bad_alloc passes through).
Status ReadBinaryDeck(DeckNodeList& nodes, std::string& string_table, std::string_view bytes,
                      std::string_view base);

}  // namespace zephyra::wml
