// The lines of a laid-out card: each begins at a run that starts a line (the
// first at the first run) and runs up to the next. Measuring gives a line its
// height, width and alignment offset; counting finds which lines the body of
// the screen shows from the scroll offset on.
#pragma once

#include <cstddef>
#include <vector>

#include "engines/reference/run_list.h"

namespace zephyra::engines {

struct Line {
  std::size_t first = 0;  // runs [first, end)
  std::size_t end = 0;
  int height = 0;
  int x = 0;  // alignment offset
};

// Splits `runs` into lines. A line is as high as its highest run, at most
// `max_height`; its offset is the display width less its width when its
// first run is right-aligned, half of that (rounded down) when centred,
// else 0. Every run receives its line's height and offset.
std::vector<Line> MeasureLines(std::vector<Run>& runs, int display_width, int max_height);

// What the body shows of the lines from the scroll offset on, when it starts
// at `body_top` and its lines must end at `lowest` or above.
struct BodyView {
  std::size_t first_line = 0;    // the scroll offset, at most the line count
  std::size_t visible_end = 0;   // lines [first_line, visible_end) are shown whole
  long long lines_below = 0;     // lines after them
  int visible_focusable = 0;     // focusable runs of the shown lines
};
BodyView CountBody(const std::vector<Run>& runs, const std::vector<Line>& lines, std::size_t scroll, int body_top,
                   int lowest);

// Half of `value`, rounded down also below zero.
constexpr int HalfDown(long long value) { return static_cast<int>(value >= 0 ? value / 2 : -((-value + 1) / 2)); }

}  // namespace zephyra::engines
