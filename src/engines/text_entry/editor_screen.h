// The editor screen of the reference handset: the case mode and the field's
// title in a small font at the top, the text in a frame with the caret after
// its last character, and the softkeys "OK" and "Clear" (or "Back" while the
// text is empty).
#pragma once

#include <string>
#include <vector>

#include "engines/paint_surface.h"
#include "engines/text_entry/text_editor.h"

namespace zephyra::engines {

// Where the parts of the screen go, in twips.
struct EditorLayout {
  FontRequest small_font;  // mode indicator and title
  FontRequest text_font;
  int mode_x = 0;          // the mode indicator, right-aligned at the right margin
  int mode_y = 0;
  int title_x = 0;
  int title_y = 0;
  TwipRect frame;          // the text's frame
  int text_x = 0;          // left edge of the text lines
  int text_y = 0;          // top of the first line shown
  int line_height = 0;
  std::vector<std::string> lines;  // the text lines shown (the last ones when they do not all fit)
  int caret_x = 0;                 // the caret: a vertical line after the last character
  int caret_top = 0;
  int caret_bottom = 0;
};

// The layout on the display of `surface`, whose bottom line is left to the
// softkey bar of a display of `lines` text lines. The text is drawn half a
// display high; when it is wider than the frame, a quarter high and broken
// into lines that fit.
EditorLayout LayOutEditor(PaintSurface& surface, const TextEditor& editor, int lines);

// What the screen shows, for the text dump.
struct EditorScreen {
  std::string mode;   // "ABC", "abc" or "123"
  std::string title;
  std::string text;   // the whole text, stars for a password
  std::string left_softkey;
  std::string right_softkey;
};

EditorScreen EditorScreenOf(const TextEditor& editor);

// Fills the display with `background` and draws the editor screen; returns
// what it showed.
EditorScreen PaintTextEditor(PaintSurface& surface, const TextEditor& editor, int lines, Colour background);

// The screen as dump lines, each ended by a line feed:
//   screen: editor
//   mode: ABC|abc|123
//   title: TEXT        (only with a non-empty title)
//   text: TEXT
//   softkeys: OK | Clear   or   softkeys: OK | Back
std::string FormatEditorDump(const EditorScreen& screen);

}  // namespace zephyra::engines
