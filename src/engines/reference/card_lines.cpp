/*
 * Groups the runs into lines and finds which lines fit in the body. MeasureLines closes a line
 * before each run that starts one; MeasureLine gives it the height of its highest run, capped, and
 * an offset from its first run's alignment, and writes both back into every run of the line.
 * CountBody then adds line heights from the scroll offset on and stops at the first line that
 * would end below `lowest`.
 */
#include "engines/reference/card_lines.h"

#include <algorithm>

#include "wml/browser/browser_context.h"

namespace zephyra::engines {
namespace {

// Room is negative for a line wider than the display. With a display 2000 twips wide and a line of
// 1500, right gives 500 and centre 250; a line of 2100, centred, gives HalfDown(-100) = -50.
int AlignmentOffset(unsigned style, int display_width, long long line_width) {
  const long long room = display_width - line_width;
  if (style & wml::style::kAlignMarkerB) return static_cast<int>(room);
  if (style & wml::style::kAlignMarkerA) return HalfDown(room);
  return 0;
}

Line MeasureLine(std::vector<Run>& runs, std::size_t first, std::size_t end, int display_width, int max_height) {
  Line line{first, end, 0, 0};
  long long width = 0;
  for (std::size_t i = first; i < end; ++i) {
    line.height = std::max(line.height, runs[i].height);
    width += runs[i].width;
  }
  line.height = std::min(line.height, max_height);
  line.x = AlignmentOffset(runs[first].style, display_width, width);
  for (std::size_t i = first; i < end; ++i) {
    runs[i].line_height = line.height;
    runs[i].x = line.x;
  }
  return line;
}

}  // namespace

std::vector<Line> MeasureLines(std::vector<Run>& runs, int display_width, int max_height) {
  std::vector<Line> lines;
  std::size_t first = 0;
  // Going up to runs.size() closes the last line. Run 0 always starts the first line whatever its
  // flag, and no runs give no lines.
  for (std::size_t i = 1; i <= runs.size(); ++i) {
    if (i < runs.size() && !runs[i].line_start) continue;
    lines.push_back(MeasureLine(runs, first, i, display_width, max_height));
    first = i;
  }
  return lines;
}

BodyView CountBody(const std::vector<Run>& runs, const std::vector<Line>& lines, std::size_t scroll, int body_top,
                   int lowest) {
  BodyView view;
  view.first_line = std::min(scroll, lines.size());
  view.visible_end = view.first_line;
  long long bottom = body_top;
  for (std::size_t i = view.first_line; i < lines.size(); ++i) {
    bottom += lines[i].height;
    if (bottom > lowest) {
      view.lines_below = static_cast<long long>(lines.size() - i);
      break;
    }
    view.visible_end = i + 1;
    for (std::size_t r = lines[i].first; r < lines[i].end; ++r)
      if (runs[r].Focusable()) ++view.visible_focusable;
  }
  return view;
}

}  // namespace zephyra::engines
