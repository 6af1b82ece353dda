/*
 * Lays out and paints the text entry screen: the case mode at the top right, the title at the top
 * left, a framed text box with its caret, and the softkey bar, and returns the same screen as an
 * EditorScreen for the text dump. LayOutEditor selects several fonts while measuring, so
 * PaintTextEditor selects each font from the layout again before drawing with it. Sizes come from
 * the display: margins of a twentieth, fonts of a tenth, half or quarter of its height.
 */
#include "engines/text_entry/editor_screen.h"

#include <algorithm>
#include <limits>

#include "engines/reference/softkeys.h"
#include "engines/reference/style_font.h"

namespace zephyra::engines {
namespace {

FontRequest EditorFont(int cell_height) {
  FontRequest font;
  font.face = "Arial";
  font.cell_height = cell_height;
  font.weight = 700;
  return font;
}

// The width of `text` in the selected font, at most the largest int.
int TextWidth(const PaintSurface& surface, std::string_view text) {
  long long width = 0;
  for (const char c : text) {
    width += surface.CharWidth(static_cast<std::uint8_t>(c));
    if (width >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  }
  return static_cast<int>(width);
}

int LineHeight(const PaintSurface& surface) {
  const FontMetrics metrics = surface.Metrics();
  return metrics.height + metrics.external_leading;
}

// The text cut into lines no wider than `width`; every line holds at least
// one character, however narrow the box.
std::vector<std::string> BreakText(const PaintSurface& surface, std::string_view text, int width) {
  // Starting with one empty line means empty text still gives one line, which the caret placement
  // needs. A character wider than the box still goes on an empty line: with width 100 and
  // characters 40 wide, "abcde" gives "ab", "cd", "e".
  std::vector<std::string> lines(1);
  long long x = 0;
  for (const char c : text) {
    const int w = surface.CharWidth(static_cast<std::uint8_t>(c));
    if (x + w > width && !lines.back().empty()) {
      lines.emplace_back();
      x = 0;
    }
    lines.back().push_back(c);
    x += w;
  }
  return lines;
}

// The height of the softkey bar's strip on a display of `lines` text lines.
int SoftkeyStrip(PaintSurface& surface, int display_height, int lines) {
  // Leaves the softkey font selected on the surface.
  surface.SelectFont(FontForStyle(kSoftkeyStyle, display_height, lines));
  return LineHeight(surface);
}

}  // namespace

EditorLayout LayOutEditor(PaintSurface& surface, const TextEditor& editor, int lines) {
  const TwipRect display = surface.DisplayRect();
  const int width = display.width();
  const int height = display.height();
  const int mx = width / 20;
  const int my = height / 20;
  EditorLayout layout;

  layout.small_font = EditorFont(height / 10);
  surface.SelectFont(layout.small_font);
  layout.mode_x = display.right - mx - TextWidth(surface, CaseModeLabel(editor.case_mode()));
  layout.mode_y = display.top + my;
  layout.title_x = display.left + mx;
  layout.title_y = display.top + my;

  const int strip = SoftkeyStrip(surface, height, lines);
  const int frame_top = display.top + height / 6;
  // The bottom is held at least at the top, so on a very short display the frame has zero height
  // rather than a negative one.
  layout.frame = {display.left + mx, frame_top, display.right - mx,
                  std::max(frame_top, display.bottom - strip - my)};
  const int inset = mx / 2;
  const int inner_width = std::max(0, layout.frame.width() - 2 * inset);
  const int inner_height = std::max(0, layout.frame.height() - 2 * inset);
  layout.text_x = layout.frame.left + inset;
  layout.text_y = layout.frame.top + inset;

  const std::string shown = editor.ShownText();
  layout.text_font = EditorFont(height / 2);
  surface.SelectFont(layout.text_font);
  // There is one fallback only: text that does not fit on one line at half the display height is
  // broken into lines at a quarter of it.
  if (TextWidth(surface, shown) > inner_width) {
    layout.text_font = EditorFont(height / 4);
    surface.SelectFont(layout.text_font);
    layout.lines = BreakText(surface, shown, inner_width);
  } else {
    layout.lines = {shown};
  }
  // At least 1, so the division below is never by zero.
  layout.line_height = std::max(1, LineHeight(surface));
  // The last lines stay in view, so that the caret does.
  const auto fitting = static_cast<std::size_t>(std::max(1, inner_height / layout.line_height));
  // At least one line is kept, so lines.back() below always exists.
  if (layout.lines.size() > fitting) {
    layout.lines.erase(layout.lines.begin(), layout.lines.end() - static_cast<std::ptrdiff_t>(fitting));
  }
  const int last_top = layout.text_y + static_cast<int>(layout.lines.size() - 1) * layout.line_height;
  layout.caret_x = layout.text_x + TextWidth(surface, layout.lines.back());
  layout.caret_top = last_top;
  // The caret spans the text font's height, which is still the selected font here, from the top of
  // the last kept line.
  layout.caret_bottom = last_top + surface.Metrics().height;
  return layout;
}

EditorScreen EditorScreenOf(const TextEditor& editor) {
  EditorScreen screen;
  screen.mode = std::string(CaseModeLabel(editor.case_mode()));
  screen.title = editor.title();
  screen.text = editor.ShownText();
  screen.left_softkey = "OK";
  screen.right_softkey = editor.text().empty() ? "Back" : "Clear";
  return screen;
}

EditorScreen PaintTextEditor(PaintSurface& surface, const TextEditor& editor, int lines, Colour background) {
  const TwipRect display = surface.DisplayRect();
  // The background is filled before layout, which only measures and draws nothing.
  surface.FillRect(display, background);
  const EditorLayout layout = LayOutEditor(surface, editor, lines);
  const EditorScreen screen = EditorScreenOf(editor);

  surface.SelectFont(layout.small_font);
  surface.DrawText(layout.mode_x, layout.mode_y, screen.mode, kBlack, background);
  // The clip's right edge is never left of its left edge, and its bottom stops at the frame's top.
  if (!screen.title.empty()) {
    // The title keeps clear of the mode indicator.
    surface.SetClip({layout.title_x, display.top, std::max(layout.title_x, layout.mode_x), layout.frame.top});
    surface.DrawText(layout.title_x, layout.title_y, screen.title, kBlack, background);
    surface.ClearClip();
  }

  surface.DrawRectangle(layout.frame, kBlack, background);
  surface.SelectFont(layout.text_font);
  int y = layout.text_y;
  for (const std::string& line : layout.lines) {
    surface.DrawText(layout.text_x, y, line, kBlack, background);
    y += layout.line_height;
  }
  surface.DrawLine(layout.caret_x, layout.caret_top, layout.caret_x, layout.caret_bottom, kBlack);

  // A fresh StyleFonts measures the softkey font for this bar, and DrawSoftkeyBar selects that
  // font on the surface.
  StyleFonts fonts(surface, display.height(), lines);
  DrawSoftkeyBar(surface, fonts, {screen.left_softkey, screen.right_softkey}, background);
  return screen;
}

std::string FormatEditorDump(const EditorScreen& screen) {
  std::string dump = "screen: editor\n";
  dump += "mode: " + screen.mode + "\n";
  if (!screen.title.empty()) dump += "title: " + screen.title + "\n";
  dump += "text: " + screen.text + "\n";
  dump += "softkeys: " + screen.left_softkey + " | " + screen.right_softkey + "\n";
  return dump;
}

}  // namespace zephyra::engines
