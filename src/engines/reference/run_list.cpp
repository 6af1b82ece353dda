#include "engines/reference/run_list.h"

#include <algorithm>

#include "engines/reference/style_font.h"
#include "wml/browser/browser_context.h"

namespace zephyra::engines {
namespace {

constexpr unsigned kFocusableStyles = wml::style::kLink | wml::style::kInput | wml::style::kSelect;
constexpr unsigned kFieldStyles = wml::style::kInput | wml::style::kSelect;

}  // namespace

bool Run::Focusable() const { return (style & kFocusableStyles) != 0 && node != nullptr && HasText(); }

void RunBuilder::AddText(std::string_view text, unsigned style, bool line_break, bool link,
                         const wml::DeckNode* node) {
  if (runs_.empty()) runs_.emplace_back().node = node;
  if (line_break) BreakLine(node);
  if (tail().style != style || link) TakeStyle(style, node);
  runs_.front().line_start = false;  // the first line needs no start
  if (text.empty()) return;
  tail().height = fonts_.Select(style);
  AppendCharacters(text);
  tail().width = fonts_.TextWidth(tail().text);
}

void RunBuilder::BreakLine(const wml::DeckNode* node) {
  if (tail().HasText()) runs_.emplace_back();
  tail().node = node;
  tail().line_start = true;
  x_ = 0;
}

// An empty run keeps the link it was started for when the link's content
// begins in another style (`<a><b>text</b></a>`), so that the content still
// belongs to the link.
void RunBuilder::TakeStyle(unsigned style, const wml::DeckNode* node) {
  if (tail().HasText()) runs_.emplace_back();
  tail().style = style;
  if (node) tail().node = node;
}

void RunBuilder::AppendCharacters(std::string_view text) {
  for (const char c : text) {
    const int width = fonts_.CharWidth(c);
    if (MakeRoom(width) == Room::kCut) return;
    tail().text.push_back(c);
    x_ += width;
  }
}

// Makes room on the line for a character `width` wide. A character that
// cannot fit even at the start of an empty line stands there alone.
RunBuilder::Room RunBuilder::MakeRoom(int width) {
  while (x_ + width > display_width_) {
    Run& run = tail();
    const bool first = &run == &runs_.front();  // starts the first line without the flag
    if (!run.HasText()) {
      if (x_ == 0) return Room::kFits;
      if (!first) run.line_start = true;
      x_ = 0;
    } else if ((run.style & kFieldStyles) && !run.line_start && !first && run.node) {
      run.line_start = true;
      x_ = fonts_.TextWidth(run.text);
    } else if (run.style & kFieldStyles) {
      CutField(run);
      x_ = display_width_;
      return Room::kCut;
    } else {
      WrapWord();
      return Room::kFits;
    }
  }
  return Room::kFits;
}

// Cuts the line at the last blank of the tail run, which disappears, and
// moves the rest of the word to a new line; a word without a blank before it
// is broken here.
void RunBuilder::WrapWord() {
  Run& run = tail();
  Run next;
  next.line_start = true;
  next.style = run.style;
  next.height = run.height;
  const auto blank = run.text.rfind(' ');
  x_ = 0;
  if (blank != std::string::npos && blank > 0) {
    next.text = run.text.substr(blank + 1);
    run.text.resize(blank);
    run.width = fonts_.TextWidth(run.text);
    x_ = fonts_.TextWidth(next.text);
  }
  runs_.push_back(std::move(next));
}

// A field too wide for a line of its own: its beginning, then "...]".
void RunBuilder::CutField(Run& field) {
  const int room = display_width_ - fonts_.CharWidth('[') - fonts_.CharWidth(']') - 3 * fonts_.CharWidth('.');
  std::string cut = "[";
  int used = 0;
  const std::size_t start = field.text.starts_with('[') ? 1 : 0;
  for (std::size_t i = start; i < field.text.size(); ++i) {
    const int width = fonts_.CharWidth(field.text[i]);
    if (used + width > room) break;
    used += width;
    cut.push_back(field.text[i]);
  }
  field.text = cut + "...]";
}

void RunBuilder::AddImage(RunImage image, unsigned style, const wml::DeckNode* node) {
  Run run;
  run.style = style;
  run.node = node;
  run.height = image.height;
  run.width = std::min(image.width, display_width_);
  if (x_ + image.width > display_width_) {
    run.line_start = !runs_.empty();
    x_ = run.width;
  } else {
    x_ += image.width;
  }
  run.image = std::make_unique<RunImage>(std::move(image));
  runs_.push_back(std::move(run));
}

}  // namespace zephyra::engines
