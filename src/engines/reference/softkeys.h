// The softkeys of the reference handset's card screen: the "SelItem" entry
// that the focused element puts at the head of the do-list, the labels the
// do-list gives the two softkeys, and the softkey bar at the bottom of the
// display.
#pragma once

#include <string>
#include <vector>

#include "engines/paint_surface.h"
#include "wml/browser/browser_context.h"

namespace zephyra::engines {

class StyleFonts;

inline constexpr std::string_view kSelectionItemName = "SelItem";

// The do-list entry of the focused element: its task node is the element,
// its label the element's `title`, or "Follow Link" for a link and
// "Edit Selection" for a field when the title is empty.
wml::DoRecord SelectionItem(wml::BrowserContext& context, const wml::DeckNode& focused);

struct SoftkeyLabels {
  std::string left;
  std::string right;
};

// "Options" on the left when an entry with a task is no `prev`, "Back" on
// the right when one is a `prev` with a card to go back to.
SoftkeyLabels SoftkeysOf(const std::vector<wml::DoRecord>& do_list);

// The bar in the softkey font: its strip at the bottom of the display filled
// with `background`, the left label at the left edge and the right one
// right-aligned, both standing on the display's bottom, and a rule across the
// display at the top of the strip.
void DrawSoftkeyBar(PaintSurface& surface, StyleFonts& fonts, const SoftkeyLabels& labels, Colour background);

}  // namespace zephyra::engines
