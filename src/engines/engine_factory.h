// Which display engine serves a card: the class of the current device type.
#pragma once

#include <memory>

#include "engines/text_entry/entry_clock.h"
#include "wml/browser/browser_context.h"
#include "wml/browser/deck_document.h"

namespace zephyra::engines {

// A new engine for `card` of the class that serves the current device type
// (the phone definition's "UseSimulator", 1 without a definition), with that
// type's line count and colour; none when it cannot be made. Types whose
// handset class is not built yet are served by the reference engine.
std::unique_ptr<wml::BrowserContext> CreateEngine(wml::DeckDocument& owner, const wml::DeckNode& card,
                                                  wml::EntryKind entry);

// Makes `document` create its engines with CreateEngine; their text editors
// read the time from `clock`, which must outlive the document.
void InstallEngineFactory(wml::DeckDocument& document, const EntryClock& clock = SystemClock());

}  // namespace zephyra::engines
