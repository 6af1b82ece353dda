// The fonts of the reference handset: one per style of a run, sized from the
// display's height and line count, and the character widths measured from
// the selected font.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string_view>
#include <tuple>

#include "engines/paint_surface.h"

namespace zephyra::engines {

// Style bit of the softkey bar's font (four fifths of the plain height).
inline constexpr unsigned kSoftkeyStyle = 0x1000;

// The font of `style` on a display `display_height` twips high that shows
// `lines` text lines: face "Arial"; cell height display height / lines, then
// times 4/3 for big, 3/4 for small and 4/5 for the softkey bar, each step in
// whole twips; weight 900 for bold, else 700; underlined for links and `u`;
// italic for `i` and `em`.
FontRequest FontForStyle(unsigned style, int display_height, int lines);

// The fonts of one paint. Select makes a style's font current on the surface
// (for drawing, too) and fills the character width cache from it; fonts
// already measured in this paint are not measured again.
class StyleFonts {
 public:
  StyleFonts(PaintSurface& surface, int display_height, int lines);

  // Selects the font of `style`; returns its line height (height plus
  // external leading).
  int Select(unsigned style);

  // From the character width cache of the selected font.
  int CharWidth(char c) const { return current_->widths[static_cast<std::uint8_t>(c)]; }
  // The sum of the text's character widths (at most the largest int).
  int TextWidth(std::string_view text) const;
  // The selected font's height (ascent plus descent) and line height.
  int font_height() const { return current_->height; }
  int line_height() const { return current_->line_height; }

 private:
  struct Measured {
    std::array<int, 256> widths{};
    int height = 0;
    int line_height = 0;
  };
  using Key = std::tuple<int, int, bool, bool>;  // cell height, weight, italic, underline

  const Measured& Measure(const FontRequest& font);

  PaintSurface& surface_;
  int display_height_;
  int lines_;
  std::map<Key, Measured> measured_;
  const Measured* current_;
};

}  // namespace zephyra::engines
