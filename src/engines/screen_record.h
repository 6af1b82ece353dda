// What a paint showed (the card screen, the options menu, the select list
// or the text editor), kept so that the display can be written out as text (the dump of
// `zephyra-wml render --text`) without laying the card out a second time.
// Texts are Windows-1252.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engines/text_entry/editor_screen.h"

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

enum class ScreenKind { kCard, kMenu, kSelect, kEditor };

struct ScreenRecord {
  ScreenKind kind = ScreenKind::kCard;
  std::optional<ScreenTitle> title;
  std::vector<ScreenLine> lines;  // the lines shown whole, top to bottom
  long long lines_below = 0;      // card screen only
  std::string left_softkey;
  std::string right_softkey;
  std::optional<EditorScreen> editor;  // the text editor's screen, which has its own items
};

// The record as text, one item a line, each ended by a line feed:
//   screen: menu  or  screen: select   (not for the card screen)
//   title @X: TEXT                     (only with a title)
//   line N: RUNS  or  line N @X: RUNS
//   more: N                            (card screen only)
//   softkeys: LEFT | RIGHT
// where a focused run (the cursor's entry) reads ">>TEXT<<" and an image
// "[img WxH]". The lines of a list screen are numbered by their entry. The
// text editor's screen is written as FormatEditorDump writes it.
std::string FormatScreenDump(const ScreenRecord& record);

}  // namespace zephyra::engines
