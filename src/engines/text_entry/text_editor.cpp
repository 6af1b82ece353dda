/*
 * Connects an input element to editing. FieldOfInput reads the variable's current text, the title,
 * the password type and the mask attributes, and a TextEditor then applies key events to that
 * copy. HandleKey routes "accept", "prev", shift, PC key codes and keypad numbers, then records
 * the literal the mask fixes at the new end of the text. Keypad taps go through MultiTapStep with
 * the per-class shared state and the clock passed in, which must outlive the editor.
 */
#include "engines/text_entry/text_editor.h"

#include <utility>

#include "engines/text_entry/keyboard_layout.h"
#include "wml/binary/deck_node.h"
#include "wml/browser/browser_context.h"
#include "wml/browser/deck_document.h"

namespace zephyra::engines {
namespace {

namespace attr = wml::attribute;

std::optional<std::string> MaskAttribute(wml::BrowserContext& context, const wml::DeckNode& input,
                                         wml::AttributeCode code) {
  // An absent attribute yields no value at all, which is distinct from one that is present.
  if (!input.Attribute(code)) return std::nullopt;
  return context.AttributeText(input, code);
}

// The key of a "KeyPad N" event, N a number of one or two decimal digits
// written without a leading zero; none for every other name ("KeyPad Shift"
// included), since names are compared exactly.
std::optional<int> KeyPadNumber(std::string_view event) {
  constexpr std::string_view kPrefix = "KeyPad ";
  if (!event.starts_with(kPrefix)) return std::nullopt;
  const std::string_view digits = event.substr(kPrefix.size());
  // For example, "KeyPad 7" and "KeyPad 11" give 7 and 11, while "KeyPad 07" and "KeyPad 123" give
  // none.
  if (digits.empty() || digits.size() > 2 || (digits.size() == 2 && digits[0] == '0')) return std::nullopt;
  int key = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    key = key * 10 + (c - '0');
  }
  return key;
}

}  // namespace

EditorField FieldOfInput(wml::BrowserContext& context, const wml::DeckNode& input) {
  EditorField field;
  field.variable = context.AttributeText(input, attr::kName);
  field.text = context.owner().GetVariable(field.variable);
  field.title = context.AttributeText(input, attr::kTitle);
  field.password = context.AttributeText(input, attr::kType) == "password";
  field.mask.format = MaskAttribute(context, input, attr::kFormat);
  field.mask.maxlength = MaskAttribute(context, input, attr::kMaxlength);
  field.mask.emptyok = MaskAttribute(context, input, attr::kEmptyok);
  return field;
}

TextEditor::TextEditor(EditorField field, EntryProfile profile, const EntryClock& clock)
    : field_(std::move(field)), profile_(std::move(profile)), clock_(&clock) {}

EditorAction TextEditor::HandleKey(std::string_view event) {
  // Every handled key asks for a repaint unless it stores or closes.
  EditorAction action = EditorAction::kRepaint;
  if (event == "accept") {
    action = EditorAction::kStore;
  } else if (event == "prev") {
    // Emptiness is checked before deleting, so "prev" closes the editor only when the text was
    // already empty; removing the last character keeps it open.
    if (field_.text.empty()) action = EditorAction::kClose;
    DeleteLast();
  } else if (event == "KeyPad Shift") {
    mode_ = NextCaseMode(mode_);
  } else if (const auto code = KeyEventCode(event)) {
    Type(*code);
  } else if (const auto key = KeyPadNumber(event)) {
    Tap(*key);
  } else {
    return EditorAction::kNotEditorKey;
  }
  // Recomputed after every handled key, including a store.
  const auto literal = wml::FormatLiteralAt(field_.mask, static_cast<long>(field_.text.size()));
  literal_ = literal ? *literal : '\0';
  return action;
}

void TextEditor::DeleteLast() {
  if (!field_.text.empty()) field_.text.pop_back();
}

// The format letters play no part in typing; only the maximum length does.
void TextEditor::Type(int virtual_key) {
  if (virtual_key == kBackspaceKey) {
    DeleteLast();
    return;
  }
  const auto c = GermanKeyboardChar(virtual_key);
  // Codes without a character are dropped, and so is any character below 0x20.
  if (!c || static_cast<unsigned char>(*c) < 0x20) return;
  const long long max_length = wml::FormatLimits(field_.mask, static_cast<long>(field_.text.size())).max_length;
  // Typing never goes beyond the maximum length, unlike a multi-tap repeat, which can rewrite the
  // last character of a full text.
  if (static_cast<long long>(field_.text.size()) < max_length) field_.text.push_back(*c);
}

void TextEditor::Tap(int key) {
  // The time is read once per tap. The state is looked up by the profile's class name, so editors
  // of the same class share repeats.
  MultiTapStep(field_.text, key, clock_->NowMs(), mode_, field_.mask, profile_,
               MultiTapStateFor(profile_.class_name));
}

std::string TextEditor::ShownText() const {
  // One star per stored byte.
  return field_.password ? std::string(field_.text.size(), '*') : field_.text;
}

bool TextEditor::TextFitsFormat() const { return wml::ValueFitsFormat(field_.mask, field_.text); }

}  // namespace zephyra::engines
