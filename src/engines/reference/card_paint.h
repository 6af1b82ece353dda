// Drawing the card screen of the reference handset: the title rule and the
// body lines with their texts, images and the inverted focus.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engines/paint_surface.h"
#include "engines/reference/card_lines.h"
#include "engines/reference/run_list.h"
#include "engines/screen_record.h"

namespace zephyra::engines {

class StyleFonts;

// Draws `title` on the top line in the selected font (`line_height` high): a
// rule across the display at half that height, and the text opaque on
// `background` over it, centred when it takes at most 80 % of the display
// width, else clipped to the middle 80 % and drawn from its left edge.
// Returns the left edge of the text.
int DrawTitle(PaintSurface& surface, const StyleFonts& fonts, std::string_view title, int line_height,
              Colour background);

// The body of the screen as it was drawn.
struct DrawnBody {
  std::optional<std::size_t> focused_run;  // the run that has the focus
};

// Draws the lines from view.first_line on, from `body_top` down until a line
// would start below `lowest`, and inverts the `focus_index`-th drawn
// focusable run (counting from 1).
DrawnBody DrawBody(PaintSurface& surface, StyleFonts& fonts, const std::vector<Run>& runs,
                   const std::vector<Line>& lines, const BodyView& view, int body_top, int lowest, int focus_index,
                   Colour background);

// The shown lines of `view` for the screen record.
std::vector<ScreenLine> RecordBody(const std::vector<Run>& runs, const std::vector<Line>& lines, const BodyView& view,
                                   std::optional<std::size_t> focused_run);

}  // namespace zephyra::engines
