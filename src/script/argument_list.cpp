#include "script/argument_list.h"

namespace zephyra::script {

std::string ReplaceEscapes(std::string_view text) { return std::string(text); }

std::string RestoreQuotes(std::string text) { return text; }

std::optional<std::vector<std::string>> SplitArgumentList(std::string_view) { return std::vector<std::string>{}; }

}  // namespace zephyra::script
