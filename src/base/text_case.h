// Case-insensitive comparison of Windows-1252 names (profile sections and
// keys, settings keys, file names), as Windows compares them: letters match
// their other case, every other byte only itself.
#pragma once

#include <string>
#include <string_view>

namespace zephyra {

// The lower-case form of one Windows-1252 byte (A-Z, the accented capitals
// 0xC0-0xDE except 0xD7, and the capitals among 0x8A, 0x8C, 0x8E, 0x9F).
char FoldCase(char c);

// The text with every byte folded.
std::string FoldCase(std::string_view text);

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace zephyra
