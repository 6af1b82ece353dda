// The view state of the reference engine across paints: focus, scrolling,
// the rebuild flag, the "SelItem" entry, the card timer, refresh and new
// contexts.
#include <gtest/gtest.h>

#include <string>

#include "engine_fixture.h"
#include "engines/reference/softkeys.h"
#include "engines/select_text.h"

namespace zephyra::engines::testing {
namespace {

using EngineState = Phone;

// On the six-line default display five body lines fit above the softkey line, so these seven lines
// leave two below.
const char* const kSevenLines = "<card><p>1<br/>2<br/>3<br/>4<br/>5<br/>6<br/>7</p></card>";

// Clearing the rebuild flag makes the next paint reuse the laid-out runs under the new scroll
// offset. The dump numbers lines by their place in the card, not on the screen.
TEST_F(EngineState, ScrolledLinesKeepTheirNumbers) {
  Show(Deck(kSevenLines));
  EXPECT_EQ(engine().lines_below(), 2);
  engine().set_scroll_offset(2);
  engine().set_rebuild(false);
  Repaint();
  EXPECT_EQ(Dump(), "line 3: 3\nline 4: 4\nline 5: 5\nline 6: 6\nline 7: 7\nmore: 0\nsoftkeys:  | \n");
  // Offset 9 lies past all seven lines, so no body line is drawn and nothing is left below.
  engine().set_scroll_offset(9);
  Repaint();
  EXPECT_EQ(Dump(), "more: 0\nsoftkeys:  | \n") << "scrolled past the end shows nothing";
}

TEST_F(EngineState, PaintClampsTheStoredFocusIndex) {
  const std::string links =
      "<card><p><a href=\"#x\">eins</a><br/><a href=\"#x\">zwei</a><br/>3<br/>4<br/>5<br/><a href=\"#x\">sechs</a>"
      "</p></card><card id=\"x\"/>";
  Show(Deck(links));
  EXPECT_EQ(engine().visible_focusable(), 2) << "the link below the visible lines does not count";
  struct Case {
    int stored;
    int clamped;
    const char* first_line;
  };
  // The index counts from 1. A stored 5 clamps down to the 2 visible links, while 0 and -7 clamp
  // up to 1, which focuses the first link.
  const Case cases[] = {{5, 2, "line 1: eins\nline 2: >>zwei<<\n"}, {0, 1, "line 1: >>eins<<\nline 2: zwei\n"},
                        {-7, 1, "line 1: >>eins<<\nline 2: zwei\n"}};
  for (const Case& c : cases) {
    engine().set_focus_index(c.stored);
    Repaint();
    EXPECT_EQ(engine().focus_index(), c.clamped) << c.stored;
    EXPECT_EQ(Dump().substr(0, std::string(c.first_line).size()), c.first_line) << c.stored;
  }
  // Scrolled down by three lines, the third link becomes visible and the
  // index counts from the first visible one.
  engine().set_scroll_offset(3);
  engine().set_focus_index(2);
  Repaint();
  EXPECT_EQ(engine().visible_focusable(), 1);
  EXPECT_EQ(engine().focus_index(), 1);
  EXPECT_EQ(engine().focused_node()->code, wml::element::kA);
  EXPECT_EQ(Dump(), "line 4: 4\nline 5: 5\nline 6: >>sechs<<\nmore: 0\nsoftkeys: Options | \n");
}

// Index 3 clamps to 1 even though there is no link, and with nothing focused no SelItem entry is
// made.
TEST_F(EngineState, NothingFocusableLeavesIndexOneAndNoFocus) {
  Show(Deck("<card><p>Text</p></card>"));
  engine().set_focus_index(3);
  Repaint();
  EXPECT_EQ(engine().focus_index(), 1);
  EXPECT_EQ(engine().focused_node(), nullptr);
  EXPECT_TRUE(engine().do_records().empty()) << "no SelItem without a focused element";
}

TEST_F(EngineState, RunsAreKeptOnlyForThePaintAfterAFocusMove) {
  // The variable v is still empty at the first layout, so the line shows "[]".
  Show(Deck("<card><p>[$(v)]<a href=\"#x\">L</a></p></card><card id=\"x\"/>"));
  EXPECT_TRUE(engine().rebuild()) << "a layout does not clear the flag";
  doc.SetVariable("v", "neu");
  // With the flag cleared, the paint keeps the old runs despite the new value and then sets the
  // flag again. Only the next paint rebuilds and shows "neu".
  engine().set_rebuild(false);
  Repaint();
  EXPECT_EQ(Dump(), "line 1: []>>L<<\nmore: 0\nsoftkeys: Options | \n");
  EXPECT_TRUE(engine().rebuild());
  ASSERT_EQ(engine().do_records().size(), 1u) << "the last paint's SelItem is replaced, not added to";
  EXPECT_EQ(engine().do_records()[0].name, "SelItem");
  Repaint();
  EXPECT_EQ(Dump(), "line 1: [neu]>>L<<\nmore: 0\nsoftkeys: Options | \n");
  EXPECT_EQ(engine().do_records().size(), 1u);
}

TEST_F(EngineState, SelectionItemHeadsTheDoList) {
  struct Case {
    std::string element;
    std::string label;
  };
  // A link's title, or else "Follow Link", labels the entry, and an anchor counts as a link. An
  // input or select uses its title, or else "Edit Selection".
  const Case cases[] = {
      {"<a href=\"#x\">L</a>", "Follow Link"},
      {"<a href=\"#x\" title=\"Weiter\">L</a>", "Weiter"},
      {"<anchor>L<go href=\"#x\"/></anchor>", "Follow Link"},
      {"<input name=\"n\"/>", "Edit Selection"},
      {"<input name=\"n\" title=\"Name\"/>", "Name"},
      {"<select name=\"s\"><option value=\"a\">A</option></select>", "Edit Selection"},
  };
  int i = 0;
  for (const Case& c : cases) {
    // Each case is put and loaded under a URL of its own.
    Show(Deck("<card><do type=\"accept\" label=\"Los\"><go href=\"#x\"/></do><p>" + c.element +
              "</p></card><card id=\"x\"/>"),
         "http://h/" + std::to_string(i++) + ".wml");
    const auto& list = engine().do_records();
    ASSERT_EQ(list.size(), 2u) << c.element;
    EXPECT_EQ(list[0].name, "SelItem");
    EXPECT_EQ(list[0].label, c.label) << c.element;
    EXPECT_EQ(list[0].node, engine().focused_node());
    EXPECT_EQ(list[1].label, "Los");
  }
}

TEST_F(EngineState, CardDoReplacesTheTemplateDoOfItsNameAtEveryLayout) {
  // The card's do named z takes the place of the template's z, and the template's h is kept. The
  // list holds SelItem first, then the card's entries, then the remaining template entries.
  Show(Deck("<template><do type=\"options\" name=\"z\" label=\"Vorlage\"><go href=\"#x\"/></do>"
            "<do type=\"help\" name=\"h\" label=\"Hilfe\"><go href=\"#x\"/></do></template>"
            "<card><do type=\"options\" name=\"z\" label=\"Karte\"><go href=\"#x\"/></do><p><a href=\"#x\">L</a>"
            "</p></card><card id=\"x\"/>"));
  const auto labels = [this] {
    std::string all;
    for (const auto& record : engine().do_records()) all += record.label + ";";
    return all;
  };
  EXPECT_EQ(labels(), "Follow Link;Karte;Hilfe;");
  // The list stays the same whether a paint keeps the runs or rebuilds them, so SelItem never
  // duplicates or displaces a named entry.
  engine().set_rebuild(false);
  Repaint();
  EXPECT_EQ(labels(), "Follow Link;Karte;Hilfe;");
  Repaint();
  EXPECT_EQ(labels(), "Follow Link;Karte;Hilfe;") << "the engine's own entry does not confuse the names";
}

TEST_F(EngineState, BackOnlyWithACardToGoBackTo) {
  // The template's prev do appears as the right softkey only when history holds a card to go back
  // to. The first card leaves the right softkey empty.
  Show(Deck("<template><do type=\"prev\"><prev/></do></template><card><p>a</p></card><card id=\"b\"><p>b</p></card>"));
  EXPECT_EQ(Dump(), "line 1: a\nmore: 0\nsoftkeys:  | \n");
  host.Install(doc.GoToCard("b", &engine().card()).TakeEngine());
  EXPECT_EQ(Dump(), "line 1: b\nmore: 0\nsoftkeys:  | Back\n");
}

TEST_F(EngineState, EveryLayoutRestartsTheCardTimer) {
  // The timer value comes from t, which is empty at the first layout, so no timer starts.
  Show(Deck("<card><timer value=\"$(t)\"/><p>x</p></card>"));
  EXPECT_TRUE(display.started.empty()) << "an empty value starts nothing";
  // A value of 15 tenths of a second starts the timer at 1500 ms. Each of the two rebuilding
  // paints restarts it under the same id.
  doc.SetVariable("t", "15");
  Repaint();
  Repaint();
  const std::vector<std::pair<int, int>> twice = {{765, 1500}, {765, 1500}};
  EXPECT_EQ(display.started, twice);
  EXPECT_EQ(engine().timer_id(), 765);
  engine().set_rebuild(false);
  Repaint();
  EXPECT_EQ(display.started.size(), 2u) << "a paint that keeps the runs keeps the timer running";
  // A value of 0 kills the running timer and resets the id to -1. The host then answers an event
  // for id -1 with false.
  doc.SetVariable("t", "0");
  Repaint();
  EXPECT_EQ(display.killed, std::vector<int>{765});
  EXPECT_EQ(engine().timer_id(), -1);
  EXPECT_TRUE(host.HandleTimer(-1) == false);
}

TEST_F(EngineState, RefreshResetsTheView) {
  // Refresh resets the focus index to 1, the offset and both counts to 0, and clears new_card.
  Show(Deck(kSevenLines));
  engine().set_scroll_offset(1);
  engine().set_focus_index(3);
  engine().Refresh();
  EXPECT_EQ(engine().focus_index(), 1);
  EXPECT_EQ(engine().scroll_offset(), 0);
  EXPECT_EQ(engine().visible_focusable(), 0);
  EXPECT_EQ(engine().lines_below(), 0);
  EXPECT_FALSE(engine().new_card());
}

// The newcontext card clears variables set before it and trims history to its own entry, but only
// at its first layout. A variable set afterwards survives the repaint.
TEST_F(EngineState, NewContextOnTheFirstLayoutOnly) {
  doc.SetVariable("alt", "1");
  Show(Deck("<card newcontext=\"true\"><p>x</p></card>"));
  EXPECT_FALSE(doc.FindVariable("alt")) << "the first layout starts a new context";
  EXPECT_EQ(doc.history().size(), 1u);
  doc.SetVariable("neu", "1");
  Repaint();
  EXPECT_TRUE(doc.FindVariable("neu")) << "later layouts keep it";
}

TEST_F(EngineState, SelectVariablesTakeTheirDefaults) {
  // Select s gets its value b, but ivalue 1 sets i and chooses the first option, so [A] shows. The
  // empty value of t matches the option whose value is empty. The nameless select chooses nothing
  // and shows [].
  Show(Deck("<card><p><select name=\"s\" value=\"b\" iname=\"i\" ivalue=\"1\"><option value=\"a\">A</option>"
            "<option value=\"b\">B</option></select><select name=\"t\"><option value=\"\">Leer</option></select>"
            "<select><option>X</option></select></p></card>"));
  EXPECT_EQ(doc.GetVariable("s"), "b");
  EXPECT_EQ(doc.GetVariable("i"), "1");
  EXPECT_EQ(Dump(), "line 1: >>[A]<<\nline 2: [Leer]\nline 3: []\nline 4: \nmore: 0\nsoftkeys: Options | \n")
      << "the index wins over the value; an empty value is in the empty list; without a name nothing is chosen";
  // Each of the three selects counts as a focusable element.
  EXPECT_EQ(engine().visible_focusable(), 3);
}

TEST_F(EngineState, LinkContentInAnotherStyleStillBelongsToTheLink) {
  // Binary decks from a server are not checked: `<a><b>...</b></a>` reaches
  // the phone as it stands.
  auto& nodes = doc.nodes();
  // The nodes are appended directly, with the first argument as the nesting level, so no parser
  // check rejects b inside a.
  nodes.Append(wml::DeckNode(1, wml::element::kWml));
  nodes.Append(wml::DeckNode(2, wml::element::kCard));
  nodes.Append(wml::DeckNode(3, wml::element::kP));
  wml::DeckNode& link = nodes.Append(wml::DeckNode(4, wml::element::kA));
  link.AddAttribute(wml::attribute::kHref, "#x");
  nodes.Append(wml::DeckNode(5, wml::element::kB));
  nodes.Append(wml::DeckNode(6, wml::element::kText)).text = "Fett";
  nodes.Append(wml::DeckNode(2, wml::element::kCard)).AddAttribute(wml::attribute::kId, "x");
  // A null card name and no previous card show the deck's first card.
  host.Install(doc.GoToCard(std::nullopt, nullptr).TakeEngine());
  EXPECT_EQ(Dump(), "line 1: >>Fett<<\nmore: 0\nsoftkeys: Options | \n");
  EXPECT_EQ(engine().focused_node(), &link);
}

TEST_F(EngineState, DeepNestingStaysWithinTheElementPath) {
  // Deeper than the 512 entries of the element path: styles of the deeper
  // elements are not seen, and nothing is written past the path.
  auto& nodes = doc.nodes();
  nodes.Append(wml::DeckNode(1, wml::element::kWml));
  nodes.Append(wml::DeckNode(2, wml::element::kCard));
  int depth = 3;
  // This builds 597 nested u elements with a b at level 580, which lies past the 512 path entries,
  // so bold never reaches the text's style.
  for (; depth < 600; ++depth) nodes.Append(wml::DeckNode(depth, depth == 580 ? wml::element::kB : wml::element::kU));
  nodes.Append(wml::DeckNode(depth, wml::element::kText)).text = "tief";
  host.Install(doc.GoToCard(std::nullopt, nullptr).TakeEngine());
  EXPECT_EQ(Dump(), "line 1: tief\nmore: 0\nsoftkeys:  | \n");
  ASSERT_FALSE(engine().runs().empty());
  EXPECT_EQ(engine().runs().back().style, wml::style::kUnderline);
}

}  // namespace
}  // namespace zephyra::engines::testing
