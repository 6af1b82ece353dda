// Everything of a phone's browser that outlives a card: the decoded decks,
// the variables, the history of visited cards and the image cache. It loads
// decks and makes the engine that shows a card.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wml/browser/browser_context.h"
#include "wml/browser/content_source.h"
#include "wml/binary/deck_node.h"
#include "images/mono_bitmap.h"
#include "wml/browser/next_engine.h"
#include "wml/source/variables.h"

namespace zephyra {
class EnvironmentServices;
}

namespace zephyra::wml {

class DeckDocument {
 public:
  static constexpr std::size_t kImageCacheSize = 50;

  // Makes the engine for a card; the display engines install theirs, by
  // default a plain BrowserContext is made. Returning none counts as failure.
  using EngineFactory =
      std::function<std::unique_ptr<BrowserContext>(DeckDocument& owner, const DeckNode& card, EntryKind entry)>;

  DeckDocument(EnvironmentServices& env, ContentSource& source);
  DeckDocument(const DeckDocument&) = delete;
  DeckDocument& operator=(const DeckDocument&) = delete;

  void SetEngineFactory(EngineFactory factory) { factory_ = std::move(factory); }
  std::unique_ptr<BrowserContext> CreateEngine(const DeckNode& card, EntryKind entry);

  // Enters the card with `id` (the first card when none) of the deck holding
  // `node` (the first deck when none) and records it in the history.
  NextEngine GoToCard(std::optional<std::string_view> id, const DeckNode* node);
  NextEngine GoBack();
  bool CanGoBack() const { return history_.size() >= 2; }
  // A new context for `card`: no variables, a history of just this card, and
  // only the card's deck left in the node list.
  void ResetContext(const DeckNode& card);
  // Empties everything: variables, history, decks, string table, image cache.
  void ClearDeck();

  std::string GetVariable(std::string_view name) { return variables_.GetVariable(name); }
  std::optional<std::string_view> FindVariable(std::string_view name) const {
    return variables_.FindVariable(name);
  }
  void SetVariable(std::string_view name, std::string_view value) { variables_.SetVariable(name, value); }
  VariableStore& variables() { return variables_; }

  // Fetches, compiles and decodes `url` (a "#card" fragment selects the card)
  // and enters the card; failures show the built-in error decks.
  NextEngine LoadLocation(std::string_view url, std::string_view post_text, bool is_get);
  NextEngine ShowErrorDeck(int code);
  // Decodes binary WML as a deck loaded from `location` (its base comes from
  // there), behind the decks already held; a failure leaves them as they were.
  bool Decode(std::string_view binary, std::string_view location);

  // A WBMP picture by URL through the cache of the last 50 pictures.
  const images::MonoBitmap* GetImage(std::string_view url);

  DeckNodeList& nodes() { return nodes_; }
  const DeckNodeList& nodes() const { return nodes_; }
  const std::vector<const DeckNode*>& history() const { return history_; }
  const std::string& string_table() const { return string_table_; }
  EnvironmentServices& env() const { return env_; }

 private:
  struct CachedImage {
    std::string url;
    images::MonoBitmap bitmap;
  };

  EnvironmentServices& env_;
  ContentSource& source_;
  EngineFactory factory_;
  DeckNodeList nodes_;
  std::string string_table_;
  VariableStore variables_;
  std::vector<const DeckNode*> history_;
  std::array<std::optional<CachedImage>, kImageCacheSize> images_;
  int last_image_ = -1;
};

}  // namespace zephyra::wml
