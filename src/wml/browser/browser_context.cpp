/*
 * Implements the card navigation shared by all display engines. Entry events, `do` tasks and link
 * targets all end in ExecuteTask or GoToLocation. These hand the work to the owning DeckDocument
 * and return a NextEngine telling the caller what comes next. Do records sit in a vector with a
 * name index that is rebuilt whenever the vector's size changes outside RegisterDo. busy_ is set
 * around document loads and image fetches, so ActiveTimerId reports -1 meanwhile.
 */
#include "wml/browser/browser_context.h"

#include <algorithm>
#include <limits>

#include "wml/browser/deck_document.h"
#include "wml/browser/url.h"
#include "wml/source/variables.h"
#include "wml/source/wml_text.h"

namespace zephyra::wml {

NextEngine::NextEngine(Kind kind, std::unique_ptr<BrowserContext> engine) : kind_(kind), engine_(std::move(engine)) {}
NextEngine::NextEngine(NextEngine&&) noexcept = default;
NextEngine& NextEngine::operator=(NextEngine&&) noexcept = default;
NextEngine::~NextEngine() = default;

NextEngine NextEngine::Show(std::unique_ptr<BrowserContext> engine) {
  // A null engine yields None rather than a Show with nothing to show.
  if (!engine) return None();
  return NextEngine(Kind::kShow, std::move(engine));
}

std::unique_ptr<BrowserContext> NextEngine::TakeEngine() {
  // Resets the kind so the emptied object reads as None once its engine is moved out.
  kind_ = Kind::kNone;
  return std::move(engine_);
}

BrowserContext::BrowserContext(DeckDocument& owner, const DeckNode& card, EntryKind entry)
    : owner_(owner), card_(card), entry_(entry), path_(kPathSize, 0) {}

BrowserContext::~BrowserContext() {
  if (timer_id_ != -1 && display_ && display_->WindowExists()) display_->KillTimer(timer_id_);
}

std::string BrowserContext::GetDoLabel(const DeckNode& do_node) {
  std::string label = AttributeText(do_node, attribute::kLabel);
  return label.empty() ? std::string("OK") : label;
}

NextEngine BrowserContext::HandleEvent(std::string_view) { return NextEngine::None(); }
NextEngine BrowserContext::HandleClick(DisplayPoint) { return NextEngine::None(); }
bool BrowserContext::HandleSetCursor(DisplayPoint) { return false; }
void BrowserContext::Paint(engines::PaintSurface&) {}

std::string BrowserContext::AttributeText(const DeckNode& node, AttributeCode code) {
  const std::string* value = node.Attribute(code);
  return value ? ExpandVariables(owner_.variables(), *value) : std::string();
}

std::optional<NextEngine> BrowserContext::RunIntrinsicEvent(const DeckNode& holder, AttributeCode attribute,
                                                            std::string_view event) {
  // An event attribute on the holder wins over any `onevent` below it, and runs as a GET without
  // post data.
  if (holder.Attribute(attribute)) return GoToLocation(AttributeText(holder, attribute), "", true);
  // Scans every descendant, not only direct children; the first `onevent` whose expanded type
  // matches runs.
  for (const DeckNode* node = NextDescendant(holder, holder); node; node = NextDescendant(holder, *node)) {
    if (node->code == element::kOnevent && AttributeText(*node, attribute::kType) == event)
      return ExecuteTask(*node);
  }
  return std::nullopt;
}

NextEngine BrowserContext::FireEntryEvent() {
  // The entry event runs at most once: the kind is saved and kHandled is stored before any task
  // runs, so a re-entrant call returns None.
  if (entry_ == EntryKind::kHandled) return NextEngine::None();
  const EntryKind kind = entry_;
  entry_ = EntryKind::kHandled;

  std::string_view event;
  AttributeCode code = 0;
  switch (kind) {
    case EntryKind::kForward:
      event = "onenterforward";
      code = attribute::kOnenterforward;
      break;
    case EntryKind::kBackward:
      event = "onenterbackward";
      code = attribute::kOnenterbackward;
      break;
    case EntryKind::kTimer:
      event = "ontimer";
      code = attribute::kOntimer;
      break;
    case EntryKind::kHandled:
      return NextEngine::None();
  }

  if (auto result = RunIntrinsicEvent(card_, code, event)) return std::move(*result);
  // Walking back from the card, a `template` met before the deck's `wml` node supplies the
  // deck-wide event; meeting `wml` first means there is no template.
  const DeckNode* holder = FindEnclosing(card_, {element::kTemplate, element::kWml});
  if (!holder || holder->code == element::kWml) return NextEngine::None();
  if (auto result = RunIntrinsicEvent(*holder, code, event)) return std::move(*result);
  return NextEngine::None();
}

NextEngine BrowserContext::ExecuteTask(const DeckNode& node) {
  // Takes the first task below the node in document order; `noop` is not searched, so a holder
  // with only `noop` returns None.
  const DeckNode* task = FindDescendant(node, {element::kRefresh, element::kGo, element::kPrev});
  if (!task) return NextEngine::None();

  std::string post_text;
  // Setvars change the document variables at once, before any navigation; postfields are joined as
  // escaped name=value pairs, giving a=1&b=2 for two fields.
  for (const DeckNode* child = NextDescendant(*task, *task); child; child = NextDescendant(*task, *child)) {
    if (child->code == element::kSetvar) {
      owner_.SetVariable(AttributeText(*child, attribute::kName), AttributeText(*child, attribute::kValue));
    } else if (child->code == element::kPostfield) {
      if (!post_text.empty()) post_text.push_back('&');
      post_text += UrlEscape(AttributeText(*child, attribute::kName));
      post_text.push_back('=');
      post_text += UrlEscape(AttributeText(*child, attribute::kValue));
    }
  }

  switch (task->code) {
    case element::kRefresh:
      Refresh();
      return NextEngine::Repaint();
    case element::kPrev:
      return owner_.GoBack();
    default: {
      // Any method other than exactly "post" after expansion, an absent one included, is a GET.
      const bool is_get = AttributeText(*task, attribute::kMethod) != "post";
      return GoToLocation(AttributeText(*task, attribute::kHref), post_text, is_get);
    }
  }
}

std::optional<std::string_view> BrowserContext::DeckBase() const {
  const DeckNode* deck = EnclosingDeck(card_);
  const std::string* base = deck ? deck->Attribute(attribute::kBase) : nullptr;
  if (!base) return std::nullopt;
  return std::string_view(*base);
}

NextEngine BrowserContext::GoToLocation(std::string_view url, std::string_view post_text, bool is_get) {
  // An empty URL only repaints; "#id" switches cards in this deck without base resolution or the
  // busy flag.
  if (url.empty()) return NextEngine::Repaint();
  if (url[0] == '#') return owner_.GoToCard(url.substr(1), &card_);

  const std::string resolved = ResolveUrl(url, DeckBase());
  // busy_ spans the load so a timer message arriving during it sees ActiveTimerId as -1.
  busy_ = true;
  NextEngine next = owner_.LoadLocation(resolved, post_text, is_get);
  busy_ = false;
  return next;
}

void BrowserContext::RegisterDo(const DeckNode& do_node, int origin) {
  const std::string name = AttributeText(do_node, attribute::kName);
  // Engines may have changed the vector; the index is rebuilt when its size differs from the size
  // the index knew.
  if (do_indexed_size_ != do_records_.size()) IndexDoRecords();
  // Unnamed dos always get a new record; a named one reuses the record of that name, overwriting
  // its node, label, back flag and origin.
  DoRecord* record = name.empty() ? nullptr : FindDoRecord(name);
  if (!record) {
    record = &do_records_.emplace_back();
    record->name = name;
    if (!name.empty()) do_index_[name] = do_records_.size() - 1;
    do_indexed_size_ = do_records_.size();
  }
  record->node = &do_node;
  record->back = false;
  record->label = GetDoLabel(do_node);
  const DeckNode* task =
      FindDescendant(do_node, {element::kRefresh, element::kGo, element::kNoop, element::kPrev});
  // `noop` disables the record but keeps its label; `prev` is a back entry only when there is
  // history, otherwise disabled; no task at all leaves the node set.
  if (task && task->code == element::kNoop) {
    record->node = nullptr;
  } else if (task && task->code == element::kPrev) {
    if (owner_.CanGoBack()) {
      record->back = true;
    } else {
      record->node = nullptr;
    }
  }
  record->origin = origin;
}

DoRecord* BrowserContext::FindDoRecord(const std::string& name) {
  auto found = do_index_.find(name);
  // An entry is stale when its position is out of range or holds another name, as after an engine
  // edit that kept the size; the index is rebuilt and searched again.
  if (found != do_index_.end() && (found->second >= do_records_.size() || do_records_[found->second].name != name)) {
    IndexDoRecords();
    found = do_index_.find(name);
  }
  return found == do_index_.end() ? nullptr : &do_records_[found->second];
}

// The last record of each name counts, as a search from the front that
// keeps the last match would find.
void BrowserContext::IndexDoRecords() {
  do_index_.clear();
  for (std::size_t i = 0; i < do_records_.size(); ++i)
    if (!do_records_[i].name.empty()) do_index_[do_records_[i].name] = i;
  do_indexed_size_ = do_records_.size();
}

void BrowserContext::RegisterTemplateDos() {
  const DeckNode* holder = FindEnclosing(card_, {element::kTemplate, element::kWml});
  if (!holder || holder->code == element::kWml) return;
  for (const DeckNode* node = NextDescendant(*holder, *holder); node; node = NextDescendant(*holder, *node))
    if (node->code == element::kDo) RegisterDo(*node, 1);
}

std::string BrowserContext::OptionText(const DeckNode& option) {
  std::string text;
  bool any = false;
  for (const DeckNode* node = NextDescendant(option, option); node; node = NextDescendant(option, *node)) {
    if (node->code != element::kText) continue;
    any = true;
    text += ExpandVariables(owner_.variables(), node->text);
  }
  // Text nodes anywhere below the option are joined with variables expanded; the value attribute
  // is used only when there is no text node at all.
  return any ? text : AttributeText(option, attribute::kValue);
}

unsigned BrowserContext::PathStyle() const {
  unsigned flags = 0;
  // Only entries 0 through path_last_ count, bounded by the path size; flags accumulate, so `b`
  // inside `a` gives kLink|kBold = 0x0009.
  for (int i = 0; i <= path_last_ && i < static_cast<int>(path_.size()); ++i) {
    switch (path_[static_cast<std::size_t>(i)]) {
      case element::kA:
      case element::kAnchor: flags |= style::kLink; break;
      case element::kInput: flags |= style::kInput; break;
      case element::kI:
      case element::kEm: flags |= style::kItalic; break;
      case element::kB:
      case element::kStrong: flags |= style::kBold; break;
      case element::kU: flags |= style::kUnderline; break;
      case element::kBig: flags |= style::kBig; break;
      case element::kSmall: flags |= style::kSmall; break;
      case element::kImg: flags |= style::kImage; break;
      case kPathMarkerA: flags |= style::kAlignMarkerA; break;
      case kPathMarkerB: flags |= style::kAlignMarkerB; break;
      case element::kSelect: flags |= style::kSelect; break;
      case element::kDo: flags |= style::kDo; break;
      default: break;
    }
  }
  return flags;
}

void BrowserContext::SetPathEntry(std::size_t index, std::uint8_t code) {
  // Indexes past the path size are ignored, so deeper nesting records nothing.
  if (index < path_.size()) path_[index] = code;
}

const images::MonoBitmap* BrowserContext::GetImage(std::string_view url) {
  busy_ = true;
  const images::MonoBitmap* bitmap = owner_.GetImage(url);
  busy_ = false;
  return bitmap;
}

bool BrowserContext::ValueInList(std::string_view list, std::string_view value) {
  // Empty items match an empty value: "a;;b" holds "", and so does "a;" through its trailing item,
  // since the loop runs while start equals the size.
  if (list == value) return true;
  std::size_t start = 0;
  while (start <= list.size()) {
    const auto end = list.find(';', start);
    if (list.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start) == value)
      return true;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return false;
}

void BrowserContext::StartCardTimer(int tenths_of_second) {
  if (!display_ || tenths_of_second <= 0) return;
  timer_id_ = kCardTimerId;
  // Tenths become milliseconds in 64 bits, then are clamped to int: 50 gives 5000 ms.
  const long long interval = std::min<long long>(tenths_of_second * 100LL, std::numeric_limits<int>::max());
  display_->StartTimer(kCardTimerId, static_cast<int>(interval));
}

void BrowserContext::StopCardTimer() {
  if (timer_id_ != -1 && display_ && display_->WindowExists()) display_->KillTimer(timer_id_);
  // The identifier is cleared even when the window no longer exists, so ActiveTimerId then reports
  // -1.
  timer_id_ = -1;
}

}  // namespace zephyra::wml
