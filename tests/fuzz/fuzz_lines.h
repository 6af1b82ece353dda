// Fuzz inputs laid out as lines: each field up to a line feed, the last one
// to the end.
#pragma once

#include <cstddef>
#include <string_view>

namespace zephyra::fuzz {

// The text up to the next line feed, which is taken from `text` with it.
inline std::string_view NextLine(std::string_view& text) {
  const std::size_t end = text.find('\n');
  const std::string_view line = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return line;
}

}  // namespace zephyra::fuzz
