// An open select list: the options of a `select`, which of them are chosen
// (one for a single select, any number marked for a multiple one) and the
// cursor. It opens with the choice the select's variables hold and writes
// the choice back to them when it closes.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engines/list_view.h"
#include "wml/binary/deck_node.h"
#include "wml/browser/browser_context.h"

namespace zephyra::engines {

class SelectList {
 public:
  // Opens on `select` with the cursor on the first option. The choice comes
  // from the `iname` variable when it starts with a digit (one number for a
  // single select; numbers separated by ";" for a multiple one, read up to
  // the first piece that does not start with a digit; numbers outside the
  // options are passed over), else from the `name` variable (the first
  // option with that value; every option whose value is in the list).
  static SelectList Open(wml::BrowserContext& context, const wml::DeckNode& select);

  const wml::DeckNode& select() const { return *select_; }
  bool multiple() const { return multiple_; }
  const std::vector<const wml::DeckNode*>& options() const { return options_; }
  // Whether option `index` (from 0) is the selected or a marked one.
  bool Chosen(std::size_t index) const;

  ListView& view() { return view_; }
  const ListView& view() const { return view_; }

  // Chooses the option under the cursor: a multiple select marks or unmarks
  // it, a single select selects it. Returns the option, or none when there
  // is none or when it already was the single select's selection.
  const wml::DeckNode* ChooseAtCursor();

  // Writes the choice: the `iname` variable gets the numbers of the chosen
  // options (from 1, joined by ";"), the `name` variable their non-empty
  // values; nothing chosen writes the empty text.
  void Store(wml::BrowserContext& context) const;

 private:
  explicit SelectList(const wml::DeckNode& select, bool multiple);
  void PreselectByNumbers(std::string_view numbers);
  void PreselectByValues(wml::BrowserContext& context, std::string_view values);

  const wml::DeckNode* select_;
  bool multiple_;
  std::vector<const wml::DeckNode*> options_;
  std::vector<bool> marked_;              // a multiple select's marks, one per option
  std::optional<std::size_t> selected_;  // a single select's selection
  ListView view_;
};

}  // namespace zephyra::engines
