// zephyra-wml check: decks, folders of decks and standard input, with each
// fault in the phones' own line or in the form editors and CI read.
#pragma once

#include "cli_support.h"

namespace zephyra::cli {

// check [--format phone|gnu] FILE|DIR|-...: exit 0 when every deck is valid,
// 1 when one is invalid, 2 when one could not be read (the highest wins).
int RunCheck(const Args& args);

}  // namespace zephyra::cli
