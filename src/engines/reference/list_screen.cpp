/*
 * Paints a list screen and builds its record in one pass. An optional title is drawn like a card
 * title. Then comes one row for each entry from the view's first visible entry, with an optional
 * marker, the text and the cursor's row inverted, and last the softkey bar. Entries are fetched
 * through the ListScreen callback only for the rows that fit. The ListView is made to follow
 * before any row is drawn, so it is read and changed here.
 */
#include "engines/reference/list_screen.h"

#include <algorithm>
#include <limits>

#include "engines/reference/card_paint.h"
#include "engines/reference/style_font.h"

namespace zephyra::engines {
namespace {

// The marker in the row from `top`, `height` high: an outline, and for a
// chosen entry a filled shape inset by a quarter of the marker's size.
void DrawMarker(PaintSurface& surface, const ListEntry& entry, int left, int top, int height, Colour background) {
  // For a row 200 twips high the margin is 20, so the outline is 160 twips across; an inset of 40
  // leaves an 80-twip filled shape in its middle.
  const int margin = height / 10;
  const TwipRect outline{left + margin, top + margin, left + height - margin, top + height - margin};
  const int inset = outline.width() / 4;
  const TwipRect inside{outline.left + inset, outline.top + inset, outline.right - inset, outline.bottom - inset};
  if (entry.marker == ListMarker::kSquare) {
    surface.DrawRectangle(outline, kBlack, background);
    if (entry.chosen) surface.DrawRectangle(inside, kBlack, kBlack);
  } else {
    surface.DrawEllipse(outline, kBlack, background);
    if (entry.chosen) surface.DrawEllipse(inside, kBlack, kBlack);
  }
}

// The marker in text form for the screen record, so the record carries the chosen state without
// the drawing.
std::string MarkerText(const ListEntry& entry) {
  if (entry.marker == ListMarker::kSquare) return entry.chosen ? "[*] " : "[ ] ";
  return entry.chosen ? "(*) " : "( ) ";
}

}  // namespace

ScreenRecord PaintListScreen(PaintSurface& surface, StyleFonts& fonts, int lines, const ListScreen& list,
                             ListView& view, Colour background) {
  const TwipRect display = surface.DisplayRect();
  ScreenRecord record;
  record.kind = list.kind;
  const int height = fonts.Select(0);
  int top = display.top;
  // One line goes to the softkey bar and one more to a title, so a 5-line display shows 3 entry
  // rows under a title.
  int rows = lines - 1;
  if (!list.title.empty()) {
    record.title = ScreenTitle{list.title, DrawTitle(surface, fonts, list.title, height, background)};
    top += height;
    --rows;
  }
  // A negative count, from a display too short for title and softkeys, is passed as 0.
  view.Follow(static_cast<std::size_t>(std::max(rows, 0)));

  // Rows stop at the end of the list or when the rows run out; the record numbers each row by its
  // entry index plus 1.
  for (std::size_t index = view.first_visible; index < list.count && rows > 0; ++index, --rows, top += height) {
    const ListEntry entry = list.entry(index);
    ScreenLine& line = record.lines.emplace_back();
    line.number = static_cast<long long>(index) + 1;
    int x = display.left;
    if (entry.marker != ListMarker::kNone) {
      DrawMarker(surface, entry, display.left, top, height, background);
      line.runs.push_back({.text = MarkerText(entry)});
      // The marker box spans one line height from the left edge, and the text starts a tenth of a
      // height past it.
      x += height + height / 10;
    }
    surface.DrawText(x, top, entry.text, kBlack, background);
    const bool under_cursor = index == view.cursor;
    if (under_cursor) {
      // Computed in long long and clamped to INT_MAX so a very wide text cannot overflow the
      // inverted rectangle's right edge.
      const long long right = static_cast<long long>(x) + fonts.TextWidth(entry.text);
      surface.InvertRect({x, top, static_cast<int>(std::min<long long>(right, std::numeric_limits<int>::max())),
                          top + fonts.font_height()});
    }
    line.runs.push_back({.text = entry.text, .focused = under_cursor});
  }

  DrawSoftkeyBar(surface, fonts, list.softkeys, background);
  record.left_softkey = list.softkeys.left;
  record.right_softkey = list.softkeys.right;
  return record;
}

}  // namespace zephyra::engines
