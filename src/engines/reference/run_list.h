// The runs of a card: pieces of text or images in display order, each in one
// style, and the rules by which added text fills them: a new run at every
// change of style, link or line, word wrap at the display's right edge, and
// fields that move to their own line or are cut short with "...".
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "wml/binary/deck_node.h"

namespace zephyra::images {
struct MonoBitmap;
}

namespace zephyra::engines {

class StyleFonts;

// Where an image lower than its line stands in it (`align`).
enum class ImageAlign { kTop, kMiddle, kBottom };

// An image of a run: the picture and the size it is shown at, in twips.
struct RunImage {
  std::shared_ptr<const images::MonoBitmap> bitmap;
  int width = 0;
  int height = 0;
  ImageAlign align = ImageAlign::kBottom;
};

struct Run {
  std::string text;
  bool line_start = false;  // the run begins a new line
  int width = 0;            // sum of its characters' widths; an image's width, at most the display's
  int height = 0;           // line height of its style's font; an image's height
  int line_height = 0;      // height of its whole line (set by line measuring)
  int x = 0;                // left edge of its line (set by line measuring)
  unsigned style = 0;
  const wml::DeckNode* node = nullptr;  // the link, field or image the run belongs to
  std::unique_ptr<RunImage> image;

  bool HasText() const { return image != nullptr || !text.empty(); }
  // Links, inputs and selects that can take the focus.
  bool Focusable() const;
};

// Builds the run list; `x` is the position on the current line.
class RunBuilder {
 public:
  RunBuilder(StyleFonts& fonts, int display_width) : fonts_(fonts), display_width_(display_width) {}

  // Adds `text` (variables already substituted) in `style`. With
  // `line_break` the text begins a new line; with `link` (links, fields) it
  // begins a run of its own that belongs to `node`.
  void AddText(std::string_view text, unsigned style, bool line_break, bool link, const wml::DeckNode* node);
  // Appends an image run of `node`; it starts a new line when it does not fit.
  void AddImage(RunImage image, unsigned style, const wml::DeckNode* node);

  std::vector<Run> Take() { return std::move(runs_); }

 private:
  enum class Room { kFits, kCut };

  Run& tail() { return runs_.back(); }
  void BreakLine(const wml::DeckNode* node);
  void TakeStyle(unsigned style, const wml::DeckNode* node);
  void AppendCharacters(std::string_view text);
  Room MakeRoom(int width);
  void WrapWord();
  void CutField(Run& field);

  StyleFonts& fonts_;
  int display_width_;
  int x_ = 0;
  std::vector<Run> runs_;
};

}  // namespace zephyra::engines
