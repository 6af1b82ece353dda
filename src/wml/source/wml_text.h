// Entity decoding, variable reference checking and percent-encoding of WML
// texts and attribute values (Windows-1252 bytes).
#pragma once

#include <string>
#include <string_view>

namespace zephyra {
class EnvironmentServices;
}

namespace zephyra::wml {

// Decodes the character entities of `text` in place. On a bad entity records
// message 25017 and returns false, leaving `text` as it was. A character
// reference that decodes to byte 0 ends the text there.
bool DecodeEntities(std::string& text, EnvironmentServices& env);

// Checks the variable references of an entity-decoded text; on a bad one
// records message 25018 and returns false.
bool CheckVariableRefs(std::string_view text, EnvironmentServices& env);

// The name of the variable reference whose "$" stands at `dollar`, as the
// binary writer cuts it out: one "(" skipped, the name up to white space,
// ")" or the end, one ")" skipped. `end` receives the position after it.
std::string_view CutVariableName(std::string_view text, std::size_t dollar, std::size_t& end);

// Percent-encoding for query strings and post data ("%20" for a blank).
std::string UrlEscape(std::string_view text);

inline bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace zephyra::wml
