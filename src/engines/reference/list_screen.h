// The list screens of the reference handset, the options menu and the select
// list: a title on the top line, one entry a row in the plain font with the
// cursor's entry inverted, a marker before each entry of a select list, and
// the softkey bar.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engines/list_view.h"
#include "engines/paint_surface.h"
#include "engines/reference/softkeys.h"
#include "engines/screen_record.h"

namespace zephyra::engines {

class StyleFonts;

// What stands before an entry's text: nothing (a menu entry), a circle (an
// option of a single select) or a square (of a multiple select), filled
// inside for the chosen option.
enum class ListMarker { kNone, kCircle, kSquare };

struct ListEntry {
  std::string text;
  ListMarker marker = ListMarker::kNone;
  bool chosen = false;
};

struct ListScreen {
  ScreenKind kind = ScreenKind::kMenu;
  std::string title;  // not drawn when empty
  std::size_t count = 0;
  std::function<ListEntry(std::size_t index)> entry;  // asked only for the shown entries
  SoftkeyLabels softkeys;
};

// Paints `list` on a display of `lines` text lines: the title with the card
// title's drawing, then as many rows as the lines leave below it and above
// the softkey line, from the view's first visible entry on, which first
// follows the cursor. An entry's marker stands a tenth of the line height
// in from the row's edges, its text one and a tenth line heights in (at the
// left edge without a marker). Returns what the screen shows.
ScreenRecord PaintListScreen(PaintSurface& surface, StyleFonts& fonts, int lines, const ListScreen& list,
                             ListView& view, Colour background);

}  // namespace zephyra::engines
