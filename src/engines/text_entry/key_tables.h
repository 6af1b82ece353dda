// The multi-tap character tables of the handsets: for each number key the
// characters it steps through, in tap order, in Windows-1252. Each handset
// family has its own set beside the others; an engine picks its set by its
// class name (or its device type) and, where the engine lets the input's
// format letters choose, the table for the letter at the cursor.
#pragma once

#include <span>
#include <string_view>

namespace zephyra::engines {

// One table: the characters of keys 0 to 9 (ten-key handsets) or 0 to 11
// (twelve-key handsets, where key 10 is "*" and key 11 is "#").
class KeyTable {
 public:
  constexpr explicit KeyTable(std::span<const std::string_view> keys) : keys_(keys) {}

  int key_count() const { return static_cast<int>(keys_.size()); }
  // The characters of `key`; empty for a key outside the table.
  std::string_view Characters(int key) const {
    return key >= 0 && key < key_count() ? keys_[static_cast<std::size_t>(key)] : std::string_view();
  }

 private:
  std::span<const std::string_view> keys_;
};

// The tables of one handset family: the full table serves the format letters
// "M", "m", "X", "x" and a field without a format, the letters table "A" and
// "a", the digits table "N". A family with one table uses it for all three.
struct KeyTableSet {
  std::string_view family;  // the engine class that owns the tables
  KeyTable full;
  KeyTable letters;
  KeyTable digits;
};

// The family sets.
const KeyTableSet& Nokia7110KeyTables();
const KeyTableSet& PhoneMenuKeyTables();
const KeyTableSet& SmallDisplayKeyTables();  // also the Motorola 7389's
const KeyTableSet& AlcatelViewDbKeyTables();
const KeyTableSet& SiemensKeyTables();        // the C35i and the S35i
const KeyTableSet& SonyCmdZ5KeyTables();

// The set of an engine class by its name ("Nokia7110Engine",
// "Ericsson320Engine", "PhoneMenuEngine", "SmallDisplayEngine",
// "AlcatelViewDbEngine", "Motorola7389Engine", "SiemensEngine",
// "SiemensC35iEngine", "SiemensS35iEngine", "SonyCmdZ5Engine"); the
// reference set for any other name.
const KeyTableSet& KeyTablesForClass(std::string_view class_name);
// The set of the engine that serves a device type (the phone definition's
// "UseSimulator"); the reference set for types without multi-tap tables.
const KeyTableSet& KeyTablesForDevice(int device_type);

// The table a format letter chooses: "A" or "a" the letters table, "N" the
// digits table, any other letter (or none) the full table.
const KeyTable& KeyTableForFormat(const KeyTableSet& set, char format_letter);

// The symbol pages of the small-display handsets (input modes 1, 3 and 4):
// three text lines each, in which "n=" is followed by the character that
// number key n enters.
std::span<const std::string_view> SymbolPageLines(int mode);  // empty for other modes
// The character that number key `key` enters on the page of `mode`, or 0
// when the page gives that key none.
char SymbolForKey(int mode, int key);

}  // namespace zephyra::engines
