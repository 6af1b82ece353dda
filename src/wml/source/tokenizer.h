// Splits WML source into tag and text tokens, skipping comments and counting
// lines.
#pragma once

#include <string>
#include <string_view>

namespace zephyra::wml {

struct Token {
  bool is_tag = false;
  // A tag from "<" to its closing ">" as it stands; a text run with every run
  // of white space made one blank (a trailing run included).
  std::string text;
};

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view source) : source_(source) {}

  // Reads the next token; false at the end of the input. An unterminated
  // comment, a tag without its ">" and text without a following "<" end the
  // input.
  bool Next(Token& token);

  // 1 on the first line; counts every line feed read so far.
  int line() const { return line_; }

 private:
  bool AtComment() const;
  // Skips a comment at the read position; false when it is not terminated.
  bool SkipComment();
  void Advance();  // one character, counting line feeds
  bool ReadTag(Token& token);
  bool ReadText(Token& token);

  std::string_view source_;
  std::size_t pos_ = 0;
  int line_ = 1;
  bool ended_ = false;
};

}  // namespace zephyra::wml
