// The keys of the reference handset. Each event goes to the screen that is
// open: the text editor, the select list, the options menu, else the card.
#include <string>

#include "engines/reference/menu_screens.h"
#include "engines/reference/nokia7110_engine.h"
#include "wml/browser/deck_document.h"

namespace zephyra::engines {
namespace {

namespace el = wml::element;
using wml::NextEngine;

// A task that changed nothing still leaves a closed screen to repaint.
NextEngine RepaintWhenNone(NextEngine next) { return next.IsNone() ? NextEngine::Repaint() : std::move(next); }

}  // namespace

NextEngine Nokia7110Engine::HandleEvent(std::string_view event) {
  const KeyEventKind kind = ClassifyKeyEvent(event);
  if (kind == KeyEventKind::kTimer) return FireTimer();
  if (editor_) return EditorEvent(event, kind);
  if (select_list_) return SelectListEvent(kind);
  if (menu_) return MenuEvent(kind);
  return CardEvent(kind);
}

NextEngine Nokia7110Engine::CardEvent(KeyEventKind kind) {
  switch (kind) {
    case KeyEventKind::kScrollDown:
      ScrollDown();
      return NextEngine::Repaint();
    case KeyEventKind::kScrollUp:
      ScrollUp();
      return NextEngine::Repaint();
    case KeyEventKind::kSelectItem:
      // Without an element to activate, the key falls back to the left
      // softkey's step, which as the middle key never opens the menu.
      return ActivateFocused();
    case KeyEventKind::kAccept: return OpenMenu();
    case KeyEventKind::kPrev: return GoBackByDo();
    case KeyEventKind::kKeyboard:
    case KeyEventKind::kKeyPad: return NextEngine::None();
    default: return NextEngine::Repaint();
  }
}

// The focus steps through the focusable runs on the screen; past the last
// one the card scrolls by a line while lines lie below. The next paint keeps
// the runs and brings the focus index into the runs it then shows.
void Nokia7110Engine::ScrollDown() {
  if (focus_index_ < visible_focusable_) {
    ++focus_index_;
  } else if (lines_below_ > 0) {
    ++scroll_offset_;
  }
  rebuild_ = false;
}

void Nokia7110Engine::ScrollUp() {
  if (focus_index_ >= 2 && visible_focusable_ >= 2) {
    --focus_index_;
  } else if (scroll_offset_ >= 1) {
    --scroll_offset_;
  }
  rebuild_ = false;
}

NextEngine Nokia7110Engine::ActivateFocused() {
  if (!focused_node_ || editor_ || select_list_ || menu_) return NextEngine::None();
  const wml::DeckNode& focused = *focused_node_;
  switch (focused.code) {
    case el::kA: return GoToLocation(AttributeText(focused, wml::attribute::kHref), "", true);
    case el::kAnchor: return ExecuteTask(focused);
    case el::kInput:
      editor_.emplace(FieldOfInput(*this, focused), EntryProfileFor("Nokia7110Engine"), clock());
      return NextEngine::Repaint();
    case el::kSelect:
      select_list_.emplace(SelectList::Open(*this, focused));
      return NextEngine::Repaint();
    default: return NextEngine::None();
  }
}

NextEngine Nokia7110Engine::OpenMenu() {
  if (MenuEntries(do_records()).empty()) return NextEngine::None();
  menu_.emplace();
  return NextEngine::Repaint();
}

// "prev" runs the first `do` whose task is a `prev` with a card to go back
// to; a card without one has no working back key.
NextEngine Nokia7110Engine::GoBackByDo() {
  if (do_records().empty()) return NextEngine::Repaint();
  for (const wml::DoRecord& item : do_records())
    if (item.node && item.back) return ExecuteTask(*item.node);
  return NextEngine::None();
}

// The card's `ontimer` runs as an entry event of its own; the entry kind
// the engine had stays.
NextEngine Nokia7110Engine::FireTimer() {
  const wml::EntryKind entry = entry_kind();
  set_entry_kind(wml::EntryKind::kTimer);
  NextEngine next = FireEntryEvent();
  set_entry_kind(entry);
  return next;
}

NextEngine Nokia7110Engine::MenuEvent(KeyEventKind kind) {
  switch (kind) {
    case KeyEventKind::kScrollDown:
    case KeyEventKind::kScrollUp:
      menu_->Move(kind == KeyEventKind::kScrollDown ? 1 : -1, MenuEntries(do_records()).size());
      return NextEngine::Repaint();
    case KeyEventKind::kSelectItem:
    case KeyEventKind::kAccept: return RunMenuEntry();
    case KeyEventKind::kPrev:
      menu_.reset();
      return NextEngine::Repaint();
    case KeyEventKind::kKeyboard:
    case KeyEventKind::kKeyPad: return NextEngine::None();
    default: return NextEngine::Repaint();
  }
}

// The menu closes; its "SelItem" entry activates the focused element, any
// other entry runs its task.
NextEngine Nokia7110Engine::RunMenuEntry() {
  const std::vector<const wml::DoRecord*> entries = MenuEntries(do_records());
  const std::size_t cursor = menu_->cursor;
  menu_.reset();
  if (cursor >= entries.size()) return NextEngine::Repaint();
  const wml::DeckNode* task = entries[cursor]->node;
  if (task == focused_node_) return RepaintWhenNone(ActivateFocused());
  return RepaintWhenNone(ExecuteTask(*task));
}

NextEngine Nokia7110Engine::SelectListEvent(KeyEventKind kind) {
  switch (kind) {
    case KeyEventKind::kScrollDown:
    case KeyEventKind::kScrollUp:
      select_list_->view().Move(kind == KeyEventKind::kScrollDown ? 1 : -1, select_list_->options().size());
      return NextEngine::Repaint();
    case KeyEventKind::kSelectItem:
    case KeyEventKind::kAccept: {
      // An option with `onpick` leads there once it is chosen; choosing the
      // single select's selection again does nothing more.
      const wml::DeckNode* option = select_list_->ChooseAtCursor();
      if (!option) return NextEngine::Repaint();
      const std::string pick = AttributeText(*option, wml::attribute::kOnpick);
      if (pick.empty()) return NextEngine::Repaint();
      return RepaintWhenNone(GoToLocation(pick, "", true));
    }
    case KeyEventKind::kPrev:
      // "OK": the choice goes into the variables and the card shows it.
      select_list_->Store(*this);
      select_list_.reset();
      return NextEngine::Repaint();
    case KeyEventKind::kKeyboard:
    case KeyEventKind::kKeyPad: return NextEngine::None();
    default: return NextEngine::Repaint();
  }
}

// Every key of the editor repaints; "Select Item" does nothing while it is
// open and the scroll keys only repaint.
NextEngine Nokia7110Engine::EditorEvent(std::string_view event, KeyEventKind kind) {
  switch (editor_->HandleKey(event)) {
    case EditorAction::kNotEditorKey:
      return kind == KeyEventKind::kSelectItem ? NextEngine::None() : NextEngine::Repaint();
    case EditorAction::kRepaint: return NextEngine::Repaint();
    case EditorAction::kStore: owner().SetVariable(editor_->variable(), editor_->text()); break;
    case EditorAction::kClose: break;
  }
  editor_.reset();
  return NextEngine::Repaint();
}

}  // namespace zephyra::engines
