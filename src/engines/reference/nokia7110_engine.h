// The reference handset: lays a card out into runs of text and images,
// wraps them into the lines of its display and paints the card screen with
// its title, focus and softkey bar. Its keys move the focus and the scroll
// offset kept here, follow links, and open the options menu, the text editor
// of an input and the list of a select, each of which then has the screen
// and the keys until it closes.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engines/display_engine.h"
#include "engines/key_event.h"
#include "engines/list_view.h"
#include "engines/reference/image_run.h"
#include "engines/reference/run_list.h"
#include "engines/select_list.h"
#include "engines/text_entry/text_editor.h"

namespace zephyra::engines {

class StyleFonts;

class Nokia7110Engine : public DisplayEngine {
 public:
  Nokia7110Engine(wml::DeckDocument& owner, const wml::DeckNode& card, wml::EntryKind entry);

  // Focus back to the first focusable element, scroll offset and counters to
  // 0; the new-card flag is cleared.
  void Refresh() override;
  // One named key event in the mode the engine is in: the text editor, the
  // select list, the options menu or the card view, in that order.
  wml::NextEngine HandleEvent(std::string_view event) override;
  // Fills the display and draws the open editor, select list or options
  // menu; without one it lays the card out (unless the last event only
  // moved the focus or scrolled) and draws the card screen.
  void Paint(PaintSurface& surface) override;

  // Among the focusable runs the screen shows, from 1. A paint brings it
  // into 1 .. visible_focusable().
  int focus_index() const { return focus_index_; }
  void set_focus_index(int index) { focus_index_ = index; }
  // Lines of the card scrolled off the top.
  int scroll_offset() const { return scroll_offset_; }
  void set_scroll_offset(int lines) { scroll_offset_ = lines; }
  // Whether the next paint lays the card out anew. Moving the focus or
  // scrolling clears it, so that the next paint reuses the runs; every paint
  // sets it again.
  bool rebuild() const { return rebuild_; }
  void set_rebuild(bool rebuild) { rebuild_ = rebuild; }

  // From the last paint.
  int visible_focusable() const { return visible_focusable_; }
  long long lines_below() const { return lines_below_; }
  const wml::DeckNode* focused_node() const { return focused_node_; }
  const std::vector<Run>& runs() const { return runs_; }

 private:
  wml::NextEngine CardEvent(KeyEventKind kind);
  wml::NextEngine MenuEvent(KeyEventKind kind);
  wml::NextEngine SelectListEvent(KeyEventKind kind);
  wml::NextEngine EditorEvent(std::string_view event, KeyEventKind kind);
  void ScrollDown();
  void ScrollUp();
  wml::NextEngine ActivateFocused();
  wml::NextEngine OpenMenu();
  wml::NextEngine RunMenuEntry();
  wml::NextEngine GoBackByDo();
  wml::NextEngine FireTimer();

  void PaintMenu(PaintSurface& surface, StyleFonts& fonts);
  void PaintSelectList(PaintSurface& surface, StyleFonts& fonts);
  void PaintEditor(PaintSurface& surface);
  void PrepareRuns(PaintSurface& surface, StyleFonts& fonts);
  void DropSelectionItem();
  void PaintCardScreen(PaintSurface& surface, StyleFonts& fonts);
  void ShowSoftkeys(PaintSurface& surface, StyleFonts& fonts, ScreenRecord& record);

  std::vector<Run> runs_;
  ImageStore images_;
  int focus_index_ = 1;
  int scroll_offset_ = 0;
  int visible_focusable_ = 0;
  long long lines_below_ = 0;
  const wml::DeckNode* focused_node_ = nullptr;
  bool rebuild_ = true;
  bool selection_item_listed_ = false;  // the do-list begins with this paint's "SelItem"
  std::optional<ListView> menu_;         // the options menu, while open
  std::optional<SelectList> select_list_;
  std::optional<TextEditor> editor_;
};

}  // namespace zephyra::engines
