/*
 * Builds the options menu from the do-list and the select list from an open select, then hands
 * both to PaintListScreen. The entry lambdas capture by reference and are called only during that
 * call.
 */
#include "engines/reference/menu_screens.h"

#include "engines/reference/list_screen.h"

namespace zephyra::engines {

// Leaves out items without a task node and back tasks. The pointers point into do_list, so they
// last only while it is not changed.
std::vector<const wml::DoRecord*> MenuEntries(const std::vector<wml::DoRecord>& do_list) {
  std::vector<const wml::DoRecord*> entries;
  for (const wml::DoRecord& item : do_list)
    if (item.node && !item.back) entries.push_back(&item);
  return entries;
}

ScreenRecord PaintOptionsMenu(PaintSurface& surface, StyleFonts& fonts, int lines,
                              const std::vector<const wml::DoRecord*>& entries, ListView& view, Colour background) {
  ListScreen screen;
  screen.kind = ScreenKind::kMenu;
  screen.title = "Options";
  screen.count = entries.size();
  screen.entry = [&entries](std::size_t index) { return ListEntry{entries[index]->label}; };
  screen.softkeys = {"Select", "Back"};
  return PaintListScreen(surface, fonts, lines, screen, view, background);
}

ScreenRecord PaintSelectList(PaintSurface& surface, StyleFonts& fonts, int lines, wml::BrowserContext& context,
                             SelectList& list, Colour background) {
  const ListMarker marker = list.multiple() ? ListMarker::kSquare : ListMarker::kCircle;
  ListScreen screen;
  screen.kind = ScreenKind::kSelect;
  screen.title = context.AttributeText(list.select(), wml::attribute::kTitle);
  screen.count = list.options().size();
  screen.entry = [&](std::size_t index) {
    return ListEntry{context.OptionText(*list.options()[index]), marker, list.Chosen(index)};
  };
  std::string left = "Select";
  // On a multiple select the left label names what the key would do to the option under the
  // cursor.
  if (list.multiple()) left = list.Chosen(list.view().cursor) ? "Unmark" : "Mark";
  screen.softkeys = {left, "OK"};
  return PaintListScreen(surface, fonts, lines, screen, list.view(), background);
}

}  // namespace zephyra::engines
