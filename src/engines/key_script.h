// A list of key presses written as text, as the command-line tools take it:
// "EVENT;EVENT;+MS;...". Each item between the ";" is a key event's name used
// exactly as written, or "+N", which lets N milliseconds pass on the clock
// that multi-tap entry reads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "engines/text_entry/entry_clock.h"

namespace zephyra::engines {

struct KeyItem {
  std::string event;  // empty for a pause
  std::int64_t pause_ms = 0;
};

// Fails on an empty item and on a "+" item without a plain decimal number
// (a number too large for the clock lets all the time there is pass).
Result<std::vector<KeyItem>> ParseKeyScript(std::string_view text);

// Presses the keys one after another through `press`; pauses only move
// `clock`.
void RunKeyScript(const std::vector<KeyItem>& keys, const std::function<void(std::string_view)>& press,
                  VirtualEntryClock& clock);

}  // namespace zephyra::engines
