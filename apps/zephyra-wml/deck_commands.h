// The deck commands of zephyra-wml: check, compile and decode.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "cli_support.h"

#include <optional>

#include "base/cp1252.h"
#include "wml/binary/deck_node.h"
#include "wml/binary/binary_writer.h"

namespace zephyra::cli {

// Why a deck failed its check: the line, the message line as the phones show
// it ("Fehler in Zeile N: ..."; line breaks that the message quotes from the
// deck show as blanks) and the same message without its line part, both
// Windows-1252.
struct DeckFault {
  std::size_t line = 0;
  std::string message;
  std::string detail;
};

// Checks the deck `source` and, with `binary`, writes its binary form there
// in `form`; the fault of an invalid deck, or none.
std::optional<DeckFault> FindDeckFault(std::string_view source, std::string* binary,
                                       wml::BinaryForm form = wml::BinaryForm::kPhone);

// As FindDeckFault; an invalid deck prints its message line on `stream` and
// gives kExitFailed.
int CheckDeck(std::string_view source, std::string* binary, std::FILE* stream,
              wml::BinaryForm form = wml::BinaryForm::kPhone);

// Prints the decoded deck, one node per line; an output that fails says so.
int WriteDeckListing(const wml::DeckNodeList& nodes);

// The arguments of decode, or none after a usage message.
std::optional<ParsedArgs> ParseDecodeArgs(const Args& args);
// Whether decode with `parsed` loads a location or dumps its request, which
// zephyra-wml-fetch does.
bool DecodeNeedsNetwork(const ParsedArgs& parsed);

int RunCompile(const Args& args);
// decode of a file; of a location through zephyra-wml-fetch.
int RunDecode(const Args& args);

}  // namespace zephyra::cli
