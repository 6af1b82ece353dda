/*
 * Turns a run style into a font request and keeps, for one paint, the metrics and character widths
 * of each distinct font selected, so that layout can measure text without asking the surface
 * again. Width and height queries read whichever font Select last made current.
 */
#include "engines/reference/style_font.h"

#include <algorithm>
#include <limits>

#include "wml/browser/browser_context.h"

namespace zephyra::engines {

FontRequest FontForStyle(unsigned style, int display_height, int lines) {
  namespace st = wml::style;
  // Each factor is applied in turn with integer division: a display 2400 twips high with 6 lines
  // gives 400, big gives 533, and big with small gives 533 * 3 / 4 = 399.
  int height = display_height / std::max(lines, 1);
  if (style & st::kBig) height = height * 4 / 3;
  if (style & st::kSmall) height = height * 3 / 4;
  if (style & kSoftkeyStyle) height = height * 4 / 5;
  FontRequest font;
  font.face = "Arial";
  font.cell_height = height;
  font.weight = (style & st::kBold) ? 900 : 700;
  font.italic = (style & st::kItalic) != 0;
  font.underline = (style & (st::kLink | st::kUnderline)) != 0;
  return font;
}

StyleFonts::StyleFonts(PaintSurface& surface, int display_height, int lines)
    : surface_(surface), display_height_(display_height), lines_(lines) {
  // Until the first Select, widths and heights read as zero from this empty entry rather than
  // through a null pointer.
  static const Measured kNothingMeasured;
  current_ = &kNothingMeasured;
}

int StyleFonts::Select(unsigned style) {
  const FontRequest font = FontForStyle(style, display_height_, lines_);
  // The font is selected before Measure, which reads the metrics and widths of whatever font the
  // surface has current.
  surface_.SelectFont(font);
  current_ = &Measure(font);
  return current_->line_height;
}

const StyleFonts::Measured& StyleFonts::Measure(const FontRequest& font) {
  const Key key{font.cell_height, font.weight, font.italic, font.underline};
  if (const auto found = measured_.find(key); found != measured_.end()) return found->second;
  Measured measured;
  const FontMetrics metrics = surface_.Metrics();
  const int first = std::clamp(metrics.first_char, 0, 255);
  const int last = std::clamp(metrics.last_char, 0, 255);
  for (int c = first; c <= last; ++c) measured.widths[static_cast<std::size_t>(c)] = surface_.CharWidth(static_cast<std::uint8_t>(c));
  measured.height = metrics.height;
  measured.line_height = metrics.height + metrics.external_leading;
  return measured_.emplace(key, measured).first->second;
}

int StyleFonts::TextWidth(std::string_view text) const {
  long long width = 0;
  for (const char c : text) {
    width += CharWidth(c);
    if (width >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  }
  return static_cast<int>(width);
}

}  // namespace zephyra::engines
