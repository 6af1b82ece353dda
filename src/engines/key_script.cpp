/*
 * ParseKeyScript splits the text at each ';' into KeyItems, where a pause has an empty event and a
 * count of milliseconds. RunKeyScript then walks the items in order, advancing the virtual clock
 * for each pause and calling press for each event.
 */
#include "engines/key_script.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace zephyra::engines {
namespace {

std::optional<std::int64_t> ParsePause(std::string_view item) {
  // substr(1) skips the leading '+'.
  const std::string_view digits = item.substr(1);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  std::int64_t ms = 0;
  // Saturates rather than overflowing: once ms passes (max - 9) / 10, each further digit yields
  // the int64 maximum, so a 30-digit number becomes that maximum.
  for (const char digit : digits)
    ms = ms > (std::numeric_limits<std::int64_t>::max() - 9) / 10 ? std::numeric_limits<std::int64_t>::max()
                                                                  : ms * 10 + (digit - '0');
  return ms;
}

}  // namespace

Result<std::vector<KeyItem>> ParseKeyScript(std::string_view text) {
  std::vector<KeyItem> keys;
  std::size_t start = 0;
  while (true) {
    // find returns npos for the last item, and min turns that into text.size(), so the last item
    // runs to the end. Empty text, "a;;b" and a trailing ';' each produce an empty item and fail.
    const std::size_t end = std::min(text.find(';', start), text.size());
    const std::string_view item = text.substr(start, end - start);
    if (item.empty()) return Error("--keys has an empty item");
    if (item.starts_with('+')) {
      const auto pause = ParsePause(item);
      if (!pause) return Error("--keys: a \"+\" item needs a number of milliseconds");
      keys.push_back({std::string(), *pause});
    } else {
      keys.push_back({std::string(item), 0});
    }
    // The item that reached the end of the text was the last one.
    if (end == text.size()) return keys;
    start = end + 1;
  }
}

void RunKeyScript(const std::vector<KeyItem>& keys, const std::function<void(std::string_view)>& press,
                  VirtualEntryClock& clock) {
  for (const KeyItem& key : keys) {
    if (key.event.empty()) {
      clock.Advance(key.pause_ms);
    } else {
      press(key.event);
    }
  }
}

}  // namespace zephyra::engines
