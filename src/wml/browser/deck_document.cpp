/*
 * Keeps a phone's decoded decks, history, variables and image cache, and turns navigation into new
 * card engines. LoadLocation fetches through the content source, compiles the bytes or passes them
 * through, decodes them behind the decks already held and enters a card of the last deck through
 * GoToCard. Each failure becomes an error deck, which takes the same decode and GoToCard path.
 * GoToCard and GoBack change the history and hand the card to CreateEngine, which uses an
 * installed factory when there is one.
 */
#include "wml/browser/deck_document.h"

#include "wml/binary/binary_reader.h"
#include "wml/environment/environment_services.h"
#include "wml/browser/error_decks.h"
#include "wml/browser/scratch_compile.h"
#include "wml/browser/url.h"
#include "images/wbmp.h"

namespace zephyra::wml {

DeckDocument::DeckDocument(EnvironmentServices& env, ContentSource& source) : env_(env), source_(source) {}

std::unique_ptr<BrowserContext> DeckDocument::CreateEngine(const DeckNode& card, EntryKind entry) {
  // An installed factory may return null, and Show then counts as nothing changed.
  if (factory_) return factory_(*this, card, entry);
  return std::make_unique<BrowserContext>(*this, card, entry);
}

NextEngine DeckDocument::GoToCard(std::optional<std::string_view> id, const DeckNode* node) {
  // The walk starts after the deck's wml node and stops at the next wml node, so only that deck's
  // cards are considered.
  const DeckNode* deck = node ? EnclosingDeck(*node) : nodes_.first();
  if (!deck) return NextEngine::None();
  for (const DeckNode* walk = deck->next(); walk && walk->code != element::kWml; walk = walk->next()) {
    if (walk->code != element::kCard) continue;
    if (id) {
      const std::string* card_id = walk->Attribute(attribute::kId);
      if (!card_id || *card_id != *id) continue;
    }
    // The card is recorded before the engine is made, so the history grows even when no engine
    // comes back.
    history_.push_back(walk);
    return NextEngine::Show(CreateEngine(*walk, EntryKind::kForward));
  }
  return NextEngine::None();
}

NextEngine DeckDocument::GoBack() {
  // The current card is at the back, so going back needs at least one card before it.
  if (history_.size() < 2) return NextEngine::None();
  history_.pop_back();
  // The previous card is entered anew with backward entry and is not pushed again, so the history
  // shrinks by one.
  return NextEngine::Show(CreateEngine(*history_.back(), EntryKind::kBackward));
}

void DeckDocument::ResetContext(const DeckNode& card) {
  variables_.Clear();
  history_.assign(1, &card);
  const DeckNode* deck = EnclosingDeck(card);
  // Finds the wml node of the following deck. Removing after its predecessor drops that deck and
  // all later ones; removing before this card's deck then leaves only one deck.
  const DeckNode* end = card.next();
  while (end && end->code != element::kWml) end = end->next();
  if (end) nodes_.RemoveAfter(end->previous());
  if (deck) nodes_.RemoveBefore(deck);
}

void DeckDocument::ClearDeck() {
  variables_.Clear();
  history_.clear();
  nodes_.Clear();
  string_table_.clear();
  // Slots are emptied rather than removed, and the index goes back to -1 so the next picture lands
  // in slot 0.
  for (auto& image : images_) image.reset();
  last_image_ = -1;
}

bool DeckDocument::Decode(std::string_view binary, std::string_view location) {
  return ReadBinaryDeck(nodes_, string_table_, binary, BaseLocation(location)).ok();
}

NextEngine DeckDocument::LoadLocation(std::string_view url, std::string_view post_text, bool is_get) {
  // A busy source refuses the load before the environment is told a load begins.
  if (source_.Busy()) return NextEngine::None();
  env_.NotifyLoadBegins();

  const auto hash = url.find('#');
  const std::string_view target = url.substr(0, hash);
  std::optional<std::string_view> fragment;
  // A trailing "#" with nothing after it gives no fragment, so the first card is entered. The
  // fragment is never sent with the fetch.
  if (hash != std::string_view::npos && hash + 1 < url.size()) fragment = url.substr(hash + 1);

  FetchResult fetched = source_.Fetch(target, post_text, is_get);
  // An aborted transfer shows nothing; any other failure shows the 404 deck.
  if (!fetched.ok) return fetched.aborted ? NextEngine::None() : ShowErrorDeck(404);
  if (fetched.data.empty()) return ShowErrorDeck(501);

  // Bytes that do not compile may already be binary WML, as a WAP server
  // sends it: they go to the decoder as they are.
  std::string data = std::move(fetched.data);
  // Compiled text replaces the data; text that does not compile is kept as it is.
  if (auto binary = CompileThroughScratchFile(env_, data)) data = std::move(*binary);

  // A failed decode leaves the decks held as they were. Script source is
  // recognised by its keyword.
  if (!Decode(data, url)) return ShowErrorDeck(data.find("function") != std::string::npos ? 601 : 500);
  // The new deck was appended last, so nodes_.last() lies in it. A fragment naming no card there
  // gives 500.
  NextEngine next = GoToCard(fragment, nodes_.last());
  return next.HasEngine() ? std::move(next) : ShowErrorDeck(500);
}

NextEngine DeckDocument::ShowErrorDeck(int code) {
  const std::string source = ErrorDeckSource(code);
  const auto binary = CompileThroughScratchFile(env_, source);
  // If the error deck itself cannot be compiled or decoded, nothing is shown.
  if (!binary || !Decode(*binary, kErrorDeckLocation)) return NextEngine::None();
  return GoToCard(std::nullopt, nodes_.last());
}

const images::MonoBitmap* DeckDocument::GetImage(std::string_view url) {
  for (const auto& entry : images_) {
    // Slots fill from 0 in order and are cleared only all at once, so the first empty slot ends
    // the filled ones.
    if (!entry) break;
    if (entry->url == url) return &entry->bitmap;
  }
  // A miss is fetched as a GET with no text. Bytes that are not a valid WBMP are not cached, so
  // they are fetched again on the next request.
  const FetchResult fetched = source_.Fetch(url, "", true);
  if (!fetched.ok) return nullptr;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(fetched.data.data());
  auto bitmap = images::ReadWbmp(std::span<const std::uint8_t>(bytes, fetched.data.size()));
  if (!bitmap) return nullptr;
  // The ring replaces the oldest entry: with the index at 49, the next picture goes to slot 0.
  last_image_ = (last_image_ + 1) % static_cast<int>(kImageCacheSize);
  auto& slot = images_[static_cast<std::size_t>(last_image_)];
  slot = CachedImage{std::string(url), std::move(*bitmap)};
  return &slot->bitmap;
}

}  // namespace zephyra::wml
