// The keys of the reference handset in the card view and the options menu,
// and the text editor opened from the card, compared as screen dumps after a
// sequence of key events (fixed metrics: 14 characters to a line, 5 body
// lines above the softkey line, the title taking one of them).
#include <gtest/gtest.h>

#include <string>

#include "engine_fixture.h"

namespace zephyra::engines::testing {
namespace {

struct KeyCase {
  const char* name;
  std::string cards;  // the deck's content
  // Events are separated by semicolons and pressed one after another. An entry "+N" lets N ms pass
  // instead of pressing a key, which the multi-tap cases use on either side of the pause that
  // starts a new character: after "+1500" a second press of KeyPad 2 still steps "A" on to "B",
  // while after "+1501" it adds a second "A".
  std::string keys;   // "EVENT;EVENT;..."; "+N" lets N ms pass
  // As the cases show, the dump lists the visible body as "line N:" rows, marks the focused
  // element with ">>...<<", gives the lines below the screen as "more: K", and ends with the two
  // softkey labels separated by " | "; the menu and editor screens add "screen:" rows.
  std::string dump;   // after the last key
};

// Phone supplies the content source, the display, and the Show, Press and Dump helpers; the
// parameter interface adds each instance's KeyCase.
class CardKeys : public Phone, public ::testing::WithParamInterface<KeyCase> {};

// Each run shows the case's deck, presses its keys in order, and then requires the whole screen
// dump to match exactly; the generator at the instantiation below turns the name into the test's
// name.
TEST_P(CardKeys, DumpAfterTheKeys) {
  const KeyCase& c = GetParam();
  // A second deck is put at a fixed address, so that the LinkToAnotherDeck case reaches it through
  // its link to e.wml; the other cases never load it.
  source.Put("http://h/e.wml", Deck("<card><p>Deck E</p></card>"));
  Show(Deck(c.cards));
  Press(c.keys);
  // The key sequence is streamed into the failure message, so a mismatch shows the keys beside the
  // two dumps.
  EXPECT_EQ(Dump(), c.dump) << c.keys;
}

// Three links on seven lines; the third on line 6, below the screen.
const std::string kLinks =
    "<card><p><a href=\"#x\">eins</a><br/><a href=\"#x\">zwei</a><br/>3<br/>4<br/>5<br/><a href=\"#x\">sechs</a>"
    "<br/>7</p></card><card id=\"x\"><p>X</p></card>";
const std::string kLinksTop = "line 2: zwei\nline 3: 3\nline 4: 4\nline 5: 5\n";

// Tasks from the template and the card, and a link.
const std::string kTasks =
    "<template><do type=\"help\" label=\"Hilfe\"><go href=\"#h\"/></do><do type=\"prev\" label=\"Zurueck\"><prev/>"
    "</do></template><card><do type=\"accept\" label=\"Weiter\"><go href=\"#w\"/></do><p><a href=\"#l\">Link</a>"
    "</p></card><card id=\"h\"><p>Hilfe</p></card><card id=\"w\"><p>Weiter</p></card>"
    "<card id=\"l\"><p>Ziel</p></card>";
// The menu title is centred like a card title: "Options" is 7 characters of 100 twips, so it
// starts at (1440 - 700) / 2 = 370.
const std::string kTasksMenu = "screen: menu\ntitle @370: Options\n";

// Two cards: the first links to the second, which has a back task.
const std::string kTwoCards =
    "<card><p><a href=\"#b\">zu b</a></p></card><card id=\"b\"><do type=\"prev\" label=\"Z\"><prev/></do>"
    "<do type=\"accept\" label=\"OK\"><go href=\"#b\"/></do><p>Karte b</p></card>";

// The field's value is also echoed through $(n), so the cases that store text show both the field
// and the variable, on separate lines.
const std::string kField = "<card><p><input name=\"n\" title=\"Name\" value=\"Anna\"/>$(n)</p></card>";

const KeyCase kCases[] = {
    // Focus and scrolling.
    {"FocusMovesToTheNextLink", kLinks, "Scroll Down",
     "line 1: eins\nline 2: >>zwei<<\nline 3: 3\nline 4: 4\nline 5: 5\nmore: 2\nsoftkeys: Options | \n"},
    {"PastTheLastVisibleLinkTheCardScrolls", kLinks, "Scroll Down;Scroll Down",
     kLinksTop + "line 6: >>sechs<<\nmore: 1\nsoftkeys: Options | \n"},
    {"ScrollingMovesTheFocusIndexOntoAnotherRun", kLinks, "Scroll Down;Scroll Down;Scroll Down",
     "line 3: 3\nline 4: 4\nline 5: 5\nline 6: >>sechs<<\nline 7: 7\nmore: 0\nsoftkeys: Options | \n"},
    {"AtTheEndNothingMoves", kLinks, "Scroll Down;Scroll Down;Scroll Down;Scroll Down;Scroll Down",
     "line 3: 3\nline 4: 4\nline 5: 5\nline 6: >>sechs<<\nline 7: 7\nmore: 0\nsoftkeys: Options | \n"},
    // With one link on the screen "Scroll Up" scrolls, and the index then
    // names the first link shown.
    {"ScrollUpWithOneVisibleLinkScrolls", kLinks, "Scroll Down;Scroll Down;Scroll Down;Scroll Up",
     "line 2: >>zwei<<\nline 3: 3\nline 4: 4\nline 5: 5\nline 6: sechs\nmore: 1\nsoftkeys: Options | \n"},
    {"ScrollUpBackToTheTop", kLinks, "Scroll Down;Scroll Down;Scroll Down;Scroll Up;Scroll Up;Scroll Up",
     "line 1: >>eins<<\nline 2: zwei\nline 3: 3\nline 4: 4\nline 5: 5\nmore: 2\nsoftkeys: Options | \n"},
    {"CardThatFitsDoesNotScroll", "<card><p>kurz</p></card>", "Scroll Down;Scroll Down;Scroll Up",
     "line 1: kurz\nmore: 0\nsoftkeys:  | \n"},
    {"TextOnlyCardScrollsByLines", "<card><p>1<br/>2<br/>3<br/>4<br/>5<br/>6</p></card>", "Scroll Down;Scroll Down",
     "line 2: 2\nline 3: 3\nline 4: 4\nline 5: 5\nline 6: 6\nmore: 0\nsoftkeys:  | \n"},

    // Activating the focused element.
    {"SelectItemFollowsALink", kLinks, "Scroll Down;Select Item", "line 1: X\nmore: 0\nsoftkeys:  | \n"},
    {"LinkToAnotherDeck", "<card><p><a href=\"e.wml\">E</a></p></card>", "Select Item",
     "line 1: Deck E\nmore: 0\nsoftkeys:  | \n"},
    {"AnchorRunsItsGo", "<card><p><anchor>A<go href=\"#x\"/></anchor></p></card><card id=\"x\"><p>X</p></card>",
     "Select Item", "line 1: X\nmore: 0\nsoftkeys:  | \n"},
    {"AnchorRunsItsRefresh",
     "<card><p><anchor>A<refresh><setvar name=\"v\" value=\"neu\"/></refresh></anchor>$(v)</p></card>",
     "Select Item", "line 1: >>A<<neu\nmore: 0\nsoftkeys: Options | \n"},
    {"AnchorRunsItsPrev",
     "<card><p><a href=\"#b\">zu b</a></p></card><card id=\"b\"><p><anchor>back<prev/></anchor></p></card>",
     "Select Item;Select Item", "line 1: >>zu b<<\nmore: 0\nsoftkeys: Options | \n"},

    // The options menu: the focused element's entry first, then the
    // template's tasks and the card's; `prev` tasks are not listed.
    {"MenuListsTheTasks", kTasks, "accept",
     kTasksMenu + "line 1: >>Follow Link<<\nline 2: Hilfe\nline 3: Weiter\nsoftkeys: Select | Back\n"},
    {"MenuCursorStopsAtTheEnds", kTasks, "accept;Scroll Up;Scroll Down;Scroll Down;Scroll Down;Scroll Down",
     kTasksMenu + "line 1: Follow Link\nline 2: Hilfe\nline 3: >>Weiter<<\nsoftkeys: Select | Back\n"},
    {"MenuFollowLinkFollowsTheFocusedLink", kTasks, "accept;accept",
     "line 1: Ziel\nmore: 0\nsoftkeys: Options | Back\n"},
    {"MenuSelectItemRunsTheEntry", kTasks, "accept;Scroll Down;Select Item",
     "line 1: Hilfe\nmore: 0\nsoftkeys: Options | Back\n"},
    {"MenuPrevCloses", kTasks, "accept;Scroll Down;prev", "line 1: >>Link<<\nmore: 0\nsoftkeys: Options | \n"},
    {"MenuRowsFollowTheCursor",
     "<card><do type=\"a\" label=\"A1\"><go href=\"#x\"/></do><do type=\"b\" label=\"A2\"><go href=\"#x\"/></do>"
     "<do type=\"c\" label=\"A3\"><go href=\"#x\"/></do><do type=\"d\" label=\"A4\"><go href=\"#x\"/></do>"
     "<do type=\"e\" label=\"A5\"><go href=\"#x\"/></do><do type=\"f\" label=\"A6\"><go href=\"#x\"/></do>"
     "<p>x</p></card><card id=\"x\"/>",
     "accept;Scroll Down;Scroll Down;Scroll Down;Scroll Down;Scroll Down",
     kTasksMenu + "line 3: A3\nline 4: A4\nline 5: A5\nline 6: >>A6<<\nsoftkeys: Select | Back\n"},
    {"MenuRowsOfFieldsAndTitles",
     "<card><do type=\"accept\"><go href=\"#x\"/></do><p><input name=\"n\"/><a href=\"#x\" title=\"Mehr\">m</a>"
     "</p></card><card id=\"x\"/>",
     "Scroll Down;accept", kTasksMenu + "line 1: >>Mehr<<\nline 2: OK\nsoftkeys: Select | Back\n"},
    {"MenuEditSelectionOpensTheEditor",
     "<card><do type=\"accept\"><go href=\"#x\"/></do><p><input name=\"n\" value=\"ab\"/></p></card><card id=\"x\"/>",
     "accept;accept", "screen: editor\nmode: ABC\ntext: ab\nsoftkeys: OK | Clear\n"},
    {"MenuEditSelectionRow",
     "<card><do type=\"accept\"><go href=\"#x\"/></do><p><input name=\"n\" value=\"ab\"/></p></card><card id=\"x\"/>",
     "accept", kTasksMenu + "line 1: >>Edit Selection<<\nline 2: OK\nsoftkeys: Select | Back\n"},
    {"NoMenuWithOnlyABackTask",
     "<card><p><a href=\"#b\">zu b</a></p></card><card id=\"b\"><do type=\"prev\"><prev/></do><p>B</p></card>",
     "Select Item;accept", "line 1: B\nmore: 0\nsoftkeys:  | Back\n"},

    // Going back.
    {"PrevRunsTheBackTask", kTwoCards, "Select Item;prev", "line 1: >>zu b<<\nmore: 0\nsoftkeys: Options | \n"},
    {"PrevWithoutABackTaskDoesNothing",
     "<card><p><a href=\"#b\">zu b</a></p></card><card id=\"b\"><do type=\"accept\"><go href=\"#b\"/></do>"
     "<p>Karte b</p></card>",
     "Select Item;prev", "line 1: Karte b\nmore: 0\nsoftkeys: Options | \n"},

    // The card timer's task.
    {"TimerRunsOntimer", "<card ontimer=\"#x\"><timer value=\"10\"/><p>a</p></card><card id=\"x\"><p>X</p></card>",
     "Timer", "line 1: X\nmore: 0\nsoftkeys:  | \n"},
    {"TimerRunsOntimerEvenWithTheMenuOpen",
     "<card><onevent type=\"ontimer\"><go href=\"#x\"/></onevent><do type=\"accept\"><go href=\"#b\"/></do>"
     "<p>a</p></card><card id=\"x\"><p>X</p></card>",
     "accept;Timer", "line 1: X\nmore: 0\nsoftkeys:  | \n"},

    // The text editor from the card view.
    {"SelectItemOnAFieldOpensTheEditor", kField, "Select Item",
     "screen: editor\nmode: ABC\ntitle: Name\ntext: Anna\nsoftkeys: OK | Clear\n"},
    {"AcceptStoresTheText", kField, "Select Item;KeyPad 2;accept",
     "line 1: >>[AnnaA]<<\nline 2: AnnaA\nmore: 0\nsoftkeys: Options | \n"},
    {"PrevDeletesTheLastCharacter", "<card><p><input name=\"n\" value=\"ab\"/>$(n)</p></card>",
     "Select Item;prev;prev", "screen: editor\nmode: ABC\ntext: \nsoftkeys: OK | Back\n"},
    {"PrevOnTheEmptyTextClosesWithoutStoring", "<card><p><input name=\"n\" value=\"ab\"/>$(n)</p></card>",
     "Select Item;prev;prev;prev", "line 1: >>[ab]<<\nline 2: ab\nmore: 0\nsoftkeys: Options | \n"},
    {"ScrollKeysLeaveTheEditorOpen", kField, "Select Item;Scroll Down;Scroll Up;Hallo",
     "screen: editor\nmode: ABC\ntitle: Name\ntext: Anna\nsoftkeys: OK | Clear\n"},
    {"QuickTapsStepThroughTheKey", kField, "Select Item;KeyPad 2;+1500;KeyPad 2;accept",
     "line 1: >>[AnnaB]<<\nline 2: AnnaB\nmore: 0\nsoftkeys: Options | \n"},
    {"APauseStartsANewCharacter", kField, "Select Item;KeyPad 2;+1501;KeyPad 2;accept",
     "line 1: >>[AnnaAA]<<\nline 2: AnnaAA\nmore: 0\nsoftkeys: Options | \n"},
    {"PasswordFieldShowsStars", "<card><p><input name=\"p\" type=\"password\" value=\"abc\"/></p></card>",
     "Select Item;Key 68", "screen: editor\nmode: ABC\ntext: ****\nsoftkeys: OK | Clear\n"},
    {"PasswordIsStoredAsTyped", "<card><p><input name=\"p\" type=\"password\" value=\"abc\"/>$(p)</p></card>",
     "Select Item;Key 68;accept", "line 1: >>[****]<<\nline 2: abcd\nmore: 0\nsoftkeys: Options | \n"},

    // Events the card view does not know repaint; keys of the editor do
    // nothing there.
    {"UnknownEventRepaints", kLinks, "Scroll Down;Hallo Welt",
     "line 1: eins\nline 2: >>zwei<<\nline 3: 3\nline 4: 4\nline 5: 5\nmore: 2\nsoftkeys: Options | \n"},
    {"EditorKeysDoNothingInTheCard", kLinks, "KeyPad 2;Key 65;KeyPad Shift",
     "line 1: >>eins<<\nline 2: zwei\nline 3: 3\nline 4: 4\nline 5: 5\nmore: 2\nsoftkeys: Options | \n"},
};

// The generator returns each case's name as the test name, so every name in kCases must be unique
// and a valid gtest identifier.
INSTANTIATE_TEST_SUITE_P(ReferenceEngine, CardKeys, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<KeyCase>& param) { return std::string(param.param.name); });

// Whether an event repaints: a result of none leaves the display alone.
struct RepaintCase {
  const char* name;
  std::string cards;
  std::string keys;   // pressed first
  std::string event;  // then this one
  // True means the event alone must cause exactly one paint; false means it must cause none.
  bool repaints;
};

// The same Phone fixture as CardKeys, parameterised by RepaintCase.
class KeyRepaint : public Phone, public ::testing::WithParamInterface<RepaintCase> {};

TEST_P(KeyRepaint, OnlyAnswersOtherThanNoneRepaint) {
  const RepaintCase& c = GetParam();
  Show(Deck(c.cards));
  // With an empty key list the event reaches the card exactly as it was first shown.
  if (!c.keys.empty()) Press(c.keys);
  // The count is taken after the preparatory keys, so only paints caused by c.event are measured.
  const int before = paint_count;
  // The screen before the event, to compare with the screen after it.
  const std::string dump = Dump();
  Press(c.event);
  EXPECT_EQ(paint_count - before, c.repaints ? 1 : 0) << c.event;
  // Every case also requires the same screen afterwards, so a repaint here redraws unchanged
  // content instead of changing the view's state.
  EXPECT_EQ(Dump(), dump);
}

const std::string kPlain = "<card><p>Text</p></card>";
// One link and a target card: the link makes the Options softkey available, so "accept" opens the
// menu for the menu cases.
const std::string kOneLink = "<card><p><a href=\"#x\">L</a></p></card><card id=\"x\"/>";
// A do task but no focusable element, so Select Item has nothing to activate and prev finds no
// back task, although the do list is not empty.
const std::string kAcceptOnly = "<card><do type=\"accept\"><go href=\"#x\"/></do><p>T</p></card><card id=\"x\"/>";
// An empty field; Select Item on it opens the editor.
const std::string kInput = "<card><p><input name=\"n\"/></p></card>";
// A select list with one option; Select Item on it opens the list.
const std::string kSelect = "<card><p><select name=\"s\"><option value=\"a\">A</option></select></p></card>";

// The pattern in this table: a known key that finds nothing to act on (no element, no task, no
// timer event, a keypad key outside the editor) gives no paint, while unknown names, including a
// wrongly cased one, a keyboard code that is not a number, a scroll at the end, and prev on a card
// whose do list is empty each paint once.
const RepaintCase kRepaintCases[] = {
    {"SelectItemWithNothingToActivate", kPlain, "", "Select Item", false},
    {"SelectItemOnADoOnlyCard", kAcceptOnly, "", "Select Item", false},
    {"AcceptWithoutTasks", kPlain, "", "accept", false},
    {"PrevWithAnEmptyDoList", kPlain, "", "prev", true},
    {"PrevWithoutABackTask", kAcceptOnly, "", "prev", false},
    {"TimerWithoutOntimer", kPlain, "", "Timer", false},
    {"UnknownName", kPlain, "", "scroll down", true},
    {"UnknownKeyboardCode", kPlain, "", "Key x", true},
    {"KeyboardInTheCard", kOneLink, "", "Key 65", false},
    {"KeyPadInTheCard", kOneLink, "", "KeyPad 7", false},
    {"KeyPadShiftInTheCard", kOneLink, "", "KeyPad Shift", false},
    {"ScrollAtTheEnd", kPlain, "", "Scroll Down", true},
    {"KeyPadInTheMenu", kOneLink, "accept", "KeyPad 1", false},
    {"UnknownInTheMenu", kOneLink, "accept", "Hallo", true},
    {"SelectItemInTheEditor", kInput, "Select Item", "Select Item", false},
    {"ScrollInTheEditor", kInput, "Select Item", "Scroll Up", true},
    {"KeyPadInTheSelectList", kSelect, "Select Item", "KeyPad 2", false},
    {"UnknownInTheSelectList", kSelect, "Select Item", "Hallo", true},
};

// The same name generator as for CardKeys, over the repaint cases.
INSTANTIATE_TEST_SUITE_P(ReferenceEngine, KeyRepaint, ::testing::ValuesIn(kRepaintCases),
                         [](const ::testing::TestParamInfo<RepaintCase>& param) {
                           return std::string(param.param.name);
                         });

using CardKeyState = Phone;

// A focus or scroll move reuses the runs: the card timer, which every layout
// starts again, keeps running; any other event lays the card out anew.
TEST_F(CardKeyState, FocusMovesKeepTheRuns) {
  // The card has a timer and two links on one line; display.started records each start of the card
  // timer, which happens on each layout.
  Show(Deck("<card><timer value=\"50\"/><p><a href=\"#x\">a</a><a href=\"#x\">b</a></p></card><card id=\"x\"/>"));
  // Showing the card lays it out once, so the timer has started exactly once.
  ASSERT_EQ(display.started.size(), 1u);
  // The focus goes a, b, a, b: three focus moves and no new layout.
  Press("Scroll Down;Scroll Up;Scroll Down");
  EXPECT_EQ(display.started.size(), 1u);
  // The index after the final move, which has landed on the second link, b.
  EXPECT_EQ(engine().focus_index(), 2);
  // "Hallo" is an unknown event, so the card is laid out anew and the timer starts a second time.
  Press("Hallo");
  EXPECT_EQ(display.started.size(), 2u);
  EXPECT_EQ(engine().focus_index(), 2) << "the focus survives a new layout";
}

// The timer's entry event runs once per "Timer", and the engine keeps the
// entry kind it had.
TEST_F(CardKeyState, TimerRunsTheEventEachTimeAndKeepsTheEntryKind) {
  // Each ontimer refresh appends one "x" to n, which starts unset.
  Show(Deck("<card><onevent type=\"ontimer\"><refresh><setvar name=\"n\" value=\"$(n)x\"/></refresh></onevent>"
            "<p>$(n)</p></card>"));
  // Two Timer events run the refresh twice: n goes from empty to "x" to "xx".
  Press("Timer;Timer");
  EXPECT_EQ(Dump(), "line 1: xx\nmore: 0\nsoftkeys:  | \n");
  // Running the timer's event does not change the entry kind of the card's engine.
  EXPECT_EQ(engine().entry_kind(), wml::EntryKind::kHandled);
}

// Going back makes a fresh engine for the card: its focus starts at the
// first element again.
TEST_F(CardKeyState, BackShowsAFreshView) {
  // Both links of the first card lead to b, whose prev task gives the Back softkey.
  Show(Deck("<card><p><a href=\"#b\">a</a><br/><a href=\"#b\">b</a></p></card>"
            "<card id=\"b\"><do type=\"prev\"><prev/></do><p>B</p></card>"));
  // The focus is moved to the second link before it is followed, so an engine that kept its state
  // would show "b" focused after returning.
  Press("Scroll Down;Select Item");
  EXPECT_EQ(Dump(), "line 1: B\nmore: 0\nsoftkeys:  | Back\n");
  Press("prev");
  // The focus is back on "a", the first element, which shows that returning made a new engine
  // rather than reusing the one whose focus was on "b".
  EXPECT_EQ(Dump(), "line 1: >>a<<\nline 2: b\nmore: 0\nsoftkeys: Options | \n");
  EXPECT_EQ(engine().entry_kind(), wml::EntryKind::kHandled);
}

}  // namespace
}  // namespace zephyra::engines::testing
