// Splits WML source into tag and text tokens, skipping comments and counting
// lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zephyra::wml {

struct Token {
  bool is_tag = false;
  // A tag from "<" to its closing ">" as it stands in the source; a text run
  // with every run of white space made one blank (a trailing run included),
  // kept in `buffer`. Valid until the next read.
  std::string_view text;
  std::string buffer;
};

class Tokenizer {
 public:
  // `first_line` is the number of the source's first line.
  explicit Tokenizer(std::string_view source, std::size_t first_line = 1)
      : source_(source), line_(first_line) {}

  // Reads the next token; false at the end of the input. An unterminated
  // comment, a tag without its ">" and text without a following "<" end the
  // input.
  bool Next(Token& token);

  // The first line's number plus every line feed read so far. It grows by at
  // most one per byte of the source, so a size_t holds it for any source that
  // fits in memory, however many lines it has.
  std::size_t line() const { return line_; }

 private:
  bool AtComment() const;
  // Skips a comment at the read position; false when it is not terminated.
  bool SkipComment();
  void Advance();  // one character, counting line feeds
  bool ReadTag(Token& token);
  bool ReadText(Token& token);

  std::string_view source_;
  std::size_t pos_ = 0;
  std::size_t line_;
  bool ended_ = false;
};

}  // namespace zephyra::wml
