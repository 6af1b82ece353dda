// The two ways the device window and the application put content into a
// phone as a whole: a WML text (shown from its first card), or nothing (the
// phone is emptied). Loading a location builds on these (wml/http).
#pragma once

#include <optional>
#include <string_view>

namespace zephyra::wml {

class DeckDocument;
class EngineHost;

// What the device window holds of a phone: its browser state, the display
// that shows the current engine, and whether a deck is shown.
struct Phone {
  DeckDocument& document;
  EngineHost& display;
  bool has_deck = false;
};

// None empties the phone: no engine, no deck. An empty text shows the 404
// deck. Anything else is compiled and decoded as the deck loaded from
// `location`, and its first card is shown; a text that does not compile
// empties the phone when the compile has shown its message box (error
// report mode 1), and otherwise shows the 500 deck.
void ShowDeckSource(Phone& phone, std::optional<std::string_view> source, std::string_view location);

}  // namespace zephyra::wml
