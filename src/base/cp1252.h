// Conversion between the program's single-byte Windows-1252 texts and UTF-8,
// used where text leaves for a terminal or the screen and where UTF-8 text
// (source files of the program itself) enters.
#pragma once

#include <string>
#include <string_view>

namespace zephyra {

// Every byte becomes its Unicode character; the five bytes that Windows-1252
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the
// same value, so the conversion never loses a byte.
std::string Cp1252ToUtf8(std::string_view text);

// Characters without a Windows-1252 byte become "?"; malformed UTF-8 bytes are
// taken as Windows-1252 bytes as they stand.
std::string Utf8ToCp1252(std::string_view text);

}  // namespace zephyra
