/*
 * Holds the multi-tap character tables as constant arrays of per-key strings and groups each
 * family's full, letters and digits tables into a KeyTableSet. Engine class names and device types
 * map onto those sets, and any unknown name or type falls back on the reference set.
 * KeyTableForFormat then picks one table of a set by format letter. The symbol pages are separate
 * text lines that SymbolForKey searches for an "n=" entry to find a key's character. All data is
 * constexpr with static storage, so the references and spans handed out stay valid for the whole
 * run.
 */
#include "engines/text_entry/key_tables.h"

#include <array>

namespace zephyra::engines {
namespace {

// Windows-1252: "Ä" C4, "Ö" D6, "Ü" DC, "ß" DF, "§" A7. A hex escape ends
// its string piece, so that a following hex digit is not read into it.

constexpr std::array<std::string_view, 10> kNokia7110{
    " _0",   ".?!1@'-(),:;&/%*#+<=>", "ABC\xC4" "2", "DEF3",         "GHI4",
    "JKL5",  "MNO\xD6" "6",           "PQRS7",       "TUV\xDC" "8", "WXYZ\xDF" "9",
};

// Each key has the same characters as in the reference table but without its digit, so tapping in
// a letters field cannot enter digits.
constexpr std::array<std::string_view, 10> kPhoneMenuLetters{
    " _",  ".?!@'-(),:;&/%*#+<=>", "ABC\xC4", "DEF",     "GHI",
    "JKL", "MNO\xD6",              "PQRS",    "TUV\xDC", "WXYZ\xDF",
};

// Key 0 offers a blank before its digit, so a repeat tap on key 0 alternates between the two.
constexpr std::array<std::string_view, 10> kPhoneMenuDigits{
    " 0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
};

// Shared digits table with ten entries: twelve-key families get no characters for keys 10 and 11
// here, and a repeat tap wraps back onto the same digit.
constexpr std::array<std::string_view, 10> kDigits{
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
};

// The digit follows the letters but can come before a further character, so its tap position
// differs from that in the reference table.
constexpr std::array<std::string_view, 10> kSmallDisplayFull{
    "+-0x*/=><#", " .1?!,@_&:\"()'%$", "ABC2\xC4",     "DEF3",        "GHI4",
    "JKL5^",      "MNO6\xD6",          "PQRS7\xDF", "TUV8\xDC", "WXYZ9",
};

constexpr std::array<std::string_view, 10> kSmallDisplayLetters{
    "+-x*/=><#", " .?!,@_&:\"()'%$", "ABC\xC4",  "DEF",     "GHI",
    "JKL^",      "MNO\xD6",          "PQRS\xDF", "TUV\xDC", "WXYZ",
};

// Twelve-key table: entries 10 and 11 hold the characters of the star and hash keys.
constexpr std::array<std::string_view, 12> kAlcatelFull{
    "+0.-=/%<>()", " 1_,\"\":;?!", "ABC2\xC4", "DEF3",    "GHI4",    "JKL5^",
    "MNO6\xD6",    "PQRS7\xDF",    "TUV8\xDC", "WXYZ9",   "*.@:/-_", "#@ $&\xA7",
};

constexpr std::array<std::string_view, 12> kAlcatelLetters{
    "+.-=/%<>()", " _,'':;?!", "ABC\xC4", "DEF",   "GHI",     "JKL^",
    "MNO\xD6",    "PQRS\xDF",  "TUV\xDC", "WXYZ",  "*.@:/-_", "#@ $&\xA7",
};

constexpr std::array<std::string_view, 12> kSiemensFull{
    "+0-.,:?!\"';_", " 1&$",     "ABC2\xC4", "DEF3",  "GHI4",           "JKL5^",
    "MNO6\xD6",      "PQRS7\xDF", "TUV8\xDC", "WXYZ9", "*/()<=>%", "#@\\&\xA7",
};

constexpr std::array<std::string_view, 12> kSiemensLetters{
    "+-.,:?!\"';_", " &$",      "ABC\xC4", "DEF",  "GHI",      "JKL^",
    "MNO\xD6",      "PQRS\xDF", "TUV\xDC", "WXYZ", "*/()<=>%", "#@\\&\xA7",
};

constexpr std::array<std::string_view, 10> kSonyCmdZ5{
    " +=<>$%&0", ".,'?!@-:;\"/\\1", "ABC\xC4" "2", "DEF3",        "GHI4",
    "JKL5",      "MNO\xD6" "6",     "PQRS\xDF" "7", "TUV\xDC" "8", "WXYZ9",
};

// A family with a single table passes it three times, so every format letter gets the same
// characters.
constexpr KeyTableSet kNokia7110Set{"Nokia7110Engine", KeyTable(kNokia7110), KeyTable(kNokia7110),
                                    KeyTable(kNokia7110)};
constexpr KeyTableSet kPhoneMenuSet{"PhoneMenuEngine", KeyTable(kNokia7110), KeyTable(kPhoneMenuLetters),
                                    KeyTable(kPhoneMenuDigits)};
constexpr KeyTableSet kSmallDisplaySet{"SmallDisplayEngine", KeyTable(kSmallDisplayFull),
                                       KeyTable(kSmallDisplayLetters), KeyTable(kDigits)};
constexpr KeyTableSet kAlcatelSet{"AlcatelViewDbEngine", KeyTable(kAlcatelFull), KeyTable(kAlcatelLetters),
                                  KeyTable(kDigits)};
constexpr KeyTableSet kSiemensSet{"SiemensEngine", KeyTable(kSiemensFull), KeyTable(kSiemensLetters),
                                  KeyTable(kDigits)};
constexpr KeyTableSet kSonySet{"SonyCmdZ5Engine", KeyTable(kSonyCmdZ5), KeyTable(kSonyCmdZ5), KeyTable(kDigits)};

// One row of the class-name lookup; several class names can point at the same set.
struct ClassTables {
  std::string_view class_name;
  const KeyTableSet* tables;
};

// KeyTablesForClass searches this linearly and returns the first exact match.
constexpr std::array<ClassTables, 10> kClassTables{{
    {"Nokia7110Engine", &kNokia7110Set},
    {"Ericsson320Engine", &kNokia7110Set},
    {"PhoneMenuEngine", &kPhoneMenuSet},
    {"SmallDisplayEngine", &kSmallDisplaySet},
    {"Motorola7389Engine", &kSmallDisplaySet},
    {"AlcatelViewDbEngine", &kAlcatelSet},
    {"SiemensEngine", &kSiemensSet},
    {"SiemensC35iEngine", &kSiemensSet},
    {"SiemensS35iEngine", &kSiemensSet},
    {"SonyCmdZ5Engine", &kSonySet},
}};

// Device types 1 to 10 by their engine's tables; the keyboard and pen
// handsets (8 and 10) have none and fall back on the reference set.
constexpr std::array<const KeyTableSet*, 11> kDeviceTables{
    &kNokia7110Set, &kNokia7110Set, &kAlcatelSet, &kSmallDisplaySet, &kNokia7110Set, &kSiemensSet,
    &kSiemensSet,   &kSonySet,      &kNokia7110Set, &kPhoneMenuSet,  &kNokia7110Set,
};

// The symbol pages: "n=" and the character of key n, three per line.
constexpr std::array<std::string_view, 3> kSymbolPage1{"1=+ 2=- 3=*", "4=/ 5== 6=>", "7=< 8=# 9= "};
// Each entry is the key digit, an equals sign and the character, with entries separated by single
// blanks.
constexpr std::array<std::string_view, 3> kSymbolPage3{"1=. 2=? 3=!", "4=, 5=@ 6=_", "7=& 8=: 9=\\"};
// The last line names only key 7 and is padded with blanks, so keys 8 and 9 find no entry on this
// page and get 0.
constexpr std::array<std::string_view, 3> kSymbolPage4{"1=( 2=) 3='", "4=% 5=$ 6=;", "7=~        "};

}  // namespace

// Each accessor returns a reference to a static set that lives for the whole program.
const KeyTableSet& Nokia7110KeyTables() { return kNokia7110Set; }
const KeyTableSet& PhoneMenuKeyTables() { return kPhoneMenuSet; }
const KeyTableSet& SmallDisplayKeyTables() { return kSmallDisplaySet; }
const KeyTableSet& AlcatelViewDbKeyTables() { return kAlcatelSet; }
const KeyTableSet& SiemensKeyTables() { return kSiemensSet; }
const KeyTableSet& SonyCmdZ5KeyTables() { return kSonySet; }

// The comparison is exact and case-sensitive.
const KeyTableSet& KeyTablesForClass(std::string_view class_name) {
  for (const ClassTables& row : kClassTables) {
    if (row.class_name == class_name) return *row.tables;
  }
  return kNokia7110Set;
}

const KeyTableSet& KeyTablesForDevice(int device_type) {
  // The bounds check lets types 1 to 10 index the array directly; for example, type 3 yields the
  // small-display set, while type 0 or 11 yields the reference set.
  if (device_type < 1 || device_type >= static_cast<int>(kDeviceTables.size())) return kNokia7110Set;
  return *kDeviceTables[static_cast<std::size_t>(device_type)];
}

// Only A, a and N pick a narrower table; every other character, including lower-case n, M and X,
// gets the full table.
const KeyTable& KeyTableForFormat(const KeyTableSet& set, char format_letter) {
  switch (format_letter) {
    case 'A':
    case 'a':
      return set.letters;
    case 'N':
      return set.digits;
    default:
      return set.full;
  }
}

// Returns spans over the static page arrays; any other mode gets an empty span, which makes
// SymbolForKey return 0.
std::span<const std::string_view> SymbolPageLines(int mode) {
  switch (mode) {
    case 1: return kSymbolPage1;
    case 3: return kSymbolPage3;
    case 4: return kSymbolPage4;
    default: return {};
  }
}

char SymbolForKey(int mode, int key) {
  if (key < 1 || key > 9) return 0;
  // The two-character pattern "n=" is built without a terminator because it is always viewed with
  // an explicit length of 2.
  const char name[2] = {static_cast<char>('0' + key), '='};
  for (const std::string_view line : SymbolPageLines(mode)) {
    const auto at = line.find(std::string_view(name, 2));
    // The match needs a character after the equals sign and a blank or the line start before the
    // digit. For example, mode 3 and key 9 find "9=" at index 8 of the last line, and the
    // backslash at index 10 is returned. On page 1, key 9 yields a blank.
    if (at != std::string_view::npos && at + 2 < line.size() && (at == 0 || line[at - 1] == ' ')) {
      return line[at + 2];
    }
  }
  return 0;
}

}  // namespace zephyra::engines
