/*
 * Puts a WML text into a phone as a whole or empties it. Empty text and text that does not compile
 * are replaced by a built-in error deck, shown by calling the function again with that deck's
 * source.
 */
#include "wml/browser/phone_entry.h"

#include <string>

#include "wml/browser/deck_document.h"
#include "wml/browser/engine_host.h"
#include "wml/browser/error_decks.h"
#include "wml/browser/scratch_compile.h"
#include "wml/environment/environment_services.h"

namespace zephyra::wml {
namespace {

// Only the display and the flag are reset; the caller decides whether the document's decks are
// cleared too.
void Empty(Phone& phone) {
  phone.display.Release();
  phone.has_deck = false;
}

}  // namespace

void ShowDeckSource(Phone& phone, std::optional<std::string_view> source, std::string_view location) {
  if (!source) {
    Empty(phone);
    phone.document.ClearDeck();
    return;
  }
  if (source->empty()) {
    const std::string not_found = ErrorDeckSource(404);
    // Calls again with the 404 source under the error location.
    ShowDeckSource(phone, not_found, kErrorDeckLocation);
    return;
  }
  EnvironmentServices& env = phone.document.env();
  const auto binary = CompileThroughScratchFile(env, *source);
  // has_deck is set only after both the compile and the decode succeed.
  if (binary && phone.document.Decode(*binary, location)) {
    phone.has_deck = true;
    phone.display.Install(phone.document.GoToCard(std::nullopt, nullptr).TakeEngine());
    return;
  }
  // In mode 1 the compiler has already shown its message, so the phone is emptied instead of
  // showing 500.
  if (env.ErrorReportMode() == 1) {
    Empty(phone);
    return;
  }
  const std::string invalid = ErrorDeckSource(500);
  ShowDeckSource(phone, invalid, kErrorDeckLocation);
}

}  // namespace zephyra::wml
