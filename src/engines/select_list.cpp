/*
 * Keeps an open select list's state between keys: Open reads the preselection from the select's
 * variables, ChooseAtCursor changes it at the ListView cursor, and Store writes it back. A
 * multiple select holds one mark per option in marked_, a single one an optional index in
 * selected_; Chosen reads whichever applies.
 */
#include "engines/select_list.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engines/select_text.h"
#include "wml/browser/deck_document.h"

namespace zephyra::engines {
namespace {

namespace attr = wml::attribute;

bool StartsWithDigit(std::string_view text) { return !text.empty() && text[0] >= '0' && text[0] <= '9'; }

// The digits at the start of `text` as a number, held below the largest
// size so that a long run of digits is just a number too large.
std::size_t LeadingNumber(std::string_view text) {
  // After each digit the number is clamped to this cap, so number * 10 + 9 never wraps; "12ab"
  // gives 12 and text without a leading digit gives 0.
  constexpr std::size_t kCap = std::numeric_limits<std::size_t>::max() / 10 - 10;
  std::size_t number = 0;
  for (std::size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    number = std::min(number * 10 + static_cast<std::size_t>(text[i] - '0'), kCap);
  return number;
}

// The value of the variable that `code` (`name` or `iname`) names; none
// when the select lacks the attribute.
std::optional<std::string> NamedVariable(wml::BrowserContext& context, const wml::DeckNode& select,
                                         wml::AttributeCode code) {
  if (!select.Attribute(code)) return std::nullopt;
  return context.owner().GetVariable(context.AttributeText(select, code));
}

void Append(std::string& list, std::string_view item) {
  if (!list.empty()) list.push_back(';');
  list += item;
}

}  // namespace

SelectList::SelectList(const wml::DeckNode& select, bool multiple)
    : select_(&select), multiple_(multiple), options_(SelectOptions(select)) {
  if (multiple_) marked_.assign(options_.size(), false);
}

SelectList SelectList::Open(wml::BrowserContext& context, const wml::DeckNode& select) {
  // Only the exact text "true" makes the select multiple. An `iname` variable that does not start
  // with a digit falls through to the `name` variable.
  SelectList list(select, context.AttributeText(select, attr::kMultiple) == "true");
  const std::optional<std::string> numbers = NamedVariable(context, select, attr::kIname);
  if (numbers && StartsWithDigit(*numbers)) {
    list.PreselectByNumbers(*numbers);
  } else if (const std::optional<std::string> values = NamedVariable(context, select, attr::kName)) {
    list.PreselectByValues(context, *values);
  }
  return list;
}

void SelectList::PreselectByNumbers(std::string_view numbers) {
  const std::size_t count = options_.size();
  if (!multiple_) {
    const std::size_t n = LeadingNumber(numbers);
    // Only the leading number counts: "3;1" on a three-option select selects index 2; 0 or a
    // number past the last option leaves no selection.
    if (n >= 1 && n <= count) selected_ = n - 1;
    return;
  }
  std::size_t start = 0;
  while (start <= numbers.size()) {
    // A piece ends at the next ";" or the text's end. With "2;5;x;1", options 2 and 5 are marked
    // and reading stops at "x"; a trailing ";" gives an empty piece that stops it too.
    const std::size_t end = std::min(numbers.find(';', start), numbers.size());
    const std::string_view piece = numbers.substr(start, end - start);
    if (!StartsWithDigit(piece)) break;
    const std::size_t n = LeadingNumber(piece);
    if (n >= 1 && n <= count) marked_[n - 1] = true;
    start = end + 1;
  }
}

void SelectList::PreselectByValues(wml::BrowserContext& context, std::string_view values) {
  for (std::size_t i = 0; i < options_.size(); ++i) {
    const std::string value = context.AttributeText(*options_[i], attr::kValue);
    if (multiple_) {
      marked_[i] = wml::BrowserContext::ValueInList(values, value);
    } else if (value == values) {
      selected_ = i;
      return;
    }
  }
}

bool SelectList::Chosen(std::size_t index) const {
  if (multiple_) return index < marked_.size() && marked_[index];
  return selected_ == index;
}

const wml::DeckNode* SelectList::ChooseAtCursor() {
  const std::size_t index = view_.cursor;
  if (index >= options_.size()) return nullptr;
  if (multiple_) {
    marked_[index] = !marked_[index];
  } else {
    // Choosing the current option again returns none, whereas a multiple select toggles and always
    // returns the option.
    if (selected_ == index) return nullptr;
    selected_ = index;
  }
  return options_[index];
}

void SelectList::Store(wml::BrowserContext& context) const {
  std::string numbers;
  std::string values;
  for (std::size_t i = 0; i < options_.size(); ++i) {
    if (!Chosen(i)) continue;
    Append(numbers, std::to_string(i + 1));
    const std::string value = context.AttributeText(*options_[i], attr::kValue);
    // Numbers come from every chosen option, but a multiple select leaves out empty values: with
    // values "r", "" and "b" all marked, `iname` gets "1;2;3" and `name` gets "r;b".
    if (multiple_ && value.empty()) continue;
    Append(values, value);
  }
  if (select_->Attribute(attr::kIname))
    context.owner().SetVariable(context.AttributeText(*select_, attr::kIname), numbers);
  if (select_->Attribute(attr::kName))
    context.owner().SetVariable(context.AttributeText(*select_, attr::kName), values);
}

}  // namespace zephyra::engines
