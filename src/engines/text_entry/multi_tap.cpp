/*
 * Turns number-key taps into text edits. MultiTapStep chooses the plain step, or, for a
 * format-aware profile, a step that asks the input mask for each position's format letter, table,
 * case and literals. Both steps tell a repeat from a new tap by comparing the key and the time
 * with a MultiTapState. The caller supplies that state, and engines of one class share it through
 * a static map. A repeat rewrites the character the last tap entered with the key's next
 * character; a new tap appends the key's first character or its digit.
 */
#include "engines/text_entry/multi_tap.h"

#include <map>

namespace zephyra::engines {
namespace {

// The character a key enters in digits mode: the digit, "*" for key 10 and
// "#" for key 11 of the twelve-key handsets.
char KeyDigit(int key) {
  if (key >= 0 && key <= 9) return static_cast<char>('0' + key);
  if (key == 10) return '*';
  if (key == 11) return '#';
  // Zero means the key has no digit; the format-aware step treats that as a refused tap.
  return 0;
}

bool IsRepeat(const MultiTapState& state, int key, std::int64_t now) {
  if (key != state.last_key) return false;
  const std::int64_t since = now - state.last_tick;  // a clock behind the last tap is no repeat
  // A tap exactly 1500 ms after the last one still counts as a repeat; one at 1501 ms does not.
  return since >= 0 && since <= kRepeatTapMs;
}

long long MaxLength(const wml::InputMask& mask, std::size_t position) {
  // FormatLimits is asked at the current text length, since it takes a position.
  return wml::FormatLimits(mask, static_cast<long>(position)).max_length;
}

// The next character of the last key, wrapping round.
char NextTapChar(MultiTapState& state, std::string_view chars) {
  int index = state.tap_index + 1;
  // For example, on a four-character key, index 3 steps to 4 and wraps to 0. An index left over
  // from a longer key is wrapped the same way.
  if (index < 0 || index >= static_cast<int>(chars.size())) index = 0;
  state.tap_index = static_cast<std::int8_t>(index);
  return chars[static_cast<std::size_t>(index)];
}

void Remember(MultiTapState& state, int key, std::int64_t now) {
  state.last_key = key;
  state.last_tick = now;
}

bool PlainStep(std::string& text, int key, std::int64_t now, CaseMode mode, const wml::InputMask& mask,
               const KeyTableSet& tables, MultiTapState& state) {
  const std::string_view chars = tables.full.Characters(key);
  if (chars.empty()) return false;
  const long long max_length = MaxLength(mask, text.size());
  const auto length = static_cast<long long>(text.size());
  // Only a text beyond the maximum is refused outright; a text exactly at the maximum can still
  // cycle its last character by a repeat.
  if (length >= max_length + 1) return false;
  if (IsRepeat(state, key, now)) {
    char c = NextTapChar(state, chars);
    if (mode == CaseMode::kLower) c = HandsetLower(c);
    Remember(state, key, now);
    // A repeat on an empty text, for example after deleting within the repeat time, appends
    // instead of replacing.
    if (text.empty()) {
      text.push_back(c);
    } else {
      text.back() = c;
    }
    return true;
  }
  // For example, with a maximum of 5 and five characters, only the repeat branch above could
  // change the text.
  if (length == max_length) return false;
  state.tap_index = 0;
  Remember(state, key, now);
  // Digits mode enters the digit while tap_index is set to 0, so a repeat moves on to the table's
  // second character.
  char c = mode == CaseMode::kDigits ? KeyDigit(key) : chars.front();
  if (mode == CaseMode::kLower) c = HandsetLower(c);
  text.push_back(c);
  return true;
}

// The case a format letter gives a character of its table.
char CaseForLetter(char c, char letter, CaseMode mode) {
  switch (letter) {
    case 'a':
    case 'x':
      return HandsetLower(c);
    case 'M':
    case 'm':
      return mode == CaseMode::kLower ? HandsetLower(c) : c;
    default:
      return c;
  }
}

// A position counts as a literal only when the mask fixes one there and the text holds that very
// character.
bool IsFixedLiteral(const wml::InputMask& mask, const std::string& text, std::size_t position) {
  const auto literal = wml::FormatLiteralAt(mask, static_cast<long>(position));
  return literal && position < text.size() && text[position] == *literal;
}

// Appends the literals the mask fixes from the text's end on, as far as the
// maximum length allows.
void AppendLiterals(std::string& text, const wml::InputMask& mask) {
  // Stops at the first position without a fixed literal, or once the maximum length is reached.
  while (static_cast<long long>(text.size()) < MaxLength(mask, text.size())) {
    const auto literal = wml::FormatLiteralAt(mask, static_cast<long>(text.size()));
    if (!literal) return;
    text.push_back(*literal);
  }
}

// The position of the character the last tap entered: the end of the text
// before the literals that followed it.
std::optional<std::size_t> LastTappedPosition(const std::string& text, const wml::InputMask& mask) {
  std::size_t end = text.size();
  while (end > 0 && IsFixedLiteral(mask, text, end - 1)) --end;
  if (end == 0) return std::nullopt;
  return end - 1;
}

bool FormatRepeat(std::string& text, int key, std::int64_t now, CaseMode mode, const wml::InputMask& mask,
                  const KeyTableSet& tables, MultiTapState& state) {
  const auto position = LastTappedPosition(text, mask);
  if (!position) return false;
  const char letter = wml::FormatCodeAt(mask, static_cast<long>(*position));
  // Digit positions take no repeat, so the caller goes on to treat the tap as a new one.
  if (letter == 'N') return false;
  const std::string_view chars = KeyTableForFormat(tables, letter).Characters(key);
  if (chars.empty()) return false;
  // tap_index still counts within the table the last new tap used; NextTapChar wraps it if this
  // table is shorter.
  const char c = NextTapChar(state, chars);
  Remember(state, key, now);
  text[*position] = CaseForLetter(c, letter, mode);
  return true;
}

bool FormatAwareStep(std::string& text, int key, std::int64_t now, CaseMode mode, const wml::InputMask& mask,
                     const KeyTableSet& tables, MultiTapState& state) {
  const long long max_length = MaxLength(mask, text.size());
  if (static_cast<long long>(text.size()) >= max_length + 1) return false;
  if (IsRepeat(state, key, now) && FormatRepeat(text, key, now, mode, mask, tables, state)) return true;

  // Works on a copy, so a refused tap leaves the text exactly as it was, without the trailing
  // literals.
  std::string entered = text;
  AppendLiterals(entered, mask);
  // Even after the literals are appended, there must still be room for the new character.
  if (static_cast<long long>(entered.size()) >= MaxLength(mask, entered.size())) return false;
  const char letter = wml::FormatCodeAt(mask, static_cast<long>(entered.size()));
  const std::string_view chars = KeyTableForFormat(tables, letter).Characters(key);
  char c = 0;
  // Digits mode overrides every letter except A and a; an N position always takes the digit, but
  // only keys 0 to 9 have one there.
  if (letter == 'N' || (mode == CaseMode::kDigits && letter != 'A' && letter != 'a')) {
    c = KeyDigit(key);
    if (letter == 'N' && (key < 0 || key > 9)) c = 0;
  } else if (!chars.empty()) {
    c = CaseForLetter(chars.front(), letter, mode);
  }
  // A key with no characters in the chosen table, or without a digit, leaves the text unchanged.
  if (c == 0) return false;
  state.tap_index = 0;
  Remember(state, key, now);
  entered.push_back(c);
  // Literals after the new character are appended at once, so LastTappedPosition can step back
  // over them on the next repeat.
  AppendLiterals(entered, mask);
  text = std::move(entered);
  return true;
}

}  // namespace

// Cycles upper, lower, digits; a value outside the enum restarts at upper.
CaseMode NextCaseMode(CaseMode mode) {
  switch (mode) {
    case CaseMode::kUpper: return CaseMode::kLower;
    case CaseMode::kLower: return CaseMode::kDigits;
    case CaseMode::kDigits: return CaseMode::kUpper;
  }
  return CaseMode::kUpper;
}

std::string_view CaseModeLabel(CaseMode mode) {
  switch (mode) {
    case CaseMode::kUpper: return "ABC";
    case CaseMode::kLower: return "abc";
    case CaseMode::kDigits: return "123";
  }
  return "ABC";
}

char HandsetLower(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  switch (c) {
    case '\xC4': return '\xE4';
    case '\xD6': return '\xF6';
    case '\xDC': return '\xFC';
    default: return c;
  }
}

MultiTapState& MultiTapStateFor(std::string_view class_name) {
  // The transparent comparator lets a string_view look up an entry without building a string.
  // References into a std::map stay valid when other classes are added.
  static std::map<std::string, MultiTapState, std::less<>> states;
  if (const auto found = states.find(class_name); found != states.end()) return found->second;
  return states.emplace(std::string(class_name), MultiTapState{}).first->second;
}

EntryProfile EntryProfileFor(std::string_view class_name) {
  EntryProfile profile;
  profile.class_name = std::string(class_name);
  profile.tables = &KeyTablesForClass(class_name);
  // Only the exact name "PhoneMenuEngine" gets the format-aware step.
  profile.format_aware = class_name == "PhoneMenuEngine";
  return profile;
}

bool MultiTapStep(std::string& text, int key, std::int64_t now, CaseMode mode, const wml::InputMask& mask,
                  const EntryProfile& profile, MultiTapState& state) {
  // A profile without tables falls back on the reference set.
  const KeyTableSet& tables = profile.tables ? *profile.tables : Nokia7110KeyTables();
  return profile.format_aware ? FormatAwareStep(text, key, now, mode, mask, tables, state)
                              : PlainStep(text, key, now, mode, mask, tables, state);
}

}  // namespace zephyra::engines
