// The select list of the reference handset: opening with the choice the
// variables hold, choosing and marking, `onpick`, and the choice written
// back to `name` and `iname` with "OK" ("prev"), compared as screen dumps
// after a sequence of key events.
#include <gtest/gtest.h>

#include <string>

#include "engine_fixture.h"

namespace zephyra::engines::testing {
namespace {

// One row of the key table: the deck is built from `card`, the events in `keys` are pressed in
// order, and the whole screen dump must then equal `dump`.
struct SelectCase {
  // Used as it stands as the gtest name by the instantiation below, so each row needs a distinct
  // name made of letters and digits.
  const char* name;
  std::string card;  // the first card's content; a card "x" follows
  // Events separated by ';', for example "Select Item;Scroll Down;prev", handed whole to Press.
  std::string keys;
  // Compared as one string, newline after every line; in the expected text the item under the
  // cursor stands between >> and <<.
  std::string dump;
};

// Phone supplies Show, Deck, Press and Dump; each instance runs one SelectCase.
class SelectKeys : public Phone, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(SelectKeys, DumpAfterTheKeys) {
  const SelectCase& c = GetParam();
  // The second card, with id x, is where the options with onpick="#x" lead; once it is reached the
  // dump shows its single line X.
  Show(Deck("<card><p>" + c.card + "</p></card><card id=\"x\"><p>X</p></card>"));
  // All of `keys` is pressed before the dump is taken, so the dump shows the state after the last
  // event only.
  Press(c.keys);
  // The key sequence goes into the failure message, so a mismatch names the row's input.
  EXPECT_EQ(Dump(), c.dump) << c.keys;
}

// A single select whose `iname` starts at 2; below it the two variables.
const std::string kSingle =
    "<select name=\"f\" iname=\"fi\" ivalue=\"2\" title=\"Farbe\"><option value=\"r\">Rot</option>"
    "<option value=\"g\">Gruen</option><option value=\"b\" onpick=\"#x\">Blau</option></select>$(f)/$(fi)";
// The first two dump lines whenever kSingle's list is open, shared by the rows that end with the
// list still showing.
const std::string kSingleTitle = "screen: select\ntitle @470: Farbe\n";

// A multiple select whose `name` holds "a;c".
const std::string kMultiple =
    "<select name=\"m\" value=\"a;c\" multiple=\"true\"><option value=\"a\">A</option><option value=\"b\">B</option>"
    "<option value=\"c\">C</option></select>$(m)";

// Six untitled options and the closing tag; each user puts its own opening select tag in front,
// with or without a title, to check how many rows fit below it.
const std::string kSix =
    "<option>1</option><option>2</option><option>3</option><option>4</option><option>5</option><option>6</option>"
    "</select>";

// The closing lines of the card's dump once "prev" has left the list, shared by the rows that end
// back on the card.
const std::string kCardEnd = "more: 0\nsoftkeys: Options | \n";

// Worked trace of kSingle: ivalue 2 opens the list with Gruen chosen and the cursor on Rot; "prev"
// (OK) then writes f=g and fi=2, so the card's second line reads g/2. Pressing "Select Item" a
// second time instead chooses Rot under the cursor, and "prev" stores r/1. In the multiple case
// with ivalue "3;9;1x;y;2", 3 marks C, 9 lies outside the three options, "1x" still marks A, and
// reading stops at "y", so B stays unmarked.
const SelectCase kCases[] = {
    {"SingleOpensWithTheInameChoice", kSingle, "Select Item",
     kSingleTitle + "line 1: ( ) >>Rot<<\nline 2: (*) Gruen\nline 3: ( ) Blau\nsoftkeys: Select | OK\n"},
    {"OkStoresTheNumberAndTheValue", kSingle, "Select Item;prev", "line 1: >>[Gruen]<<\nline 2: g/2\n" + kCardEnd},
    {"AcceptChoosesTheOptionUnderTheCursor", kSingle, "Select Item;Scroll Up;accept",
     kSingleTitle + "line 1: (*) >>Rot<<\nline 2: ( ) Gruen\nline 3: ( ) Blau\nsoftkeys: Select | OK\n"},
    {"ChoiceIsStoredOnlyWithOk", kSingle, "Select Item;Select Item;prev",
     "line 1: >>[Rot]<<\nline 2: r/1\n" + kCardEnd},
    {"CursorStopsAtTheEnds", kSingle, "Select Item;Scroll Down;Scroll Down;Scroll Down;Scroll Down",
     kSingleTitle + "line 1: ( ) Rot\nline 2: (*) Gruen\nline 3: ( ) >>Blau<<\nsoftkeys: Select | OK\n"},
    {"OnpickGoesThereOnceChosen", kSingle, "Select Item;Scroll Down;Scroll Down;Select Item",
     "line 1: X\nmore: 0\nsoftkeys:  | \n"},
    {"ChoosingTheSelectionAgainDoesNotPick",
     "<select iname=\"i\" ivalue=\"1\"><option onpick=\"#x\">A</option><option>B</option></select>",
     "Select Item;Select Item", "screen: select\nline 1: (*) >>A<<\nline 2: ( ) B\nsoftkeys: Select | OK\n"},
    {"MenuEditSelectionOpensTheList",
     "<do type=\"accept\"><go href=\"#x\"/></do><select name=\"s\"><option value=\"a\">A</option></select>",
     "accept;Select Item", "screen: select\nline 1: ( ) >>A<<\nsoftkeys: Select | OK\n"},

    // Multiple selects.
    {"MultipleOpensWithTheNameValuesMarked", kMultiple, "Select Item",
     "screen: select\nline 1: [*] >>A<<\nline 2: [ ] B\nline 3: [*] C\nsoftkeys: Unmark | OK\n"},
    {"MarkSoftkeyFollowsTheCursor", kMultiple, "Select Item;Scroll Down",
     "screen: select\nline 1: [*] A\nline 2: [ ] >>B<<\nline 3: [*] C\nsoftkeys: Mark | OK\n"},
    {"UnmarkedFirstLeavesTheThird", kMultiple, "Select Item;Select Item;prev",
     "line 1: >>[C]<<\nline 2: c\n" + kCardEnd},
    {"MarkedOptionWithoutValueGivesOnlyItsNumber",
     "<select name=\"m\" iname=\"mi\" ivalue=\"1\" multiple=\"true\"><option value=\"a\">A</option>"
     "<option value=\"\">B</option></select>$(m)/$(mi)",
     "Select Item;Scroll Down;Select Item;prev", "line 1: >>[A;B]<<\nline 2: a/1;2\n" + kCardEnd},
    {"MultipleInameReadsNumbersUpToTheFirstNonNumber",
     "<select iname=\"mi\" ivalue=\"3;9;1x;y;2\" multiple=\"true\"><option>A</option><option>B</option>"
     "<option>C</option></select>",
     "Select Item", "screen: select\nline 1: [*] >>A<<\nline 2: [ ] B\nline 3: [*] C\nsoftkeys: Unmark | OK\n"},
    {"MultipleOnpickRunsOnMarking",
     "<select multiple=\"true\"><option>A</option><option onpick=\"#x\">B</option></select>",
     "Select Item;Scroll Down;Select Item", "line 1: X\nmore: 0\nsoftkeys:  | \n"},

    // Where the choice comes from, and where it goes.
    {"NoVariablesCanBeChangedAndStoreNothing", "<select><option>A</option><option>B</option></select>",
     "Select Item;Scroll Down;Select Item;prev", "line 1: >>[]<<\nline 2: \n" + kCardEnd},
    {"InameThatIsNoNumberChoosesNothing",
     "<select iname=\"i\" ivalue=\"x2\"><option>A</option><option>B</option></select>", "Select Item",
     "screen: select\nline 1: ( ) >>A<<\nline 2: ( ) B\nsoftkeys: Select | OK\n"},
    {"InameThatIsNoNumberLeavesItToName",
     "<select iname=\"i\" ivalue=\"x\" name=\"n\" value=\"b\"><option value=\"a\">A</option>"
     "<option value=\"b\">B</option></select>",
     "Select Item", "screen: select\nline 1: ( ) >>A<<\nline 2: (*) B\nsoftkeys: Select | OK\n"},
    {"InameOutsideTheOptionsChoosesNothing",
     "<select iname=\"i\" ivalue=\"99999999999999999999999\"><option>A</option></select>", "Select Item",
     "screen: select\nline 1: ( ) >>A<<\nsoftkeys: Select | OK\n"},
    {"NothingChosenStoresTheEmptyText",
     "<select name=\"n\" iname=\"i\"><option value=\"a\">A</option></select>[$(n)|$(i)]", "Select Item;prev",
     "line 1: >>[]<<\nline 2: [|]\n" + kCardEnd},
    {"OptionsInGroupsCountInOrder",
     "<select iname=\"i\" ivalue=\"2\"><optgroup title=\"G\"><option>A</option><option>B</option></optgroup>"
     "<option value=\"c\"/></select>",
     "Select Item", "screen: select\nline 1: ( ) >>A<<\nline 2: (*) B\nline 3: ( ) c\nsoftkeys: Select | OK\n"},

    // The rows follow the cursor: four below a title, five without.
    {"RowsBelowATitleFollowTheCursor", "<select title=\"T\">" + kSix,
     "Select Item;Scroll Down;Scroll Down;Scroll Down;Scroll Down;Scroll Down",
     "screen: select\ntitle @670: T\nline 3: ( ) 3\nline 4: ( ) 4\nline 5: ( ) 5\nline 6: ( ) >>6<<\n"
     "softkeys: Select | OK\n"},
    {"RowsWithoutATitle", "<select>" + kSix, "Select Item;Scroll Down;Scroll Down;Scroll Down;Scroll Down;Scroll Down",
     "screen: select\nline 2: ( ) 2\nline 3: ( ) 3\nline 4: ( ) 4\nline 5: ( ) 5\nline 6: ( ) >>6<<\n"
     "softkeys: Select | OK\n"},
    {"RowsFollowTheCursorBackUp", "<select>" + kSix,
     "Select Item;Scroll Down;Scroll Down;Scroll Down;Scroll Down;Scroll Down;Scroll Up;Scroll Up;Scroll Up;"
     "Scroll Up;Scroll Up",
     "screen: select\nline 1: ( ) >>1<<\nline 2: ( ) 2\nline 3: ( ) 3\nline 4: ( ) 4\nline 5: ( ) 5\n"
     "softkeys: Select | OK\n"},
};

// Each row becomes one test under the ReferenceEngine prefix, named by the lambda below.
INSTANTIATE_TEST_SUITE_P(ReferenceEngine, SelectKeys, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SelectCase>& param) {
                           // The generator must return a std::string, so the row's C string is
                           // copied into one.
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace zephyra::engines::testing
