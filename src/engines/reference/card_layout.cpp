/*
 * Lays out the current card as a list of runs. LayOutCard clears the do-records, starts a new
 * context on a new card's first layout when the card asks for one, and registers the template's
 * `do` elements; a CardWalk then goes through the card's descendants in document order. Before
 * each node is visited, the walk writes the node's element code into the engine's element path at
 * its depth below the card, so `PathStyle` gives the style of the enclosing elements. Visit turns
 * texts, links, fields, selects and images into runs in a RunBuilder that wraps at the display
 * width, registers `do` elements and runs the card timer. Visit returns the next node, which lets
 * a select skip its options.
 */
#include "engines/reference/card_layout.h"

#include <limits>
#include <optional>
#include <string>

#include "engines/reference/style_font.h"
#include "engines/select_text.h"
#include "wml/browser/deck_document.h"
#include "wml/source/variables.h"

namespace zephyra::engines {
namespace {

namespace el = wml::element;
namespace attr = wml::attribute;
using wml::DeckNode;

// One walk over one card; the run builder it holds wraps lines at the display's width in twips.
class CardWalk {
 public:
  CardWalk(wml::BrowserContext& engine, StyleFonts& fonts, const PaintSurface& surface, ImageStore& images)
      : engine_(engine),
        card_(engine.card()),
        surface_(surface),
        images_(images),
        base_(engine.DeckBase()),
        runs_(fonts, surface.DisplayRect().width()) {}

  std::vector<Run> Walk();

 private:
  const DeckNode* Visit(const DeckNode& node, std::size_t depth);
  void Add(std::string_view text, bool line_break, bool link, const DeckNode* node) {
    runs_.AddText(text, engine_.PathStyle(), line_break, link, node);
  }
  void LineBreak() { Add("", true, false, nullptr); }
  void Paragraph(const DeckNode& p, std::size_t depth);
  void Link(const DeckNode& link, bool has_content);
  void Input(const DeckNode& input);
  const DeckNode* Select(const DeckNode& select);
  void Image(const DeckNode& img, std::size_t depth);
  void Timer(const DeckNode& timer);
  std::string Attribute(const DeckNode& node, wml::AttributeCode code) { return engine_.AttributeText(node, code); }

  wml::BrowserContext& engine_;
  const DeckNode& card_;
  const PaintSurface& surface_;
  ImageStore& images_;
  std::optional<std::string_view> base_;
  RunBuilder runs_;
};

std::vector<Run> CardWalk::Walk() {
  // Starts at the card's first descendant; each Visit returns the node to go to next, and null
  // ends the walk.
  for (const DeckNode* node = wml::NextDescendant(card_, card_); node;) {
    // A child of the card has depth 0, a grandchild 1, and so on.
    const auto depth = static_cast<std::size_t>(node->depth - card_.depth - 1);
    engine_.SetPathEntry(depth, node->code);
    // The last path index is held at kPathSize however deep the node lies.
    engine_.SetPathLast(static_cast<int>(std::min<std::size_t>(depth, wml::BrowserContext::kPathSize)));
    node = Visit(*node, depth);
  }
  engine_.SetPathLast(-1);
  return runs_.Take();
}

// Handles one node; returns the node to visit next.
const DeckNode* CardWalk::Visit(const DeckNode& node, std::size_t depth) {
  switch (node.code) {
    // Variables are expanded again on every layout, so a changed variable shows in the next one.
    case el::kText: Add(wml::ExpandVariables(engine_.owner().variables(), node.text), false, false, nullptr); break;
    case el::kP: Paragraph(node, depth); break;
    case el::kBr: LineBreak(); break;
    // A `do`-less `a` counts as having content when it has any descendant at all.
    case el::kA: Link(node, wml::NextDescendant(node, node) != nullptr); break;
    // An anchor counts as having content only when it holds a text or an image; with other
    // children only, it shows its title.
    case el::kAnchor: Link(node, wml::FindDescendant(node, {el::kText, el::kImg}) != nullptr); break;
    case el::kInput: Input(node); break;
    case el::kSelect: return Select(node);
    case el::kImg: Image(node, depth); break;
    case el::kDo: engine_.RegisterDo(node, 0); break;
    case el::kTimer: Timer(node); break;
    default: break;
  }
  // Going on from the node itself descends into its children, so a link's content is added after
  // its own, empty, link run.
  return wml::NextDescendant(card_, node);
}

// A paragraph's alignment stands in the element path in place of the `p`.
void CardWalk::Paragraph(const DeckNode& p, std::size_t depth) {
  const std::string align = Attribute(p, attr::kAlign);
  // Any other alignment leaves the `p` code in the path.
  if (align == "right") engine_.SetPathEntry(depth, wml::kPathMarkerB);
  if (align == "center") engine_.SetPathEntry(depth, wml::kPathMarkerA);
  // Every paragraph, whatever its alignment, begins on a new line.
  LineBreak();
}

// A link with content starts an empty link run that its content fills; an
// empty one shows its title.
void CardWalk::Link(const DeckNode& link, bool has_content) {
  Add(has_content ? std::string() : Attribute(link, attr::kTitle), false, true, &link);
}

// "[value]", the value from the `name` variable, which takes the `value`
// attribute while it is empty; a password shows one "*" per character.
void CardWalk::Input(const DeckNode& input) {
  const std::string name = Attribute(input, attr::kName);
  std::string value = engine_.owner().GetVariable(name);
  if (value.empty()) {
    value = Attribute(input, attr::kValue);
    // The default is written back to the variable, so later layouts find it filled and no longer
    // read `value`.
    engine_.owner().SetVariable(name, value);
  }
  // The stars are counted in bytes, so a multi-byte character shows more than one.
  if (Attribute(input, attr::kType) == "password") value.assign(value.size(), '*');
  Add("[" + value + "]", false, true, &input);
  LineBreak();
}

// The select's text; its options are not walked.
const DeckNode* CardWalk::Select(const DeckNode& select) {
  Add(SelectDisplayText(engine_, select), false, true, &select);
  LineBreak();
  const DeckNode* next = wml::NextDescendant(card_, select);
  while (next && next->depth > select.depth) next = wml::NextDescendant(card_, *next);
  return next;
}

// A picture that cannot be had shows the `alt` text in the surrounding style.
void CardWalk::Image(const DeckNode& img, std::size_t depth) {
  if (auto image = LoadImage(engine_, img, base_, surface_, images_)) {
    runs_.AddImage(std::move(*image), engine_.PathStyle(), &img);
    return;
  }
  // Clearing this depth's path entry gives the alt text the style of the enclosing elements only.
  engine_.SetPathEntry(depth, 0);
  Add(Attribute(img, attr::kAlt), false, false, nullptr);
}

// Every layout starts a running timer again with its full interval; a value
// of 0 stops it.
void CardWalk::Timer(const DeckNode& timer) {
  const int value = LeadingInteger(Attribute(timer, attr::kValue));
  if (value == 0) engine_.StopCardTimer();
  // A negative value, or one with no leading digits, leaves the timer as it is (no digits read as
  // 0, which stops it).
  if (value > 0) engine_.StartCardTimer(value);
}

}  // namespace

// Reads digits after an optional "-" until the first non-digit, holding the magnitude at the int
// maximum. Examples: "-12ab" gives -12, "99999999999" gives 2147483647, "-" and "x5" give 0; a
// large negative number gives the negated maximum.
int LeadingInteger(std::string_view text) {
  const bool negative = text.starts_with('-');
  long long number = 0;
  for (std::size_t i = negative ? 1 : 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    number = std::min<long long>(number * 10 + (text[i] - '0'), std::numeric_limits<int>::max());
  return static_cast<int>(negative ? -number : number);
}

std::vector<Run> LayOutCard(wml::BrowserContext& engine, StyleFonts& fonts, const PaintSurface& surface,
                            ImageStore& images) {
  // The card's own `do` elements are registered during the walk, after the template's.
  engine.do_records().clear();
  if (engine.new_card()) {
    // The context is reset only on the first layout after the card was entered, never on later
    // relayouts.
    if (engine.AttributeText(engine.card(), attr::kNewcontext) == "true") engine.owner().ResetContext(engine.card());
    engine.set_new_card(false);
  }
  engine.RegisterTemplateDos();
  return CardWalk(engine, fonts, surface, images).Walk();
}

}  // namespace zephyra::engines
