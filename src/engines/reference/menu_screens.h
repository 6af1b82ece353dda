// The two list screens of the reference handset: the options menu, which
// lists the card's tasks, and the list of an open select.
#pragma once

#include <vector>

#include "engines/list_view.h"
#include "engines/paint_surface.h"
#include "engines/screen_record.h"
#include "engines/select_list.h"
#include "wml/browser/browser_context.h"

namespace zephyra::engines {

class StyleFonts;

// The entries of the options menu: the do-list items that have a task and
// are no `prev`, in do-list order (the focused element's "SelItem" first).
std::vector<const wml::DoRecord*> MenuEntries(const std::vector<wml::DoRecord>& do_list);

// The menu under the title "Options", an entry's label a row, with the
// softkeys "Select" and "Back".
ScreenRecord PaintOptionsMenu(PaintSurface& surface, StyleFonts& fonts, int lines,
                              const std::vector<const wml::DoRecord*>& entries, ListView& view, Colour background);

// The options of the select under its `title` (when not empty), each after
// a circle (single select) or a square (multiple), filled for the chosen
// ones; the softkeys "Select" (single), "Mark" or "Unmark" (multiple, by the
// option under the cursor) and "OK".
ScreenRecord PaintSelectList(PaintSurface& surface, StyleFonts& fonts, int lines, wml::BrowserContext& context,
                             SelectList& list, Colour background);

}  // namespace zephyra::engines
