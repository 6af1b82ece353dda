/*
 * Tests the per-card BrowserContext engine over a DeckDocument that reads decks from an in-memory
 * MemoryContentSource. The Browser fixture owns one EnvironmentServices, one source and one
 * document, so history, variables and the node list are shared by every engine a test makes. A
 * test stores deck text under a URL, loads it, and drives the returned engine through entry
 * events, tasks, navigation, do records, images and style paths. Navigation results come back as
 * NextEngine values holding a new card's engine, a repaint request or nothing; Result and CardId
 * turn these into strings for comparison. The source logs each request, so tests can check post
 * bodies and whether a cache hit fetched anything.
 */
#include <gtest/gtest.h>

#include <string>

#include "wml/browser/browser_context.h"
#include "wml/browser/deck_document.h"
#include "wml/browser/engine_host.h"
#include "wml/environment/environment_services.h"
#include "wml/browser/error_decks.h"

namespace zephyra::wml {
namespace {

// Puts an XML declaration, a WML 1.1 doctype and the wml root around `body`, so each test writes
// only templates and cards.
std::string Deck(std::string_view body) {
  return "<?xml version=\"1.0\"?>\n<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"x\">\n<wml>" +
         std::string(body) + "</wml>";
}

// Falls back to "(none)" for a null engine and "(no id)" when the card has no id attribute,
// because Attribute gives a null pointer when the attribute is absent.
std::string CardId(const BrowserContext* engine) {
  if (!engine) return "(none)";
  const std::string* id = engine->card().Attribute(attribute::kId);
  return id ? *id : "(no id)";
}

// Reads the engine through engine() rather than TakeEngine(), so `next` can still be inspected
// afterwards.
std::string CardId(const NextEngine& next) { return CardId(next.engine()); }

// Logs each StartTimer call as an (id, interval) pair and each KillTimer id, so tests can count
// starts and kills. Setting `exists` to false makes WindowExists report that the window has gone.
class FakeTimerHost : public TimerHost {
 public:
  bool WindowExists() const override { return exists; }
  void StartTimer(int id, int interval_ms) override { started.push_back({id, interval_ms}); }
  void KillTimer(int id) override { killed.push_back(id); }
  bool exists = true;
  std::vector<std::pair<int, int>> started;
  std::vector<int> killed;
};

class Browser : public ::testing::Test {
 protected:
  // Members are built in declaration order, so env and source already exist when doc is built from
  // them.
  Browser() : doc(env, source) {}

  // Loads `deck` from `url` and returns the engine of its first card.
  std::unique_ptr<BrowserContext> Open(std::string_view deck, std::string url = "http://h/dir/deck.wml") {
    // The deck must be stored before LoadLocation, because the load fetches it from this source.
    source.Put(url, std::string(deck));
    NextEngine next = doc.LoadLocation(url, "", true);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions that
    // return void.
    EXPECT_TRUE(next.HasEngine());
    return next.TakeEngine();
  }

  // The card a task or event leads to ("(repaint)", "(none)" otherwise).
  static std::string Result(NextEngine next) {
    // Repaint is checked first because a repaint carries no engine. Otherwise CardId gives the
    // reached card's id, or "(none)".
    if (next.IsRepaint()) return "(repaint)";
    return CardId(next);
  }

  EnvironmentServices env;
  MemoryContentSource source;
  DeckDocument doc;
};

TEST_F(Browser, EntryEventsFireOncePerEntryAndOnlyForTheirDirection) {
  // Card a leads to b on forward entry and to c on backward entry, so the reached id shows which
  // direction's rule ran.
  auto a = Open(Deck("<card id=\"a\" onenterforward=\"#b\" onenterbackward=\"#c\"/><card id=\"b\"/><card id=\"c\"/>"));
  // A card reached by loading a deck is entered forward.
  EXPECT_EQ(a->entry_kind(), EntryKind::kForward);
  // Running the forward rule moves to b, and b is entered forward as well.
  NextEngine to_b = a->FireEntryEvent();
  EXPECT_EQ(CardId(to_b), "b");
  EXPECT_EQ(to_b.engine()->entry_kind(), EntryKind::kForward);
  // The engine remembers that its entry event has run, so a second call on the same engine gives
  // none.
  EXPECT_TRUE(a->FireEntryEvent().IsNone()) << "the entry event runs once";

  // History holds a then b, so GoBack re-enters a with a new engine marked backward, whose entry
  // event picks the onenterbackward target c.
  auto back_to_a = doc.GoBack().TakeEngine();
  ASSERT_TRUE(back_to_a);
  EXPECT_EQ(back_to_a->entry_kind(), EntryKind::kBackward);
  EXPECT_EQ(Result(back_to_a->FireEntryEvent()), "c");

  // The timer runs the ontimer rule although the entry event was handled.
  auto timed = Open(Deck("<card id=\"t\" ontimer=\"#u\"/><card id=\"u\"/>"), "http://h/t.wml");
  // Card t has no forward-entry rule, so its entry event gives none.
  EXPECT_TRUE(timed->FireEntryEvent().IsNone());
  // Switching the entry kind to kTimer lets the same engine run FireEntryEvent again, this time
  // following ontimer to u.
  timed->set_entry_kind(EntryKind::kTimer);
  EXPECT_EQ(Result(timed->FireEntryEvent()), "u");
}

// Each deck sets up competing entry rules. The winner, in order, is the card's onenterforward
// attribute, then the card's onevent, then the template's attribute, then the template's onevent.
// A noop task leads nowhere, and a refresh task asks for a repaint.
TEST_F(Browser, EntryEventSourcesInOrder) {
  struct Case {
    std::string deck;
    std::string reached;
  };
  // One empty card per rule source, named after it, so the id reached tells which rule won.
  const std::string targets = "<card id=\"attr\"/><card id=\"card-ev\"/><card id=\"tpl-attr\"/><card id=\"tpl-ev\"/>";
  const Case cases[] = {
      {Deck("<template onenterforward=\"#tpl-attr\"><onevent type=\"onenterforward\"><go href=\"#tpl-ev\"/></onevent>"
            "</template><card id=\"s\" onenterforward=\"#attr\"><onevent type=\"onenterforward\"><go href=\"#card-ev\"/>"
            "</onevent></card>" + targets),
       "attr"},
      {Deck("<template onenterforward=\"#tpl-attr\"/><card id=\"s\"><onevent type=\"ontimer\"><go href=\"#attr\"/>"
            "</onevent><onevent type=\"onenterforward\"><go href=\"#card-ev\"/></onevent></card>" + targets),
       "card-ev"},
      {Deck("<template onenterforward=\"#tpl-attr\"><onevent type=\"onenterforward\"><go href=\"#tpl-ev\"/></onevent>"
            "</template><card id=\"s\"/>" + targets),
       "tpl-attr"},
      {Deck("<template><onevent type=\"onenterforward\"><go href=\"#tpl-ev\"/></onevent></template><card id=\"s\"/>" +
            targets),
       "tpl-ev"},
      {Deck("<template><onevent type=\"onenterbackward\"><go href=\"#tpl-ev\"/></onevent></template><card id=\"s\"/>" +
            targets),
       "(none)"},
      {Deck("<card id=\"s\"><onevent type=\"onenterforward\"><noop/></onevent></card>" + targets), "(none)"},
      {Deck("<card id=\"s\"><onevent type=\"onenterforward\"><refresh/></onevent></card>" + targets), "(repaint)"},
  };
  int i = 0;
  for (const Case& c : cases) {
    // Each case is stored and loaded under its own URL, case0.wml to case6.wml.
    auto engine = Open(c.deck, "http://h/case" + std::to_string(i++) + ".wml");
    EXPECT_EQ(Result(engine->FireEntryEvent()), c.reached) << c.deck;
  }
}

TEST_F(Browser, TasksSetVariablesAndBuildPostText) {
  auto engine = Open(Deck(
      "<card id=\"a\"><do type=\"accept\"><go href=\"next.wml\" method=\"post\">"
      "<setvar name=\"v\" value=\"x y\"/><postfield name=\"a\" value=\"1\"/>"
      "<postfield name=\"b&amp;\" value=\"$(v)\"/></go></do>"
      "<do type=\"get\"><go href=\"q.wml?x=2\"><postfield name=\"a\" value=\"1\"/></go></do>"
      "<do type=\"bare\"><go href=\"/top.wml\" method=\"post\"/></do>"
      "<do type=\"r\"><refresh><setvar name=\"w\" value=\"1\"/></refresh></do>"
      "<do type=\"n\"><noop/></do></card>"));
  // These URLs are where the tasks must resolve. A request for any other URL would not reach the
  // card the test expects.
  source.Put("http://h/dir/next.wml", Deck("<card id=\"next\"/>"));
  source.Put("http://h/dir/q.wml?x=2&a=1", Deck("<card id=\"q\"/>"));
  source.Put("http://h/top.wml", Deck("<card id=\"top\"/>"));

  // Nodes form one flat list in document order, so walking next() from the card visits its do
  // elements. The deck has only this card, so nothing beyond it is collected.
  std::vector<const DeckNode*> dos;
  for (const DeckNode* n = &engine->card(); n; n = n->next())
    if (n->code == element::kDo) dos.push_back(n);
  // ASSERT stops the test before indexing dos past its end.
  ASSERT_EQ(dos.size(), 5u);

  EXPECT_EQ(Result(engine->ExecuteTask(*dos[0])), "next");
  // The setvar runs before the postfields are expanded, so $(v) is "x y". Names and values are
  // escaped: "b&" becomes b%26 and the blank becomes %20, giving a=1&b%26=x%20y.
  EXPECT_EQ(source.requests().back().post_body, "a=1&b%26=x%20y");
  EXPECT_TRUE(source.requests().back().is_post);
  // A GET appends its postfields to the href's existing query: q.wml?x=2 becomes q.wml?x=2&a=1.
  EXPECT_EQ(Result(engine->ExecuteTask(*dos[1])), "q");
  EXPECT_FALSE(source.requests().back().is_post);
  EXPECT_EQ(Result(engine->ExecuteTask(*dos[2])), "top") << "post without postfields goes as GET";
  EXPECT_FALSE(source.requests().back().is_post);
  // The refresh's setvar is applied to the document even though no card change happens.
  EXPECT_EQ(Result(engine->ExecuteTask(*dos[3])), "(repaint)");
  EXPECT_EQ(doc.FindVariable("w"), "1");
  EXPECT_EQ(Result(engine->ExecuteTask(*dos[4])), "(none)");
}

TEST_F(Browser, PrevTaskGoesBackWithItsSetvars) {
  auto a = Open(Deck("<card id=\"a\"/><card id=\"b\"><do type=\"prev\"><prev><setvar name=\"left\" value=\"b\"/>"
                     "</prev></do></card>"));
  // Entering b records a in history, so the prev task has somewhere to go.
  auto b = a->GoToLocation("#b", "", true).TakeEngine();
  const DeckNode* do_node = FindDescendant(b->card(), {element::kDo});
  ASSERT_NE(do_node, nullptr);
  NextEngine back = b->ExecuteTask(*do_node);
  EXPECT_EQ(CardId(back), "a");
  EXPECT_EQ(back.engine()->entry_kind(), EntryKind::kBackward);
  // The setvar inside prev is applied as part of going back.
  EXPECT_EQ(doc.FindVariable("left"), "b");
}

TEST_F(Browser, HistoryFragmentsAndGoingBack) {
  auto a = Open(Deck("<card id=\"a\"/><card id=\"b\"/><card id=\"c\"/>"));
  // Only one card has been entered, so there is nothing to go back to.
  EXPECT_FALSE(doc.CanGoBack());
  EXPECT_EQ(Result(a->GoToLocation("#zzz", "", true)), "(none)") << "a missing card leaves the current one";
  auto b = a->GoToLocation("#b", "", true).TakeEngine();
  EXPECT_EQ(CardId(b.get()), "b");
  // History is now a, b, b.
  auto b_again = b->GoToLocation("#b", "", true).TakeEngine();
  EXPECT_EQ(doc.history().size(), 3u) << "entering the same card appends it again";
  EXPECT_TRUE(doc.CanGoBack());
  // The first GoBack drops one b and re-enters the other, and the second reaches a. With only a
  // left, the third gives none.
  EXPECT_EQ(Result(doc.GoBack()), "b");
  auto back = doc.GoBack();
  EXPECT_EQ(CardId(back), "a");
  EXPECT_EQ(back.engine()->entry_kind(), EntryKind::kBackward);
  EXPECT_TRUE(doc.GoBack().IsNone());
  // An empty location names no new card, so it only asks for a repaint.
  EXPECT_EQ(Result(a->GoToLocation("", "", true)), "(repaint)");
}

// The template defines options "opt", prev "Back" and an unlabelled help. The card adds accept
// "opt", whose label uses $(v), and an unnamed options do.
TEST_F(Browser, DoRecordsFromTemplateAndCard) {
  auto a = Open(Deck(
      "<template><do type=\"options\" name=\"opt\" label=\"Tpl\"><go href=\"#a\"/></do>"
      "<do type=\"prev\" label=\"Back\"><prev/></do><do type=\"help\"><go href=\"#a\"/></do></template>"
      "<card id=\"a\"><do type=\"accept\" name=\"opt\" label=\"Card $(v)\"><noop/></do>"
      "<do type=\"options\"><go href=\"#b\"/></do></card><card id=\"b\"/>"));
  // The variable must be set before registration, because the label is expanded when the record is
  // made.
  doc.SetVariable("v", "1");
  // Template dos are registered first, so a card do with the same name finds their record and
  // replaces it in place.
  a->RegisterTemplateDos();
  // Stops at the first node whose depth is not greater than the card's, so only the card's own
  // descendants are registered, and card b is skipped.
  for (const DeckNode* n = a->card().next(); n && n->depth > a->card().depth; n = n->next())
    if (n->code == element::kDo) a->RegisterDo(*n, 0);
  const auto& records = a->do_records();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].label, "Card 1") << "the card's do took the template do's place";
  // The replacing record takes the 0 passed for card dos. The template records here hold origin 1.
  EXPECT_EQ(records[0].origin, 0);
  EXPECT_EQ(records[0].node, nullptr) << "noop disables";
  EXPECT_EQ(records[1].label, "Back");
  EXPECT_EQ(records[1].node, nullptr) << "prev with nothing to go back to is disabled";
  EXPECT_FALSE(records[1].back);
  // An unlabelled help do gets the label "OK".
  EXPECT_EQ(records[2].label, "OK");
  EXPECT_EQ(records[2].origin, 1);
  EXPECT_NE(records[3].node, nullptr) << "an unnamed do never replaces";
  EXPECT_EQ(records[3].engine_data, -2);

  // After moving to b there is history to go back to, so the template's prev record is enabled and
  // marked as a back action.
  auto b = a->GoToLocation("#b", "", true).TakeEngine();
  b->RegisterTemplateDos();
  EXPECT_TRUE(b->do_records()[1].back);
  EXPECT_NE(b->do_records()[1].node, nullptr);
}

TEST_F(Browser, LoadingFailuresShowErrorDecks) {
  std::string status;
  // The handler keeps only the last status text shown.
  env.SetStatusTextHandler([&](std::string_view text) { status = text; });
  auto a = Open(Deck("<card id=\"a\"/>"));
  // rfind at position 0 tests for a prefix: loading shows a status beginning "Memory: Source: ".
  EXPECT_EQ(status.rfind("Memory: Source: ", 0), 0u) << status;
  source.Put("http://h/dir/empty.wml", "");
  source.Put("http://h/dir/bad.wml", "<html/>");
  source.Put("http://h/dir/script.wmls", "extern function main() {}");
  source.Put("http://h/dir/ok.wml", Deck("<card id=\"x\"/>"));
  // A missing URL gives the c404 error card. An empty body, a non-WML body, a script URL and an
  // unknown fragment each give the cNA card. A known fragment reaches its card.
  const std::pair<std::string, std::string> cases[] = {
      {"missing.wml", "c404"}, {"empty.wml", "cNA"},     {"bad.wml", "cNA"},
      {"script.wmls", "cNA"},  {"ok.wml#nope", "cNA"},   {"ok.wml#x", "x"},
  };
  for (const auto& [url, card] : cases) {
    NextEngine next = a->GoToLocation(url, "", true);
    EXPECT_EQ(CardId(next), card) << url;
  }
  const NextEngine script = a->GoToLocation("script.wmls", "", true);
  ASSERT_TRUE(script.HasEngine());
  // The script result is a cNA card titled "WML Script".
  EXPECT_EQ(*script.engine()->card().Attribute(attribute::kTitle), "WML Script");

  // An aborted fetch and a busy source both leave the current card: GoToLocation gives none and no
  // error deck.
  source.SetAbortNext(true);
  EXPECT_TRUE(a->GoToLocation("ok.wml", "", true).IsNone()) << "a stopped load keeps the card";
  source.SetBusy(true);
  EXPECT_TRUE(a->GoToLocation("ok.wml", "", true).IsNone());
}

// Fixes the 404 deck's text byte for byte. Code 999 yields the 404 deck. Codes 501, 500 and 601
// each yield a deck whose card or text is found by substring search.
TEST(ErrorDecks, ExactTextAndEveryCodeCompiles) {
  EXPECT_EQ(ErrorDeckSource(404),
            "<?xml version=\"1.0\"?>\n"
            "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">\n"
            "<!-- Deck 404 FileNotFound -->\n"
            "<wml>\n"
            "\t<card id=\"c404\" title=\"File Not Found\">\n"
            "\n"
            "\t<do type=\"prev\">\n"
            "\t\t<prev/>\n"
            "\t</do>\n"
            "\n"
            "\t<p>\n"
            "\tURL not found \n"
            "\t</p>\n"
            "\t</card>\n"
            "</wml>\n\n");
  EXPECT_EQ(ErrorDeckSource(999), ErrorDeckSource(404));
  EXPECT_NE(ErrorDeckSource(501).find("\t<card id=\"cNA\" title=\"No data\">\n"), std::string::npos);
  EXPECT_NE(ErrorDeckSource(500).find("\tInvalid WML code\n"), std::string::npos);
  EXPECT_NE(ErrorDeckSource(601).find("\tWML Script has not yet been implemented\n"), std::string::npos);
}

TEST_F(Browser, NewContextTrimsToTheCardsDeck) {
  // Three decks are opened in turn, so nodes and history hold entries from all three.
  Open(Deck("<card id=\"one\"/>"), "http://h/1.wml");
  auto two = Open(Deck("<card id=\"two\"/><card id=\"two-b\"/>"), "http://h/2.wml");
  Open(Deck("<card id=\"three\"/>"), "http://h/3.wml");
  doc.SetVariable("v", "1");
  // Resetting the context on card "two" keeps only its deck: the wml root plus its two cards,
  // three nodes. History shrinks to that one card, and every variable is removed.
  doc.ResetContext(two->card());
  EXPECT_EQ(doc.nodes().size(), 3u);
  EXPECT_EQ(doc.nodes().first()->code, element::kWml);
  EXPECT_EQ(*doc.nodes().first()->Attribute(attribute::kBase), "http://h");
  EXPECT_EQ(doc.history().size(), 1u);
  EXPECT_EQ(doc.history()[0], &two->card());
  EXPECT_EQ(doc.variables().size(), 0u);
  // Lookups within the kept deck still work, relative to the given card.
  EXPECT_EQ(CardId(doc.GoToCard("two-b", &two->card())), "two-b");

  // The engine is released before ClearDeck, so no engine outlives the card node it was built on.
  two.reset();
  doc.ClearDeck();
  EXPECT_TRUE(doc.nodes().empty());
  EXPECT_TRUE(doc.history().empty());
  // With no nodes left, asking for the first card finds nothing.
  EXPECT_TRUE(doc.GoToCard(std::nullopt, nullptr).IsNone());
}

TEST_F(Browser, ImageCacheKeepsTheLastFifty) {
  // One small image body stored under all 51 URLs; its decoded width is checked below.
  const std::string wbmp = {0, 0, 8, 1, '\x5A'};
  for (int i = 0; i < 51; ++i) source.Put("img" + std::to_string(i), wbmp);
  auto a = Open(Deck("<card id=\"a\"/>"));
  // Fifty-one distinct fetches into a cache of fifty: img0 to img49 fill it, then img50 takes the
  // first entry.
  for (int i = 0; i < 51; ++i) ASSERT_NE(a->GetImage("img" + std::to_string(i)), nullptr);
  const std::size_t fetched = source.requests().size();
  EXPECT_NE(a->GetImage("img50"), nullptr);
  // img50 and img1 are both still cached, so neither triggers a request.
  EXPECT_NE(a->GetImage("img1"), nullptr);
  EXPECT_EQ(source.requests().size(), fetched) << "hits do not fetch";
  // img0 was replaced, so asking for it fetches once more and adds one request.
  EXPECT_EQ(a->GetImage("img0")->width, 8) << "the first entry was replaced and is fetched again";
  EXPECT_EQ(source.requests().size(), fetched + 1);
  EXPECT_EQ(a->GetImage("missing"), nullptr);
  source.Put("notwbmp", "GIF89a");
  // A body that is not the expected image format gives null, just as a missing URL does.
  EXPECT_EQ(a->GetImage("notwbmp"), nullptr);
}

TEST_F(Browser, ExpandedValuesMayBeLong) {
  auto a = Open(Deck("<card id=\"a\" title=\"$(long)$(long)\"/>"));
  // The variable is set after the deck loads, so expansion happens when AttributeText is called.
  // Two copies of 6000 characters give 12000, with no fixed buffer cutting them short.
  doc.SetVariable("long", std::string(6000, 'x'));
  EXPECT_EQ(a->AttributeText(a->card(), attribute::kTitle).size(), 12000u);
}

TEST_F(Browser, OptionTextPathStyleAndValueLists) {
  auto a = Open(Deck("<card id=\"a\"><p><select><option value=\"v1\">One $(n)</option>"
                     "<option value=\"v2\"/></select></p></card>"));
  doc.SetVariable("n", "1");
  std::vector<const DeckNode*> options;
  for (const DeckNode* n = &a->card(); n; n = n->next())
    if (n->code == element::kOption) options.push_back(n);
  // Option text is the option's content with variables expanded. The empty second option falls
  // back to its value attribute.
  EXPECT_EQ(a->OptionText(*options[0]), "One 1");
  EXPECT_EQ(a->OptionText(*options[1]), "v2");

  // A fresh engine has no path entries, so the style is 0.
  EXPECT_EQ(a->PathStyle(), 0u);
  const std::pair<std::uint8_t, unsigned> flags[] = {
      {element::kA, style::kLink},        {element::kAnchor, style::kLink},   {element::kInput, style::kInput},
      {element::kI, style::kItalic},      {element::kEm, style::kItalic},     {element::kB, style::kBold},
      {element::kStrong, style::kBold},   {element::kU, style::kUnderline},   {element::kBig, style::kBig},
      {element::kSmall, style::kSmall},   {element::kImg, style::kImage},     {kPathMarkerA, style::kAlignMarkerA},
      {kPathMarkerB, style::kAlignMarkerB}, {element::kSelect, style::kSelect}, {element::kDo, style::kDo},
      {element::kP, 0u},                  {element::kTable, 0u},
  };
  // With last index 0 only entry 0 counts, so each element code maps alone to its flag. p and
  // table add none.
  a->SetPathLast(0);
  for (const auto& [code, flag] : flags) {
    a->SetPathEntry(0, code);
    EXPECT_EQ(a->PathStyle(), flag) << int{code};
  }
  a->SetPathEntry(0, element::kP);
  a->SetPathEntry(1, element::kStrong);
  a->SetPathEntry(2, element::kAnchor);
  a->SetPathEntry(3, kPathMarkerB);
  // Entries 0 to 2 are ORed together, so p adds 0, strong adds bold and anchor adds link. Entry
  // 3's marker counts only once last is raised to 3.
  a->SetPathLast(2);
  EXPECT_EQ(a->PathStyle(), style::kBold | style::kLink);
  a->SetPathLast(3);
  EXPECT_EQ(a->PathStyle(), style::kBold | style::kLink | style::kAlignMarkerB);

  // Items are split on ';' and compared whole, so "a" is not found in "ab;c". An empty item
  // between two semicolons matches an empty value, and an empty list holds no "a".
  EXPECT_TRUE(BrowserContext::ValueInList("a;b;c", "b"));
  EXPECT_TRUE(BrowserContext::ValueInList("a;b", "a;b"));
  EXPECT_TRUE(BrowserContext::ValueInList("a;;c", ""));
  EXPECT_FALSE(BrowserContext::ValueInList("ab;c", "a"));
  EXPECT_FALSE(BrowserContext::ValueInList("", "a"));
}

TEST_F(Browser, UpdateCycleStopsOnEntryLoops) {
  int paints = 0;
  // The callback counts paints, so each test can check how many paints one install or event
  // caused.
  EngineHost host([&](BrowserContext&) { ++paints; });
  // Cards a and b each lead to the other on entry, so the chain never settles. The host cuts it
  // and paints once.
  host.Install(Open(Deck("<card id=\"a\" onenterforward=\"#b\"/><card id=\"b\" onenterforward=\"#a\"/>")));
  EXPECT_TRUE(host.last_cycle_was_cut());
  EXPECT_EQ(paints, 1);
  // History grows by at most one entry per hop, plus the starting card.
  EXPECT_LE(doc.history().size(), static_cast<std::size_t>(EngineHost::kMaxEntryChain) + 1);

  // A deck that reloads itself on entry: bounded as well.
  source.Put("http://h/self.wml", Deck("<card id=\"s\" onenterforward=\"self.wml\"/>"));
  // A card whose entry reloads its own deck is a loop through loading rather than fragments, and
  // it is cut the same way.
  host.Install(doc.LoadLocation("http://h/self.wml", "", true).TakeEngine());
  EXPECT_TRUE(host.last_cycle_was_cut());
  EXPECT_EQ(paints, 2);

  // A chain that ends (x leads to y) is not cut, and the host ends on y.
  host.Install(Open(Deck("<card id=\"x\" onenterforward=\"#y\"/><card id=\"y\"/>"), "http://h/xy.wml"));
  EXPECT_FALSE(host.last_cycle_was_cut());
  EXPECT_EQ(CardId(host.engine()), "y");
}

// An engine that follows "#next" on the key "Select Item" and repaints on "Scroll Down".
class KeyEngine : public BrowserContext {
 public:
  using BrowserContext::BrowserContext;
  // A GoToLocation result is returned unchanged to the host, which then runs the new card's own
  // entry event.
  NextEngine HandleEvent(std::string_view event) override {
    if (event == "Select Item") return GoToLocation("#next", "", true);
    if (event == "Scroll Down") return NextEngine::Repaint();
    return NextEngine::None();
  }
};

TEST_F(Browser, FactoryEnginesAndKeyEventsThroughTheHost) {
  // Every card engine the document builds from here on is a KeyEngine, including the one built by
  // Open.
  doc.SetEngineFactory([](DeckDocument& owner, const DeckNode& card, EntryKind entry) {
    return std::make_unique<KeyEngine>(owner, card, entry);
  });
  int paints = 0;
  EngineHost host([&](BrowserContext&) { ++paints; });
  host.Install(Open(Deck("<card id=\"first\"/><card id=\"next\" onenterforward=\"#last\"/><card id=\"last\"/>")));
  ASSERT_NE(dynamic_cast<KeyEngine*>(host.engine()), nullptr);
  EXPECT_EQ(paints, 1);
  // An unhandled event gives none, so the host does not repaint.
  host.HandleEvent("Unknown");
  EXPECT_EQ(paints, 1) << "none causes no repaint";
  // Scroll Down repaints in place, so the card stays "first".
  host.HandleEvent("Scroll Down");
  EXPECT_EQ(paints, 2);
  EXPECT_EQ(CardId(host.engine()), "first");
  // Select Item goes to next, whose onenterforward moves on to last. The host paints once, after
  // the chain, so paints reaches 3.
  host.HandleEvent("Select Item");
  EXPECT_EQ(paints, 3);
  EXPECT_EQ(CardId(host.engine()), "last") << "the new card's entry event ran before painting";

  // A factory that returns null makes navigation give none and leaves the current state.
  doc.SetEngineFactory([](DeckDocument&, const DeckNode&, EntryKind) { return std::unique_ptr<BrowserContext>(); });
  EXPECT_TRUE(doc.GoToCard("next", nullptr).IsNone()) << "an engine that cannot be made changes nothing";
}

TEST_F(Browser, CardTimerGoesThroughTheDisplay) {
  FakeTimerHost display;
  // No paint callback is needed here, only the timer display.
  EngineHost host({}, &display);
  host.Install(Open(Deck("<card id=\"a\" ontimer=\"#b\"><timer value=\"15\"/></card><card id=\"b\"/>")));
  host.engine()->StartCardTimer(15);
  ASSERT_EQ(display.started.size(), 1u);
  // Timer values are in tenths of a second: 15 becomes a 1500 ms interval under the card timer id.
  EXPECT_EQ(display.started[0], std::make_pair(BrowserContext::kCardTimerId, 1500));
  EXPECT_FALSE(host.HandleTimer(999)) << "another timer is not the card's";
  // The base context does not act on "Timer" itself; delivery is what counts here.
  EXPECT_TRUE(host.HandleTimer(BrowserContext::kCardTimerId));
  // Releasing an engine with a running timer kills that timer on the display.
  host.Release();
  EXPECT_EQ(display.killed, std::vector<int>{BrowserContext::kCardTimerId}) << "a dying engine kills its timer";

  host.Install(Open(Deck("<card id=\"d\"/>"), "http://h/d.wml"));
  host.engine()->StartCardTimer(2);
  // Stopping kills the timer at once (the second kill) and resets timer_id to -1. The later
  // Release then has nothing left to kill.
  host.engine()->StopCardTimer();
  EXPECT_EQ(host.engine()->timer_id(), -1);
  EXPECT_EQ(display.killed.size(), 2u);
  EXPECT_FALSE(host.HandleTimer(BrowserContext::kCardTimerId)) << "a stopped timer is not delivered";
  host.Release();
  EXPECT_EQ(display.killed.size(), 2u);

  // With the window gone, a running timer is not killed on release, so the kill count stays at 2.
  display.exists = false;
  host.Install(Open(Deck("<card id=\"c\"/>"), "http://h/c.wml"));
  host.engine()->StartCardTimer(1);
  host.Release();
  EXPECT_EQ(display.killed.size(), 2u) << "no kill once the window is gone";
}

}  // namespace
}  // namespace zephyra::wml
