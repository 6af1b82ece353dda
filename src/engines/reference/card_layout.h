// The layout of a card on the reference handset: the walk over the card's
// elements that turns texts, links, fields and images into runs, registers
// the `do` elements and runs the card timer.
#pragma once

#include <vector>

#include "engines/paint_surface.h"
#include "engines/reference/image_run.h"
#include "engines/reference/run_list.h"
#include "wml/browser/browser_context.h"

namespace zephyra::engines {

class StyleFonts;

// Lays out the card of `engine` for the display of `surface`: the do-list is
// made anew (template first), a new context is started on the card's first
// layout when it asks for one, the card timer is started again with its full
// interval, and the runs are returned.
std::vector<Run> LayOutCard(wml::BrowserContext& engine, StyleFonts& fonts, const PaintSurface& surface,
                            ImageStore& images);

// The whole number at the start of `text` (an optional "-", then digits),
// held within the range of int; 0 when there is none.
int LeadingInteger(std::string_view text);

}  // namespace zephyra::engines
