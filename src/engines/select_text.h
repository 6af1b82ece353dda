// A `select` as a card shows it: its variables brought to their defaults and
// the texts of its selected options, "[Rot;Blau]", or "[]" when none is
// selected.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "wml/binary/deck_node.h"
#include "wml/browser/browser_context.h"

namespace zephyra::engines {

// The `option` elements of a select at any depth (inside `optgroup` too), in
// document order; option n of the select is entry n - 1.
std::vector<const wml::DeckNode*> SelectOptions(const wml::DeckNode& select);

// The choice a select's variables hold. `indexes` (with `iname`) is the
// ";"-separated list of chosen option numbers, `values` (with `name`) the
// list of chosen option values; each is none when the select lacks the
// attribute.
struct SelectChoice {
  std::optional<std::string> indexes;
  std::optional<std::string> values;
};

// Reads the choice and brings the variables to their defaults: an empty
// `iname` variable takes `ivalue` and an empty `name` variable takes `value`
// when those are given; both are written back.
SelectChoice ReadSelectChoice(wml::BrowserContext& context, const wml::DeckNode& select);

// Whether option `number` (from 1) is chosen: by its number when the select
// has `iname`, else by its `value`.
bool OptionChosen(wml::BrowserContext& context, const SelectChoice& choice, const wml::DeckNode& option,
                  int number);

// "[" the texts of the chosen options joined by ";" "]".
std::string SelectDisplayText(wml::BrowserContext& context, const wml::DeckNode& select);

}  // namespace zephyra::engines
