// Text entry of the handsets: multi-tap with its 1500 ms rule and case
// modes, typing on the PC keyboard, the maximum length and the format
// masks, the character tables of every handset family, and the editor
// screen with its dump. Time comes from a virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine_fixture.h"
#include "engines/fixed_metrics_surface.h"
#include "engines/text_entry/editor_screen.h"
#include "engines/text_entry/entry_clock.h"
#include "engines/text_entry/key_tables.h"
#include "engines/text_entry/keyboard_layout.h"
#include "engines/text_entry/multi_tap.h"
#include "engines/text_entry/text_editor.h"
#include "wml/binary/deck_node.h"

namespace zephyra::engines::testing {
namespace {

// Delivers "EVENT;EVENT;..." to the editor, where "+N" moves the clock on by
// N ms; returns the editor's answer to the last event.
EditorAction Press(TextEditor& editor, VirtualEntryClock& clock, std::string_view keys) {
  // Returned when `keys` is empty or holds only clock steps, since then no event reached the
  // editor.
  EditorAction last = EditorAction::kNotEditorKey;
  while (!keys.empty()) {
    const auto end = keys.find(';');
    const std::string_view item = keys.substr(0, end);
    // With no ';' left, find gives npos, substr(0, npos) takes the rest as the item, and `keys` is
    // emptied so the loop ends after it.
    keys = end == std::string_view::npos ? std::string_view() : keys.substr(end + 1);
    // A "+N" item never reaches the editor and leaves `last` as it was; std::stoll throws on a
    // non-numeric N, which fails the test.
    if (item.starts_with("+")) {
      clock.Advance(std::stoll(std::string(item.substr(1))));
    } else {
      // Only the answer to the final event survives; earlier answers are overwritten.
      last = editor.HandleKey(item);
    }
  }
  return last;
}

// Every test starts with the classes' multi-tap state as the program starts.
class TextEntry : public ::testing::Test {
 protected:
  // Multi-tap state is kept per engine class and outlives a single test, so the four classes these
  // tests use are reset here; any other class keeps whatever an earlier test left.
  TextEntry() {
    for (const char* name : {"Nokia7110Engine", "Ericsson320Engine", "PhoneMenuEngine", "AlcatelViewDbEngine"}) {
      // Assigns through the reference MultiTapStateFor returns, so the stored state itself is
      // replaced.
      MultiTapStateFor(name) = MultiTapState{};
    }
    // A tap at 0 must not find a repeat of a state that other tests left.
    clock.Advance(100000);
  }

  // Takes `field` by value, so a caller can change its own field afterwards without touching
  // editors already built. The default class is the one with the ten-key table.
  TextEditor Editor(EditorField field, std::string_view class_name = "Nokia7110Engine") {
    return TextEditor(std::move(field), EntryProfileFor(class_name), clock);
  }

  // Starts at 0 and is moved to 100000 by the constructor before any tap; Press advances it for
  // "+N" items.
  VirtualEntryClock clock;
};

// `event` `count` times, without pauses.
std::string Taps(std::string_view event, int count) {
  // Taps("KeyPad 1", 3) gives "KeyPad 1;KeyPad 1;KeyPad 1"; a count of 0 or less gives the empty
  // string, and with no "+N" items every tap falls inside the repeat window.
  std::string keys;
  for (int i = 0; i < count; ++i) keys += std::string(i ? ";" : "") + std::string(event);
  return keys;
}

// The defaults (mode ABC, empty start text, no format, no maxlength, the Nokia7110 class) let most
// rows give only name, keys and text.
struct KeyCase {
  KeyCase(const char* case_name, std::string case_keys, std::string case_text, std::string case_mode = "ABC",
          std::string case_start = "", std::optional<std::string> case_format = std::nullopt,
          std::optional<std::string> case_maxlength = std::nullopt, std::string case_engine = "Nokia7110Engine")
      : name(case_name),
        keys(std::move(case_keys)),
        text(std::move(case_text)),
        mode(std::move(case_mode)),
        start(std::move(case_start)),
        format(std::move(case_format)),
        maxlength(std::move(case_maxlength)),
        engine(std::move(case_engine)) {}

  const char* name;
  std::string keys;
  std::string text;   // what the editor holds after the keys
  // The label CaseModeLabel gives for the editor's case mode after the keys: "ABC", "abc" or "123"
  // in these rows.
  std::string mode;
  std::string start;  // the variable's value when the editor opens
  // Copied into the field's mask as they stand; nullopt means the input has no such attribute,
  // whereas maxlength "0" is a real limit that takes nothing.
  std::optional<std::string> format;
  std::optional<std::string> maxlength;
  // Class name whose entry profile, and so whose key tables, the editor uses.
  std::string engine;
};

class KeySequence : public TextEntry, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeySequence, GivesText) {
  const KeyCase& c = GetParam();
  EditorField field;
  field.variable = "v";
  field.text = c.start;
  field.mask.format = c.format;
  field.mask.maxlength = c.maxlength;
  // Built on the fixture's clock, which the constructor has already moved to 100000.
  TextEditor editor = Editor(field, c.engine);
  Press(editor, clock, c.keys);
  EXPECT_EQ(editor.text(), c.text) << c.keys;
  // Checks the final case mode too, so rows with Shift presses verify where the mode ended up.
  EXPECT_EQ(CaseModeLabel(editor.case_mode()), c.mode) << c.keys;
}

// Worked traces: KeyPad 2 steps A, B, C, Ä, 2 and wraps, so five quick taps give 2 and six give A.
// A pause of 1500 ms still repeats while 1501 starts a new character. In Word, 44 gives H, 33
// gives E, 555 gives L, then +1600 makes the next 555 a new L, and 666 gives O: HELLO. Key 1 has
// 21 characters, so 21 taps reach '>' and the 22nd wraps back to '.'.
const KeyCase kKeyCases[] = {
    // Stepping round a key within the time-out.
    {"OneTap", "KeyPad 2", "A"},
    {"ThreeQuickTaps", "KeyPad 2;KeyPad 2;KeyPad 2", "C"},
    {"FourthTapUmlaut", "KeyPad 2;KeyPad 2;KeyPad 2;KeyPad 2", "\xC4"},
    {"FifthTapDigit", "KeyPad 2;KeyPad 2;KeyPad 2;KeyPad 2;KeyPad 2", "2"},
    {"SixthTapWrapsRound", "KeyPad 2;KeyPad 2;KeyPad 2;KeyPad 2;KeyPad 2;KeyPad 2", "A"},
    {"ZeroKey", "KeyPad 0;+3000;KeyPad 0;KeyPad 0;+3000;KeyPad 0;KeyPad 0;KeyPad 0", " _0"},
    {"KeyOneRoundAllTwentyOne", Taps("KeyPad 1", 21), ">"},
    {"KeyOneWraps", Taps("KeyPad 1", 22), "."},
    {"NineKeySharpS", "KeyPad 9;KeyPad 9;KeyPad 9;KeyPad 9;KeyPad 9", "\xDF"},
    // The 1500 ms rule, counted from the last tap.
    {"Pause1499IsRepeat", "KeyPad 2;+1499;KeyPad 2", "B"},
    {"Pause1500IsRepeat", "KeyPad 2;+1500;KeyPad 2", "B"},
    {"Pause1501IsNewTap", "KeyPad 2;+1501;KeyPad 2", "AA"},
    {"Pause1600IsNewTap", "KeyPad 2;+1600;KeyPad 2", "AA"},
    {"WindowMovesWithEveryTap", "KeyPad 2;+1000;KeyPad 2;+1000;KeyPad 2", "C"},
    {"OtherKeyIsNewTap", "KeyPad 2;KeyPad 3", "AD"},
    {"BackToFirstKeyIsNewTap", "KeyPad 2;KeyPad 3;KeyPad 2", "ADA"},
    {"Word", "KeyPad 4;KeyPad 4;KeyPad 3;KeyPad 3;KeyPad 5;KeyPad 5;KeyPad 5;+1600;KeyPad 5;KeyPad 5;KeyPad 5;"
             "KeyPad 6;KeyPad 6;KeyPad 6",
     "HELLO"},
    {"RepeatReplacesLastOfStartText", "KeyPad 2;KeyPad 2", "xyB", "ABC", "xy"},
    // Case modes 5, 0, 2 and back.
    {"LowerCase", "KeyPad Shift;KeyPad 2;KeyPad 2;KeyPad 2", "c", "abc"},
    {"LowerUmlaut", "KeyPad Shift;KeyPad 6;KeyPad 6;KeyPad 6;KeyPad 6", "\xF6", "abc"},
    {"LowerKeepsDigitsAndSigns", "KeyPad Shift;KeyPad 8;KeyPad 8;KeyPad 8;KeyPad 8;KeyPad 8", "8", "abc"},
    {"DigitsMode", "KeyPad Shift;KeyPad Shift;KeyPad 5", "5", "123"},
    {"DigitsModeZero", "KeyPad Shift;KeyPad Shift;KeyPad 0", "0", "123"},
    {"DigitsModeQuickSecondTapStepsToSecondCharacter", "KeyPad Shift;KeyPad Shift;KeyPad 5;KeyPad 5", "K", "123"},
    {"DigitsModePausedTaps", "KeyPad Shift;KeyPad Shift;KeyPad 5;+1501;KeyPad 5", "55", "123"},
    {"ShiftCyclesBackToUpper", "KeyPad Shift;KeyPad Shift;KeyPad Shift;KeyPad 2", "A", "ABC"},
    {"ModeChangeBetweenTaps", "KeyPad 2;+2000;KeyPad Shift;KeyPad 2;+2000;KeyPad Shift;KeyPad 2", "Aa2", "123"},
    // Keys outside the ten-key table and other names.
    {"KeyTenOutsideTable", "KeyPad 10;KeyPad 11;KeyPad 12;KeyPad 99", ""},
    {"KeyTenInTwelveKeyTable", "KeyPad 10;KeyPad 10", ".", "ABC", "", std::nullopt, std::nullopt,
     "AlcatelViewDbEngine"},
    {"UnknownNamesChangeNothing", "KeyPad;KeyPad 2x;KeyPad -1;KeyPad 02;KeyPad  2;keypad 2;Scroll Up;Select Item;Timer",
     ""},
    // Deleting.
    {"PrevDeletesLast", "KeyPad 2;KeyPad 3;prev", "A"},
    {"KeyEightDeletesLast", "Key 8", "ab", "ABC", "abc"},
    {"KeyEightOnEmptyText", "Key 8;Key 8", ""},
    // The maximum length.
    {"MaxLengthRefusesNewTap", "KeyPad 2;KeyPad 3;KeyPad 4", "AD", "ABC", "", std::nullopt, "2"},
    {"MaxLengthStillCycles", "KeyPad 2;+1600;KeyPad 3;KeyPad 4;KeyPad 3;KeyPad 3", "AF", "ABC", "", std::nullopt,
     "2"},
    {"MaxLengthZero", "KeyPad 2;Key 65", "", "ABC", "", std::nullopt, "0"},
    {"StartTextBeyondMaxTakesNoTap", "KeyPad 2;KeyPad 2", "ABCD", "ABC", "ABCD", std::nullopt, "2"},
    {"ThreeCodesMask", "KeyPad 2;KeyPad 3;KeyPad 4;KeyPad 5", "ADG", "ABC", "", "NNN"},
    {"CountFormMask", "KeyPad 2;KeyPad 3;KeyPad 4;KeyPad 5", "ADG", "ABC", "", "3N"},
    {"AsteriskMaskTakesMaxLength", "KeyPad 2;KeyPad 3;KeyPad 4;KeyPad 5;KeyPad 6", "ADGJ", "ABC", "", "*N", "4"},
    {"AsteriskMaskUnlimited", "KeyPad 2;KeyPad 3;KeyPad 4;KeyPad 5;KeyPad 6", "ADGJM", "ABC", "", "*N"},
    {"TypingStopsAtMaxLength", "Key 65;Key 66;Key 67", "ab", "ABC", "", std::nullopt, "2"},
    {"TypingIgnoresFormatLetters", "Key 65;Key 66", "ab", "ABC", "", "NN"},
    {"TypingStopsAtMaskEnd", "Key 49;Key 50;Key 51;Key 52", "123", "ABC", "", "NNN"},
    // The German keyboard.
    {"TypedLettersAreLowerCase", "Key 72;Key 65;Key 76;Key 76;Key 79", "hallo"},
    {"TypedYAndZ", "Key 89;Key 90", "yz"},
    {"TypedDigitsAndBlank", "Key 48;Key 32;Key 57", "0 9"},
    {"TypedUmlautsAndSigns", "Key 186;Key 192;Key 222;Key 219;Key 187;Key 188;Key 189;Key 190;Key 191;Key 226",
     "\xFC\xF6\xE4\xDF+,-.#<"},
    {"TypedCaseModeDoesNotMatter", "KeyPad Shift;KeyPad Shift;Key 65", "a", "123"},
    {"UnknownCodesTypeNothing", "Key 0;Key 13;Key 27;Key 31;Key 47;Key 58;Key 64;Key 91;Key 97;Key 255;Key 256",
     ""},
    {"MalformedCodesTypeNothing", "Key ;Key x;Key 65x;Key -65;Key +65;Key 0065000;Key 99999999999999999999;Key  65",
     ""},
    {"LeadingZerosAreTheCode", "Key 065", "a"},
    // A quick tap after typing still repeats the last tap, on the last
    // character of the text.
    {"QuickTapAfterTypingReplacesTypedCharacter", "KeyPad 2;Key 65;KeyPad 2", "AB"},
    {"PausedTapAfterTyping", "KeyPad 2;Key 65;+1600;KeyPad 2", "AaA"},
    {"QuickTapAfterDeletingAppends", "KeyPad 2;prev;KeyPad 2", "B"},
};

// One test per row, named by the row's name.
INSTANTIATE_TEST_SUITE_P(Editor, KeySequence, ::testing::ValuesIn(kKeyCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Each step checks both the answer the engine acts on and the text left afterwards.
TEST_F(TextEntry, ActionsTellTheEngineWhatToDo) {
  EditorField field;
  field.variable = "v";
  field.text = "ab";
  TextEditor editor = Editor(field);
  struct Step {
    const char* event;
    EditorAction action;
    const char* text;
  };
  // Traced from "ab": only exact event names count, so "ACCEPT" and "KeyPad 02" are not editor
  // keys, while Shift, KeyPad 10 (outside the ten-key table) and the unknown Key 300 are taken but
  // only repaint. "prev" and Key 8 each delete one character, "accept" asks to store, and "prev"
  // on empty text asks to close, again when repeated.
  const Step steps[] = {
      {"Scroll Up", EditorAction::kNotEditorKey, "ab"},  {"Scroll Down", EditorAction::kNotEditorKey, "ab"},
      {"Select Item", EditorAction::kNotEditorKey, "ab"}, {"Timer", EditorAction::kNotEditorKey, "ab"},
      {"Whatever", EditorAction::kNotEditorKey, "ab"},    {"ACCEPT", EditorAction::kNotEditorKey, "ab"},
      {"KeyPad Shift", EditorAction::kRepaint, "ab"},     {"KeyPad 10", EditorAction::kRepaint, "ab"},
      {"Key 300", EditorAction::kRepaint, "ab"},          {"KeyPad 02", EditorAction::kNotEditorKey, "ab"},
      {"prev", EditorAction::kRepaint, "a"},
      {"Key 8", EditorAction::kRepaint, ""},              {"accept", EditorAction::kStore, ""},
      {"prev", EditorAction::kClose, ""},                 {"prev", EditorAction::kClose, ""},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(editor.HandleKey(step.event), step.action) << step.event;
    EXPECT_EQ(editor.text(), step.text) << step.event;
  }
  // Closing and storing leave the name of the variable the field writes unchanged.
  EXPECT_EQ(editor.variable(), "v");
}

TEST_F(TextEntry, GermanKeyboardTable) {
  // Key codes with the character each one types; the letter codes 0x41 to 0x5A give lower case, as
  // TypedLettersAreLowerCase also shows.
  const std::pair<int, char> known[] = {
      {0x20, ' '},    {0x30, '0'},    {0x39, '9'},    {0x41, 'a'}, {0x59, 'y'}, {0x5A, 'z'},
      {0xBA, '\xFC'}, {0xC0, '\xF6'}, {0xDE, '\xE4'}, {0xDB, '\xDF'}, {0xBB, '+'}, {0xBC, ','},
      {0xBD, '-'},    {0xBE, '.'},    {0xBF, '#'},    {0xE2, '<'},
  };
  for (const auto& [code, c] : known) EXPECT_EQ(GermanKeyboardChar(code), c) << code;
  // Neighbours of the known codes, and values below 0 or above 0xFF, have no character.
  for (const int code : {-1, 0, 8, 0x1F, 0x21, 0x2F, 0x3A, 0x40, 0x5B, 0x61, 0x7A, 0xB9, 0xC1, 0xDC, 0xDD,
                         0xDF, 0xE1, 0xE3, 0xFF, 0x100, 0x141}) {
    EXPECT_EQ(GermanKeyboardChar(code), std::nullopt) << code;
  }
  // Only "Key N" events carry a code; a KeyPad event gives nullopt, and a Key event with a
  // malformed number gives -1 rather than nullopt.
  EXPECT_EQ(KeyEventCode("KeyPad 2"), std::nullopt);
  EXPECT_EQ(KeyEventCode("Key 65"), 65);
  EXPECT_EQ(KeyEventCode("Key 6 5"), -1);
}

TEST_F(TextEntry, LiteralOfTheNextPosition) {
  EditorField field;
  // The escaped '-' is a literal at the third position of the mask.
  field.mask.format = "NN\\-NN";
  TextEditor editor = Editor(field);
  // After one digit the next position is still an N, so there is no literal.
  Press(editor, clock, "Key 49");
  EXPECT_EQ(editor.literal(), '\0');
  Press(editor, clock, "Key 50");
  EXPECT_EQ(editor.literal(), '-');
  EXPECT_EQ(editor.text(), "12");  // the reference handset does not insert it
  // Deleting back to one digit moves the next position off the '-' again.
  Press(editor, clock, "Key 8");
  EXPECT_EQ(editor.literal(), '\0');
}

TEST_F(TextEntry, WholeTextAgainstTheMask) {
  EditorField field;
  field.mask.format = "NNN";
  TextEditor editor = Editor(field);
  // Empty text fails "NNN" when emptyok is not set.
  EXPECT_FALSE(editor.TextFitsFormat());
  // Changes only the local field; `editor` was built from a copy, so it still has no emptyok.
  field.mask.emptyok = "true";
  EXPECT_TRUE(Editor(field).TextFitsFormat());
  Press(editor, clock, "Key 49;Key 50");
  // Two digits are too short for "NNN"; the third makes the text fit.
  EXPECT_FALSE(editor.TextFitsFormat());
  Press(editor, clock, "Key 51");
  EXPECT_TRUE(editor.TextFitsFormat());
}

// The state of the last tap belongs to the class: a new editor (of a new
// engine) of the same class continues it, another class does not see it.
TEST_F(TextEntry, MultiTapStateLivesPerClass) {
  EditorField field;
  field.text = "x";
  TextEditor first = Editor(field);
  Press(first, clock, "KeyPad 2");
  // The start text "x" stays, and the tap appends A.
  EXPECT_EQ(first.text(), "xA");

  TextEditor same_class = Editor(field);
  // The first editor's tap was 700 ms ago, inside the 1500 ms window, so this editor's first tap
  // counts as a repeat and replaces its own last character, "x", with B.
  Press(same_class, clock, "+700;KeyPad 2");
  EXPECT_EQ(same_class.text(), "B");  // the repeat replaces the last character

  TextEditor other_class = Editor(field, "Ericsson320Engine");
  Press(other_class, clock, "KeyPad 2");
  // This class keeps its own state, which saw no tap yet, so the tap simply appends.
  EXPECT_EQ(other_class.text(), "xA");

  // tap_index 1 is the second character of the key, B; the Ericsson320 class is at its first.
  EXPECT_EQ(MultiTapStateFor("Nokia7110Engine").tap_index, 1);
  EXPECT_EQ(MultiTapStateFor("Ericsson320Engine").tap_index, 0);
  // The same class name gives the same object, which is why the state carries over between
  // editors.
  EXPECT_EQ(&MultiTapStateFor("Nokia7110Engine"), &MultiTapStateFor("Nokia7110Engine"));
}

TEST_F(TextEntry, ClockBehindTheLastTapIsNoRepeat) {
  EditorField field;
  TextEditor editor = Editor(field);
  // The last tap is recorded at 100000 ms on the fixture's clock.
  Press(editor, clock, "KeyPad 2");
  VirtualEntryClock restarted;
  // A fresh clock reads 0, behind the recorded tap; such a time is not read as a repeat, so the
  // tap gives A rather than B.
  TextEditor later(EditorField{}, EntryProfileFor("Nokia7110Engine"), restarted);
  Press(later, restarted, "KeyPad 2");
  EXPECT_EQ(later.text(), "A");
}

TEST(EntryClock, VirtualClockAdvancesAndSaturates) {
  VirtualEntryClock clock;
  EXPECT_EQ(clock.NowMs(), 0);
  clock.Advance(1500);
  // A negative step leaves 1500 in place, so the virtual clock never runs backwards.
  clock.Advance(-20);
  EXPECT_EQ(clock.NowMs(), 1500);
  // 1500 plus the largest int64 would overflow; the clock stops at the maximum instead.
  clock.Advance(std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(clock.NowMs(), std::numeric_limits<std::int64_t>::max());
  // The system clock only has to be non-decreasing between two reads; no fixed value can be
  // checked.
  const std::int64_t before = SystemClock().NowMs();
  EXPECT_GE(SystemClock().NowMs(), before);
}

// The format-aware handset: the letter at the cursor chooses table and case.
struct FormatCase {
  const char* name;
  // Empty means the field gets no format at all, not an empty one.
  std::string format;
  std::string keys;
  std::string text;
};

class FormatAware : public TextEntry, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatAware, GivesText) {
  const FormatCase& c = GetParam();
  EditorField field;
  if (!c.format.empty()) field.mask.format = c.format;
  // This class has a format-aware profile (checked in ChosenByClassAndDevice), so the mask letter
  // at the cursor chooses the table and the case.
  TextEditor editor = Editor(field, "PhoneMenuEngine");
  Press(editor, clock, c.keys);
  EXPECT_EQ(editor.text(), c.text) << c.keys;
}

// Traces: with "A", key 2 cycles ABCÄ without the digit, so five taps wrap back to A. "N" takes
// digits with no repeat, so two taps give 22. With "A\\-A" the '-' is inserted right after the A,
// yet the quick second tap still replaces the A, giving B-. The reference handset at 412 inserts
// no literal, while this class does: 12-3.
const FormatCase kFormatCases[] = {
    {"NoFormatIsFullTable", "", "KeyPad 2;KeyPad 2;KeyPad 2;KeyPad 2;KeyPad 2", "2"},
    {"NoFormatFollowsLowerMode", "", "KeyPad Shift;KeyPad 2", "a"},
    {"UpperLetters", "A", "KeyPad 2;KeyPad 2;KeyPad 2;KeyPad 2;KeyPad 2", "A"},  // "ABCÄ" wraps
    {"UpperLettersInLowerMode", "A", "KeyPad Shift;KeyPad 2", "A"},
    {"LowerLetters", "a", "KeyPad 2;KeyPad 2;KeyPad 2;KeyPad 2", "\xE4"},
    {"LettersKeyZero", "a", "KeyPad 0;KeyPad 0;KeyPad 0", " "},
    {"DigitsNoRepeat", "NN", "KeyPad 2;KeyPad 2", "22"},
    {"DigitsKeyZero", "N", "KeyPad 0", "0"},
    {"DigitsKeyTen", "N", "KeyPad 10", ""},
    {"AnyUpper", "X", "KeyPad 2;KeyPad 2;KeyPad 2;KeyPad 2;KeyPad 2", "2"},
    {"AnyLower", "x", "KeyPad 2", "a"},
    {"MixedFollowsMode", "mm", "KeyPad Shift;KeyPad 2;+1600;KeyPad Shift;KeyPad Shift;KeyPad 2", "aA"},
    {"DigitsModeGivesDigitOnFullTable", "M", "KeyPad Shift;KeyPad Shift;KeyPad 7", "7"},
    {"DigitsModeKeepsLettersOnLetterCode", "A", "KeyPad Shift;KeyPad Shift;KeyPad 7", "P"},
    {"LiteralFollowsEnteredCharacter", "NN\\-NN", "KeyPad 1;KeyPad 2;KeyPad 3", "12-3"},
    {"LeadingLiteralComesFirst", "\\(NNN\\)", "KeyPad 1;KeyPad 2;KeyPad 3;KeyPad 4", "(123)"},
    {"RepeatSkipsInsertedLiteral", "A\\-A", "KeyPad 2;KeyPad 2", "B-"},
    {"RepeatKeepsLettersOfItsPosition", "NA", "KeyPad 2;KeyPad 2;KeyPad 2", "2B"},
    {"MaskEndRefusesTap", "AA", "KeyPad 2;KeyPad 3;KeyPad 4", "AD"},
};

// One test per row, named by the row's name.
INSTANTIATE_TEST_SUITE_P(PhoneMenu, FormatAware, ::testing::ValuesIn(kFormatCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(KeyTables, EveryFamily) {
  struct Row {
    // The set of tables one handset family owns.
    const KeyTableSet* set;
    // The format letter that picks a table from the set through KeyTableForFormat.
    char letter;
    int key;
    // Everything that key cycles through, in order; empty where the key has no characters in that
    // table.
    std::string_view chars;
  };
  const Row rows[] = {
      {&Nokia7110KeyTables(), 'M', 1, ".?!1@'-(),:;&/%*#+<=>"},
      {&Nokia7110KeyTables(), 'A', 0, " _0"},
      {&Nokia7110KeyTables(), 'N', 9, "WXYZ\xDF" "9"},
      {&PhoneMenuKeyTables(), 'M', 6, "MNO\xD6" "6"},
      {&PhoneMenuKeyTables(), 'a', 1, ".?!@'-(),:;&/%*#+<=>"},
      {&PhoneMenuKeyTables(), 'A', 0, " _"},
      {&PhoneMenuKeyTables(), 'N', 0, " 0"},
      {&PhoneMenuKeyTables(), 'N', 7, "7"},
      {&SmallDisplayKeyTables(), 'x', 0, "+-0x*/=><#"},
      {&SmallDisplayKeyTables(), 'X', 1, " .1?!,@_&:\"()'%$"},
      {&SmallDisplayKeyTables(), 'A', 1, " .?!,@_&:\"()'%$"},
      {&SmallDisplayKeyTables(), 'a', 7, "PQRS\xDF"},
      {&SmallDisplayKeyTables(), 'N', 5, "5"},
      {&AlcatelViewDbKeyTables(), 'M', 1, " 1_,\"\":;?!"},
      {&AlcatelViewDbKeyTables(), 'A', 1, " _,'':;?!"},
      {&AlcatelViewDbKeyTables(), 'A', 0, "+.-=/%<>()"},
      {&AlcatelViewDbKeyTables(), 'M', 10, "*.@:/-_"},
      {&AlcatelViewDbKeyTables(), 'a', 11, "#@ $&\xA7"},
      {&SiemensKeyTables(), 'M', 0, "+0-.,:?!\"';_"},
      {&SiemensKeyTables(), 'A', 1, " &$"},
      {&SiemensKeyTables(), 'm', 2, "ABC2\xC4"},
      {&SiemensKeyTables(), 'X', 11, "#@\\&\xA7"},
      {&SiemensKeyTables(), 'a', 10, "*/()<=>%"},
      {&SiemensKeyTables(), 'N', 10, ""},
      {&SonyCmdZ5KeyTables(), 'M', 0, " +=<>$%&0"},
      {&SonyCmdZ5KeyTables(), 'M', 1, ".,'?!@-:;\"/\\1"},
      {&SonyCmdZ5KeyTables(), 'M', 7, "PQRS\xDF" "7"},
      {&SonyCmdZ5KeyTables(), 'N', 3, "3"},
      {&SonyCmdZ5KeyTables(), 'M', 10, ""},
  };
  for (const Row& row : rows) {
    // A failure names the family, the letter and the key.
    EXPECT_EQ(KeyTableForFormat(*row.set, row.letter).Characters(row.key), row.chars)
        << row.set->family << " " << row.letter << row.key;
  }
  // Ten-key tables cover keys 0 to 9; the Alcatel set and the Siemens letter table also have 10
  // and 11.
  EXPECT_EQ(Nokia7110KeyTables().full.key_count(), 10);
  EXPECT_EQ(AlcatelViewDbKeyTables().full.key_count(), 12);
  EXPECT_EQ(SiemensKeyTables().letters.key_count(), 12);
  // A key outside the table yields an empty list rather than failing.
  EXPECT_EQ(Nokia7110KeyTables().full.Characters(-1), "");
}

TEST(KeyTables, ChosenByClassAndDevice) {
  const std::pair<const char*, const KeyTableSet*> classes[] = {
      {"Nokia7110Engine", &Nokia7110KeyTables()},      {"Ericsson320Engine", &Nokia7110KeyTables()},
      {"PhoneMenuEngine", &PhoneMenuKeyTables()},      {"SmallDisplayEngine", &SmallDisplayKeyTables()},
      {"Motorola7389Engine", &SmallDisplayKeyTables()}, {"AlcatelViewDbEngine", &AlcatelViewDbKeyTables()},
      {"SiemensEngine", &SiemensKeyTables()},          {"SiemensC35iEngine", &SiemensKeyTables()},
      {"SiemensS35iEngine", &SiemensKeyTables()},      {"SonyCmdZ5Engine", &SonyCmdZ5KeyTables()},
      {"PenEngine", &Nokia7110KeyTables()},            {"", &Nokia7110KeyTables()},
  };
  // PenEngine and the empty name fall back to the Nokia7110 tables, as do both Nokia and Ericsson
  // classes.
  for (const auto& [name, set] : classes) EXPECT_EQ(&KeyTablesForClass(name), set) << name;
  // Indexed by device type 0 to 11; several types share the Nokia7110 or Siemens tables.
  const KeyTableSet* devices[] = {&Nokia7110KeyTables(),    &Nokia7110KeyTables(), &AlcatelViewDbKeyTables(),
                                  &SmallDisplayKeyTables(), &Nokia7110KeyTables(), &SiemensKeyTables(),
                                  &SiemensKeyTables(),      &SonyCmdZ5KeyTables(), &Nokia7110KeyTables(),
                                  &PhoneMenuKeyTables(),    &Nokia7110KeyTables(), &Nokia7110KeyTables()};
  for (int type = 0; type < 12; ++type) EXPECT_EQ(&KeyTablesForDevice(type), devices[type]) << type;
  // Only the format-aware profile lets the mask letter choose the table, as the FormatAware cases
  // rely on.
  EXPECT_TRUE(EntryProfileFor("PhoneMenuEngine").format_aware);
  EXPECT_FALSE(EntryProfileFor("Nokia7110Engine").format_aware);
}

TEST(KeyTables, SymbolPages) {
  // Each entry is (mode, key, symbol); 0 means SymbolForKey gives no symbol for that pair.
  const std::tuple<int, int, char> symbols[] = {
      {1, 1, '+'}, {1, 5, '='}, {1, 6, '>'}, {1, 9, ' '}, {3, 5, '@'}, {3, 9, '\\'},
      {4, 3, '\''}, {4, 7, '~'}, {4, 8, 0},  {4, 9, 0},   {1, 0, 0},   {2, 1, 0},
  };
  for (const auto& [mode, key, c] : symbols) EXPECT_EQ(SymbolForKey(mode, key), c) << mode << " " << key;
  // One line per page requested; a count of 0 gives none.
  EXPECT_EQ(SymbolPageLines(3).size(), 3u);
  EXPECT_TRUE(SymbolPageLines(0).empty());
}

// The editor screen on the fixed-metrics display of 1440 x 975 twips with
// 6 lines: margins 72 and 48, the frame from y 162 to above the softkey
// strip (129) less the margin, its text 36 twips inside it, 12 characters
// of 100 twips to a line.
TEST_F(TextEntry, ScreenLayout) {
  FixedMetricsSurface surface(1440, 975);
  EditorField field;
  field.text = "HALLO";
  TextEditor editor = Editor(field);
  EditorLayout layout = LayOutEditor(surface, editor, 6);
  EXPECT_EQ(layout.small_font.cell_height, 97);
  EXPECT_EQ(layout.mode_x, 1440 - 72 - 300);
  EXPECT_EQ(layout.mode_y, 48);
  EXPECT_EQ(layout.title_x, 72);
  // Right edge 1440 - 72 = 1368; bottom 975 - 129 - 48 = 798.
  EXPECT_EQ(layout.frame, (TwipRect{72, 162, 1368, 975 - 129 - 48}));
  EXPECT_EQ(layout.text_font.cell_height, 487);
  EXPECT_EQ(layout.lines, std::vector<std::string>{"HALLO"});
  // Frame left 72 plus the 36 inset is 108, then five characters of 100 twips put the caret at
  // 608.
  EXPECT_EQ(layout.caret_x, 108 + 500);
  // Frame top 162 plus the 36 inset; the caret is one text cell high.
  EXPECT_EQ(layout.caret_top, 198);
  EXPECT_EQ(layout.caret_bottom, 198 + 487);

  // Five deletions empty "HALLO"; one empty line still shows and the caret returns to the inset.
  Press(editor, clock, "Key 8;Key 8;Key 8;Key 8;Key 8");
  layout = LayOutEditor(surface, editor, 6);
  EXPECT_EQ(layout.lines, std::vector<std::string>{""});
  EXPECT_EQ(layout.caret_x, 108);

  // Thirteen characters at 100 twips exceed the 1200 that fit, so the cell shrinks from 487 to
  // 243; the caret then sits after M on line two: 108 + 100 = 208, top 198 + 243.
  field.text = "ABCDEFGHIJKLM";  // one wider than the frame: a quarter high, broken
  layout = LayOutEditor(surface, Editor(field), 6);
  EXPECT_EQ(layout.text_font.cell_height, 243);
  EXPECT_EQ(layout.lines, (std::vector<std::string>{"ABCDEFGHIJKL", "M"}));
  EXPECT_EQ(layout.caret_x, 208);
  EXPECT_EQ(layout.caret_top, 198 + 243);

  field.text = std::string(30, 'x');  // three lines, two fit: the last two show
  layout = LayOutEditor(surface, Editor(field), 6);
  EXPECT_EQ(layout.lines, (std::vector<std::string>{std::string(12, 'x'), std::string(6, 'x')}));

  field.text = "ABC";
  // A password shows one asterisk per character.
  field.password = true;
  layout = LayOutEditor(surface, Editor(field), 6);
  EXPECT_EQ(layout.lines, std::vector<std::string>{"***"});
}

TEST_F(TextEntry, ScreenOnATinyDisplay) {
  // Narrower than the 72-twip margins of the large display, yet the layout still gives one
  // character to a line rather than none.
  FixedMetricsSurface surface(40, 30);
  EditorField field;
  field.text = "ABCDEF";
  const EditorLayout layout = LayOutEditor(surface, Editor(field), 6);
  // One character to a line, and the two lines that fit are the last ones.
  EXPECT_EQ(layout.lines, (std::vector<std::string>{"E", "F"}));
}

struct DumpCase {
  const char* name;
  // Filled positionally in the rows below: variable, start text, title, password flag, mask.
  EditorField field;
  std::string keys;
  std::string dump;
};

class EditorDump : public TextEntry, public ::testing::WithParamInterface<DumpCase> {};

TEST_P(EditorDump, Lines) {
  const DumpCase& c = GetParam();
  TextEditor editor = Editor(c.field);
  Press(editor, clock, c.keys);
  FixedMetricsSurface surface(1440, 975);
  // Painting and EditorScreenOf must produce the same dump, so the drawn screen and the dumped one
  // never drift apart.
  EXPECT_EQ(FormatEditorDump(PaintTextEditor(surface, editor, 6, Rgb(181, 255, 239))), c.dump);
  EXPECT_EQ(FormatEditorDump(EditorScreenOf(editor)), c.dump);
}

// Across the rows the right softkey reads Back on empty text and Clear otherwise, the title line
// appears only with a title, Shift changes the mode label, and the dump keeps long text on one
// line however the screen wraps it.
const DumpCase kDumpCases[] = {
    {"EmptyUntitled", {"v", "", "", false, {}}, "",
     "screen: editor\nmode: ABC\ntext: \nsoftkeys: OK | Back\n"},
    {"TitledWithText", {"v", "Ann", "Name", false, {}}, "KeyPad Shift",
     "screen: editor\nmode: abc\ntitle: Name\ntext: Ann\nsoftkeys: OK | Clear\n"},
    {"Password", {"v", "", "PIN", true, {}}, "KeyPad Shift;KeyPad Shift;KeyPad 1;+2000;KeyPad 2;+2000;KeyPad 3",
     "screen: editor\nmode: 123\ntitle: PIN\ntext: ***\nsoftkeys: OK | Clear\n"},
    {"ClearedToEmpty", {"v", "a", "", false, {}}, "prev",
     "screen: editor\nmode: ABC\ntext: \nsoftkeys: OK | Back\n"},
    {"LongTextOnOneLine", {"v", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "", false, {}}, "",
     "screen: editor\nmode: ABC\ntext: ABCDEFGHIJKLMNOPQRSTUVWXYZ\nsoftkeys: OK | Clear\n"},
};

// One test per row, named by the row's name.
INSTANTIATE_TEST_SUITE_P(Screen, EditorDump, ::testing::ValuesIn(kDumpCases),
                         [](const auto& test) { return std::string(test.param.name); });

// The field of an `input` of a deck: name, value, title and mask, with
// variables expanded.
class InputField : public Phone {};

TEST_F(InputField, ReadFromTheDeck) {
  // Set before Show, so the title "PIN $(len)" expands to "PIN 4".
  doc.SetVariable("len", "4");
  Show(Deck("<card><p><input name=\"pin\" title=\"PIN $(len)\" type=\"password\" format=\"*N\" "
            "maxlength=\"4\" emptyok=\"true\" value=\"12\"/><input name=\"n\"/></p></card>"));
  // Walks the card's descendants in document order, so the first input found is "pin" and the
  // second is "n".
  std::vector<const wml::DeckNode*> inputs;
  for (const wml::DeckNode* node = wml::NextDescendant(engine().card(), engine().card()); node;
       node = wml::NextDescendant(engine().card(), *node)) {
    if (node->code == wml::element::kInput) inputs.push_back(node);
  }
  ASSERT_EQ(inputs.size(), 2u);
  // Reads name, value, title, type and mask attributes, with variables expanded.
  const EditorField pin = FieldOfInput(engine(), *inputs[0]);
  EXPECT_EQ(pin.variable, "pin");
  EXPECT_EQ(pin.text, "12");  // the layout gave the variable the field's value
  EXPECT_EQ(pin.title, "PIN 4");
  EXPECT_TRUE(pin.password);
  EXPECT_EQ(pin.mask.format, "*N");
  EXPECT_EQ(pin.mask.maxlength, "4");
  EXPECT_EQ(pin.mask.emptyok, "true");

  // An input with only a name gives empty text, no password and no mask attributes.
  const EditorField plain = FieldOfInput(engine(), *inputs[1]);
  EXPECT_EQ(plain.variable, "n");
  EXPECT_EQ(plain.text, "");
  EXPECT_FALSE(plain.password);
  EXPECT_EQ(plain.mask.format, std::nullopt);
  EXPECT_EQ(plain.mask.maxlength, std::nullopt);
  EXPECT_EQ(plain.mask.emptyok, std::nullopt);
}

}  // namespace
}  // namespace zephyra::engines::testing
