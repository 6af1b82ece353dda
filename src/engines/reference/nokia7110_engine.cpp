/*
 * Picks what to paint: an open editor, select list or options menu comes before the card. For the
 * card, the runs from LayOutCard are kept between paints and reused when the last event only moved
 * the focus or scrolled. Lines are measured, the visible part counted, the focus index clamped,
 * the body drawn and a screen record stored. While the card screen shows, a SelItem for the
 * focused element stands at the front of the do-list. The next paint that reuses the runs takes it
 * out before it may add a new one.
 */
#include "engines/reference/nokia7110_engine.h"

#include <algorithm>

#include "engines/reference/card_layout.h"
#include "engines/reference/card_lines.h"
#include "engines/reference/card_paint.h"
#include "engines/reference/menu_screens.h"
#include "engines/reference/softkeys.h"
#include "engines/reference/style_font.h"
#include "engines/text_entry/editor_screen.h"

namespace zephyra::engines {

Nokia7110Engine::Nokia7110Engine(wml::DeckDocument& owner, const wml::DeckNode& card, wml::EntryKind entry)
    : DisplayEngine(owner, card, entry) {}

void Nokia7110Engine::Refresh() {
  focus_index_ = 1;
  scroll_offset_ = 0;
  visible_focusable_ = 0;
  lines_below_ = 0;
  set_new_card(false);
}

void Nokia7110Engine::Paint(PaintSurface& surface) {
  const TwipRect display = surface.DisplayRect();
  // The display is cleared to the background in every mode, the editor included.
  surface.FillRect(display, background());
  if (editor_) return PaintEditor(surface);
  // Fonts are built only for the list and card screens; the editor paints without them.
  StyleFonts fonts(surface, display.height(), lines());
  if (select_list_) return PaintSelectList(surface, fonts);
  if (menu_) return PaintMenu(surface, fonts);
  PrepareRuns(surface, fonts);
  PaintCardScreen(surface, fonts);
}

void Nokia7110Engine::PaintEditor(PaintSurface& surface) {
  ScreenRecord record;
  record.kind = ScreenKind::kEditor;
  record.editor = PaintTextEditor(surface, *editor_, lines(), background());
  set_last_screen(std::move(record));
}

void Nokia7110Engine::PaintSelectList(PaintSurface& surface, StyleFonts& fonts) {
  set_last_screen(engines::PaintSelectList(surface, fonts, lines(), *this, *select_list_, background()));
}

// The menu lists the do-list of the last card paint, "SelItem" included.
void Nokia7110Engine::PaintMenu(PaintSurface& surface, StyleFonts& fonts) {
  set_last_screen(PaintOptionsMenu(surface, fonts, lines(), MenuEntries(do_records()), *menu_, background()));
}

// New runs at every paint but the one after a focus or scroll move, which
// keeps the runs and only takes back the last paint's "SelItem".
void Nokia7110Engine::PrepareRuns(PaintSurface& surface, StyleFonts& fonts) {
  // The flag is set back at once, so only the one paint right after a focus or scroll move reuses
  // the runs.
  if (!rebuild_) {
    DropSelectionItem();
    rebuild_ = true;
    return;
  }
  runs_ = LayOutCard(*this, fonts, surface, images_);
  // After a fresh layout the flag is cleared without erasing, so a later drop never removes an
  // entry this paint did not add.
  selection_item_listed_ = false;
}

void Nokia7110Engine::DropSelectionItem() {
  // Removes the front entry only when this engine put a SelItem there, and never from an empty
  // do-list.
  if (selection_item_listed_ && !do_records().empty()) do_records().erase(do_records().begin());
  selection_item_listed_ = false;
}

void Nokia7110Engine::PaintCardScreen(PaintSurface& surface, StyleFonts& fonts) {
  const TwipRect display = surface.DisplayRect();
  ScreenRecord record;
  const int line_height = fonts.Select(0);
  // The bottom line is kept for the softkey bar, so the body ends one line height above the
  // display bottom.
  const int lowest = display.bottom - line_height;
  int body_top = display.top;
  if (const std::string title = AttributeText(card(), wml::attribute::kTitle); !title.empty()) {
    record.title = ScreenTitle{title, DrawTitle(surface, fonts, title, line_height, background())};
    body_top += line_height;
  }

  // The height left for the body is taken as 0 when the title leaves no room.
  std::vector<Line> lines = MeasureLines(runs_, display.width(), std::max(0, lowest - body_top));
  const BodyView view =
      CountBody(runs_, lines, static_cast<std::size_t>(std::max(scroll_offset_, 0)), body_top, lowest);
  visible_focusable_ = view.visible_focusable;
  lines_below_ = view.lines_below;
  // Keeps the focus among the focusables shown now: with 3 shown, an index of 5 after a scroll
  // becomes 3; with none shown it becomes 1.
  focus_index_ = std::clamp(focus_index_, 1, std::max(visible_focusable_, 1));

  const DrawnBody drawn =
      DrawBody(surface, fonts, runs_, lines, view, body_top, lowest, focus_index_, background());
  // When no focusable run was drawn this is null, so no SelItem is added and the select key does
  // nothing.
  focused_node_ = drawn.focused_run ? runs_[*drawn.focused_run].node : nullptr;
  record.lines = RecordBody(runs_, lines, view, drawn.focused_run);
  record.lines_below = lines_below_;
  ShowSoftkeys(surface, fonts, record);
  set_last_screen(std::move(record));
}

void Nokia7110Engine::ShowSoftkeys(PaintSurface& surface, StyleFonts& fonts, ScreenRecord& record) {
  if (focused_node_) {
    // Put in front so it is the first menu entry and counts for the softkey labels; the flag lets
    // the next reusing paint take it out.
    do_records().insert(do_records().begin(), SelectionItem(*this, *focused_node_));
    selection_item_listed_ = true;
  }
  const SoftkeyLabels labels = SoftkeysOf(do_records());
  DrawSoftkeyBar(surface, fonts, labels, background());
  record.left_softkey = labels.left;
  record.right_softkey = labels.right;
}

}  // namespace zephyra::engines
