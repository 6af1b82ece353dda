// The text editor of an input field: opened when the focused `input` is
// activated, it edits a copy of the field's variable with the number keys
// (multi-tap), the case switch and the PC keyboard, and hands the text back
// when the user confirms.
//
// Driving it from an engine:
//   editor = TextEditor(FieldOfInput(engine, input_node),
//                       EntryProfileFor("Nokia7110Engine"), clock);
//   switch (editor.HandleKey(event)) {
//     case EditorAction::kNotEditorKey:  // the engine's own rule for the event
//     case EditorAction::kRepaint:       // editor stays open; repaint
//     case EditorAction::kStore:         // set variable() to text(), close, repaint
//     case EditorAction::kClose:         // close without storing, repaint
//   }
// The editor never touches the variables itself.
#pragma once

#include <string>
#include <string_view>

#include "engines/text_entry/entry_clock.h"
#include "engines/text_entry/multi_tap.h"
#include "wml/source/format_mask.h"

namespace zephyra::wml {
class BrowserContext;
class DeckNode;
}  // namespace zephyra::wml

namespace zephyra::engines {

// What an editor edits.
struct EditorField {
  std::string variable;  // the name of the variable the field sets
  std::string text;      // the variable's value when the editor opened
  std::string title;     // the field's `title`
  bool password = false;
  wml::InputMask mask;   // `format`, `maxlength`, `emptyok`
};

// The field of an `input` node: its `name` (variables expanded), that
// variable's current value, its `title`, `type` "password", and the mask
// attributes where present (variables expanded).
EditorField FieldOfInput(wml::BrowserContext& context, const wml::DeckNode& input);

enum class EditorAction {
  kNotEditorKey,  // not a key of the editor ("Scroll Up", "Select Item", "Timer", unknown names)
  kRepaint,       // handled (changed or not); the editor stays open
  kStore,         // "accept": store text() into variable() and close the editor
  kClose,         // "prev" on an empty text: close without storing
};

class TextEditor {
 public:
  // Opens in upper case. `clock` must outlive the editor.
  TextEditor(EditorField field, EntryProfile profile, const EntryClock& clock);

  // One key event, names compared exactly:
  //   "accept"                       kStore
  //   "prev"                         deletes the last character (kRepaint); on an empty text kClose
  //   "Key %d"                       code 8 deletes the last character; other codes type the
  //                                  German keyboard's character while the text is shorter than
  //                                  the maximum length (the format letters play no part)
  //   "KeyPad Shift"                 case mode 5, 0, 2, 5, ...
  //   "KeyPad 0" .. "KeyPad 11"      multi-tap (see MultiTapStep); a key outside the handset's
  //                                  table changes nothing
  // each returning kRepaint unless said otherwise; every other name kNotEditorKey.
  EditorAction HandleKey(std::string_view event);

  const std::string& variable() const { return field_.variable; }
  const std::string& text() const { return field_.text; }
  const std::string& title() const { return field_.title; }
  bool password() const { return field_.password; }
  const wml::InputMask& mask() const { return field_.mask; }
  CaseMode case_mode() const { return mode_; }
  // The text as the screen shows it: one "*" per character for a password.
  std::string ShownText() const;
  // The literal the mask fixes at the next position, 0 when none; refreshed
  // at every key.
  char literal() const { return literal_; }
  // Whether the text fits the field's mask as a whole (`emptyok` included).
  bool TextFitsFormat() const;

 private:
  void DeleteLast();
  void Type(int virtual_key);
  void Tap(int key);

  EditorField field_;
  EntryProfile profile_;
  const EntryClock* clock_;
  CaseMode mode_ = CaseMode::kUpper;
  char literal_ = 0;
};

}  // namespace zephyra::engines
