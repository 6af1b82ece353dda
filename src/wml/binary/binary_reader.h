// Reads binary WML into the runtime deck model.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "wml/binary/binary_tokens.h"
#include "wml/binary/deck_node.h"

namespace zephyra::wml {

// Appends the deck in `bytes` to `nodes`, its `wml` node carrying `base`, the
// base location of the deck (attribute code 1). On success `string_table`
// holds the deck's string table. On failure (bad header, truncated string,
// attribute list without END, a token the reader does not know, no `wml`
// first) the reason names what was wrong and its byte offset in `bytes`, and
// everything the read added is removed: both outputs stay as they were. The
// same holds when memory runs out (std::bad_alloc passes through). `form`
// says how the character set, the string table length and its offsets are
// written; in the standard form texts announced as UTF-8 become
// Windows-1252.
Status ReadBinaryDeck(DeckNodeList& nodes, std::string& string_table, std::string_view bytes,
                      std::string_view base, BinaryForm form = BinaryForm::kPhone);

// The form in which `bytes` are best read. Where both read the same integers
// (a string table below 128 bytes) it is the standard form, whose texts
// decode as UTF-8 where they are UTF-8 and as they stand elsewhere. A longer
// table is read as the phones' one-byte length when that ends on a zero byte
// followed by the `wml` element, else as a multi-byte length.
BinaryForm DetectBinaryForm(std::string_view bytes);

}  // namespace zephyra::wml
