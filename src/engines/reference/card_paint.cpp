/*
 * Paints a laid-out card. DrawTitle draws the title over a rule through the middle of the title
 * line. DrawBody draws the lines from the scroll offset on, counting focusable runs from 1 to find
 * the focused one, and inverts its rectangle after all runs are drawn. RecordBody records the
 * lines CountBody found whole on screen, with their runs and which one has the focus.
 */
#include "engines/reference/card_paint.h"

#include <algorithm>

#include "engines/reference/style_font.h"
#include "images/mono_bitmap.h"

namespace zephyra::engines {
namespace {

// The rectangle an image run is drawn in: the image's size cut to the run
// and the line; a taller image stands at the line's top, a lower one where
// its `align` puts it.
TwipRect ImageRect(const Run& run, int x, int line_top) {
  const int width = std::min(run.image->width, run.width);
  const int height = std::min(run.image->height, run.line_height);
  int top = line_top;
  // Bottom alignment, with a 300-twip line and a 200-twip image, puts its top at line_top + 100,
  // and middle at line_top + 50. Any other alignment, or an image taller than the line, stands at
  // the top.
  if (run.image->height <= run.line_height) {
    if (run.image->align == ImageAlign::kBottom) top = line_top + run.line_height - height;
    if (run.image->align == ImageAlign::kMiddle) top = line_top + HalfDown(run.line_height - height);
  }
  return {x, top, x + width, top + height};
}

// Draws one run at `x` on the line starting at `line_top`: a text centred
// in the line by its own height; returns where it was drawn (a text as high
// as its font).
TwipRect DrawRun(PaintSurface& surface, StyleFonts& fonts, const Run& run, int x, int line_top, Colour background) {
  // The run's font is selected for images too, and its height is what centres a text.
  const int own_height = fonts.Select(run.style);
  if (run.image) {
    const TwipRect rect = ImageRect(run, x, line_top);
    surface.DrawBitmap(*run.image->bitmap, rect);
    return rect;
  }
  const int top = line_top + HalfDown(static_cast<long long>(run.line_height) - own_height);
  // An empty text, such as a link run whose content follows, draws nothing but still gives a
  // rectangle the run's width.
  if (!run.text.empty()) surface.DrawText(x, top, run.text, kBlack, background);
  return {x, top, x + run.width, top + fonts.font_height()};
}

}  // namespace

int DrawTitle(PaintSurface& surface, const StyleFonts& fonts, std::string_view title, int line_height,
              Colour background) {
  const TwipRect display = surface.DisplayRect();
  const int width = display.width();
  const int rule = display.top + line_height / 2;
  surface.DrawLine(display.left, rule, display.right, rule, kBlack);
  const long long text_width = fonts.TextWidth(title);
  // A title no wider than four fifths of the display is centred. For example, 1600 twips of text
  // on a 2000-twip display gives 8000 <= 8000, so x is left + 200.
  if (text_width * 5 <= static_cast<long long>(width) * 4) {
    const int x = display.left + HalfDown(width - text_width);
    surface.DrawText(x, display.top, title, kBlack, background);
    return x;
  }
  // A wider title starts a tenth of the width in and is cut at a tenth from the right edge and at
  // the title line's bottom.
  const int margin = width / 10;
  const int x = display.left + margin;
  surface.SetClip({x, display.top, display.right - margin, display.top + line_height});
  surface.DrawText(x, display.top, title, kBlack, background);
  surface.ClearClip();
  return x;
}

DrawnBody DrawBody(PaintSurface& surface, StyleFonts& fonts, const std::vector<Run>& runs,
                   const std::vector<Line>& lines, const BodyView& view, int body_top, int lowest, int focus_index,
                   Colour background) {
  DrawnBody drawn;
  TwipRect focus_rect;
  int focusable = 0;
  long long top = body_top;
  // Every line whose top is at or above `lowest` is drawn, so a line that CountBody leaves out as
  // not whole can still be drawn in part.
  for (std::size_t l = view.first_line; l < lines.size() && top <= lowest; ++l) {
    int x = lines[l].x;
    for (std::size_t r = lines[l].first; r < lines[l].end; ++r) {
      const TwipRect rect = DrawRun(surface, fonts, runs[r], x, static_cast<int>(top), background);
      // `focus_index` counts focusable runs from 1 among the drawn lines; 0, or a count that is
      // never reached, leaves no run focused.
      if (runs[r].Focusable() && ++focusable == focus_index) {
        drawn.focused_run = r;
        focus_rect = rect;
      }
      x += runs[r].width;
    }
    top += lines[l].height;
  }
  // Inverting after every run is drawn keeps later runs from painting over the focus mark.
  if (drawn.focused_run) surface.InvertRect(focus_rect);
  return drawn;
}

std::vector<ScreenLine> RecordBody(const std::vector<Run>& runs, const std::vector<Line>& lines, const BodyView& view,
                                   std::optional<std::size_t> focused_run) {
  std::vector<ScreenLine> shown;
  for (std::size_t l = view.first_line; l < view.visible_end; ++l) {
    ScreenLine& line = shown.emplace_back();
    // Line numbers count from 1 at the card's first line, not at the scroll offset.
    line.number = static_cast<long long>(l) + 1;
    line.x = lines[l].x;
    for (std::size_t r = lines[l].first; r < lines[l].end; ++r) {
      ScreenRun& run = line.runs.emplace_back();
      run.text = runs[r].text;
      run.is_image = runs[r].image != nullptr;
      if (run.is_image) {
        // The recorded width is the run's width, but the height is the image's own, not cut to the
        // line.
        run.image_width = runs[r].width;
        run.image_height = runs[r].image->height;
      }
      run.focused = focused_run == r;
    }
  }
  return shown;
}

}  // namespace zephyra::engines
