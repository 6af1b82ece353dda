// The program's German string table: message texts by number.
#pragma once

#include <string_view>

namespace zephyra {

// The text of a message in Windows-1252, or an empty text for an unknown id.
std::string_view LoadString(int id);

}  // namespace zephyra
