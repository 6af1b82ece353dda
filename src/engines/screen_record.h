// What a paint of the card screen showed, kept so that the display can be
// written out as text (the dump of `zephyra-wml render --text`) without
// laying the card out a second time. Texts are Windows-1252.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zephyra::engines {

// One run of a shown line: its text, or an image by its size in twips.
struct ScreenRun {
  std::string text;
  bool is_image = false;
  int image_width = 0;
  int image_height = 0;
  bool focused = false;
};

struct ScreenLine {
  long long number = 0;  // among all lines of the card, from 1
  int x = 0;             // the line's offset from the left edge
  std::vector<ScreenRun> runs;
};

struct ScreenTitle {
  std::string text;  // the whole title, also where the drawing clips it
  int x = 0;         // left edge of the drawn title
};

struct ScreenRecord {
  std::optional<ScreenTitle> title;
  std::vector<ScreenLine> lines;  // the lines shown whole, top to bottom
  long long lines_below = 0;
  std::string left_softkey;
  std::string right_softkey;
};

// The record as text, one item a line, each ended by a line feed:
//   title @X: TEXT            (only with a title)
//   line N: RUNS  or  line N @X: RUNS
//   more: N
//   softkeys: LEFT | RIGHT
// where a focused run reads ">>TEXT<<" and an image "[img WxH]".
std::string FormatScreenDump(const ScreenRecord& record);

}  // namespace zephyra::engines
