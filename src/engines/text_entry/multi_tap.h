// Multi-tap entry: pressing a number key repeatedly within 1500 ms steps
// through the key's characters, replacing the character the last tap
// entered; a pause or another key enters a new character.
//
// The state of the last tap belongs to an engine class, not to an engine
// object: every engine of a class shares it for the life of the program, so
// a quick tap in the editor of the next card still counts as a repeat.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engines/text_entry/key_tables.h"
#include "wml/source/format_mask.h"

namespace zephyra::engines {

// Case modes of an editor: the labels "ABC", "abc" and "123".
enum class CaseMode : int { kLower = 0, kDigits = 2, kUpper = 5 };

// 5, 0, 2, 5, ... ("KeyPad Shift").
CaseMode NextCaseMode(CaseMode mode);
std::string_view CaseModeLabel(CaseMode mode);

// Lower case as the handsets make it: "A" to "Z" and the umlauts "Ä", "Ö",
// "Ü"; every other character stays.
char HandsetLower(char c);

// A repeat tap counts when it follows the last one by at most this much.
inline constexpr std::int64_t kRepeatTapMs = 1500;

struct MultiTapState {
  int last_key = -1;
  std::int8_t tap_index = -1;  // within the last key's characters
  std::int64_t last_tick = 0;  // clock time of the last tap, in ms
};

// The state of `class_name` ("Nokia7110Engine", ...), made on first use and
// kept for the life of the program. The engines run on one thread.
MultiTapState& MultiTapStateFor(std::string_view class_name);

// How an engine class enters text: the name its multi-tap state is kept
// under, its character tables, and whether the format letter at the cursor
// chooses the table, the case and the inserted literals.
struct EntryProfile {
  std::string class_name;
  const KeyTableSet* tables = nullptr;
  bool format_aware = false;
};

// "PhoneMenuEngine" is format-aware; every class gets the tables of
// KeyTablesForClass and keeps its multi-tap state under its own name.
EntryProfile EntryProfileFor(std::string_view class_name);

// One tap of number key `key` at `now` on the text of a field with `mask`
// in case mode `mode`. Returns whether the text changed.
//
// Plain step (the reference handset): the text at or beyond its maximum
// length plus one takes no tap. A tap within 1500 ms on the last key
// replaces the last character by the key's next character (wrapping round;
// lower case in mode 0; also in mode 2, where it steps from the digit to the
// key's second character); a new tap appends the key's first character
// (lower case in mode 0) or, in mode 2, the key's digit, unless the text has
// reached its maximum length. A key outside the table changes nothing.
//
// Format-aware step: the letter at the position chooses the table and the
// case ("A", "X" upper, "a", "x" lower, "M", "m" and no format follow the
// mode), "N" enters the key's digit and takes no repeat; a literal that the
// mask fixes at the next position follows the entered character.
bool MultiTapStep(std::string& text, int key, std::int64_t now, CaseMode mode, const wml::InputMask& mask,
                  const EntryProfile& profile, MultiTapState& state);

}  // namespace zephyra::engines
