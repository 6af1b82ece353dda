// The property every failure of a picture reader must have: a reason that
// says what was wrong, followed by " (at byte N)" with N inside the input or
// just at its end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zephyra::fuzz {

inline bool ReasonNamesAByteWithin(std::string_view reason, std::size_t size) {
  constexpr std::string_view kMarker = " (at byte ";
  const std::size_t marker = reason.rfind(kMarker);
  if (marker == std::string_view::npos || marker == 0 || reason.back() != ')') return false;
  const std::string_view digits = reason.substr(marker + kMarker.size(), reason.size() - 1 - marker - kMarker.size());
  if (digits.empty() || digits.size() > 19) return false;
  std::size_t offset = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    offset = offset * 10 + static_cast<std::size_t>(c - '0');
  }
  return offset <= size;
}

}  // namespace zephyra::fuzz
