#include "script/argument_list.h"

#include <cstddef>

#include "script/source_lines.h"

namespace zephyra::script {
namespace {

// One character after escapes are replaced; `escaped` marks a double-quote
// character written \", which is text and no quote.
struct Char {
  char c;
  bool escaped;
  bool IsQuote() const { return c == '"' && !escaped; }
};

// The one rule of escape sequences, for both the whole texts and the lists.
std::vector<Char> DecodeEscapes(std::string_view text) {
  std::vector<Char> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out.push_back({text[i], false});
      continue;
    }
    if (++i == text.size()) break;  // a backslash at the very end is dropped
    switch (text[i]) {
      case 'n': out.push_back({'\n', false}); break;
      case 'r': out.push_back({'\r', false}); break;
      case 't': out.push_back({'\t', false}); break;
      default: out.push_back({text[i], text[i] == '"'}); break;
    }
  }
  return out;
}

// Reads the elements of a decoded list, left to right.
class ListSplitter {
 public:
  explicit ListSplitter(std::vector<Char> chars) : chars_(std::move(chars)) {}

  std::optional<std::vector<std::string>> Split() {
    std::vector<std::string> elements;
    SkipBlanks();
    if (AtEnd()) return elements;  // an empty text has no elements
    for (;;) {
      SkipBlanks();
      if (AtEnd() || Peek().c == ',') return std::nullopt;  // a comma at the start, at the end or after another
      std::optional<std::string> element = Peek().IsQuote() ? Quoted() : Plain();
      if (!element) return std::nullopt;
      elements.push_back(std::move(*element));
      if (AtEnd()) return elements;
      ++position_;  // the comma
    }
  }

 private:
  bool AtEnd() const { return position_ >= chars_.size(); }
  const Char& Peek() const { return chars_[position_]; }
  void SkipBlanks() {
    while (!AtEnd() && IsBlank(Peek().c)) ++position_;
  }

  // Copies a quoted text with both of its quotes onto `out`; false when it is
  // not closed.
  bool CopyQuoted(std::string& out) {
    out += '"';
    ++position_;
    while (!AtEnd() && !Peek().IsQuote()) out += chars_[position_++].c;
    if (AtEnd()) return false;
    out += '"';
    ++position_;
    return true;
  }

  // quoted blanks, followed by a comma or the end
  std::optional<std::string> Quoted() {
    std::string element;
    if (!CopyQuoted(element)) return std::nullopt;
    SkipBlanks();
    if (!AtEnd() && Peek().c != ',') return std::nullopt;
    return element;
  }

  // { quoted | any but ',' }, blanks outside quotes removed but the first one
  // after a '$' (it ends a variable name)
  std::optional<std::string> Plain() {
    std::string element;
    bool keep_blank = false;
    while (!AtEnd() && Peek().c != ',') {
      const Char ch = Peek();
      if (ch.IsQuote()) {
        if (!CopyQuoted(element)) return std::nullopt;
        continue;
      }
      ++position_;
      if (IsBlank(ch.c)) {
        if (keep_blank) element += ch.c;
        keep_blank = false;
        continue;
      }
      if (ch.c == '$') keep_blank = true;
      element += ch.c;
    }
    if (!element.empty() && IsBlank(element.back())) element.pop_back();
    return element;
  }

  std::vector<Char> chars_;
  std::size_t position_ = 0;
};

}  // namespace

std::string ReplaceEscapes(std::string_view text) {
  std::string out;
  for (const Char& ch : DecodeEscapes(text)) out += ch.c;
  return out;
}

std::optional<std::vector<std::string>> SplitArgumentList(std::string_view text) {
  return ListSplitter(DecodeEscapes(text)).Split();
}

}  // namespace zephyra::script
