// Whole-file reading and writing for the command-line tool.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zephyra::cli {

std::optional<std::string> ReadWholeFile(const std::string& path);
bool WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace zephyra::cli
