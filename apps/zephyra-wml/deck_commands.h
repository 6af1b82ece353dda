// The deck commands of zephyra-wml: check, compile and decode.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "cli_support.h"

#include "base/cp1252.h"
#include "wml/binary/deck_node.h"

namespace zephyra::cli {

// Checks the deck `source` and, with `binary`, writes its binary form there.
// An invalid deck prints its one "Fehler in Zeile N: ..." line on `stream`
// (line breaks that the message quotes from the deck show as blanks) and
// gives kExitFailed.
int CheckDeck(std::string_view source, std::string* binary, std::FILE* stream);

// Prints the decoded deck, one node per line; an output that fails says so.
int WriteDeckListing(const wml::DeckNodeList& nodes);

int RunCheck(const Args& args);
int RunCompile(const Args& args);
int RunDecode(const Args& args);

}  // namespace zephyra::cli
