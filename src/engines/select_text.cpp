/*
 * Computes what a card shows for a select: the options found under it, the choice its variables
 * hold once brought to their defaults, and the texts of the chosen options. SelectDisplayText
 * calls the other three in turn, so showing a select also writes its `iname` and `name` variables.
 */
#include "engines/select_text.h"

#include "wml/browser/deck_document.h"

namespace zephyra::engines {
namespace {

// The variable named by `name_attribute`, set to `default_attribute` when it
// is empty; none when the select lacks `name_attribute`.
std::optional<std::string> ReadWithDefault(wml::BrowserContext& context, const wml::DeckNode& select,
                                           wml::AttributeCode name_attribute, wml::AttributeCode default_attribute) {
  if (!select.Attribute(name_attribute)) return std::nullopt;
  const std::string name = context.AttributeText(select, name_attribute);
  std::string value = context.owner().GetVariable(name);
  // The variable is written back even when it already held a value, so afterwards it holds its old
  // value, the default, or stays empty when there is no default.
  if (value.empty() && select.Attribute(default_attribute)) value = context.AttributeText(select, default_attribute);
  context.owner().SetVariable(name, value);
  return value;
}

}  // namespace

std::vector<const wml::DeckNode*> SelectOptions(const wml::DeckNode& select) {
  std::vector<const wml::DeckNode*> options;
  for (const wml::DeckNode* node = wml::NextDescendant(select, select); node;
       node = wml::NextDescendant(select, *node))
    if (node->code == wml::element::kOption) options.push_back(node);
  return options;
}

SelectChoice ReadSelectChoice(wml::BrowserContext& context, const wml::DeckNode& select) {
  SelectChoice choice;
  choice.indexes = ReadWithDefault(context, select, wml::attribute::kIname, wml::attribute::kIvalue);
  choice.values = ReadWithDefault(context, select, wml::attribute::kName, wml::attribute::kValue);
  return choice;
}

bool OptionChosen(wml::BrowserContext& context, const SelectChoice& choice, const wml::DeckNode& option,
                  int number) {
  // `iname` wins whenever it is present, even if `name` also is: with indexes "1;3", option 3 is
  // chosen by finding "3" in that list.
  if (choice.indexes) return wml::BrowserContext::ValueInList(*choice.indexes, std::to_string(number));
  if (choice.values)
    return wml::BrowserContext::ValueInList(*choice.values, context.AttributeText(option, wml::attribute::kValue));
  return false;
}

std::string SelectDisplayText(wml::BrowserContext& context, const wml::DeckNode& select) {
  const SelectChoice choice = ReadSelectChoice(context, select);
  std::string shown;
  bool any = false;
  int number = 0;
  for (const wml::DeckNode* option : SelectOptions(select)) {
    // The number counts every option, chosen or not, so it stays the option's position from 1.
    if (!OptionChosen(context, choice, *option, ++number)) continue;
    if (any) shown.push_back(';');
    shown += context.OptionText(*option);
    any = true;
  }
  return "[" + shown + "]";
}

}  // namespace zephyra::engines
