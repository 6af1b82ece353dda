/*
 * Splits the cleaned WML source into tag and text tokens, one per Next call, skipping white space
 * and comments between them and counting line feeds. Tag tokens view the source, while text runs
 * are collected in the token's buffer with white space collapsed. Once the source runs out, or a
 * comment, tag or text run is left unfinished, the tokenizer ends and every later Next returns
 * false.
 */
#include "wml/source/tokenizer.h"

#include "wml/source/wml_text.h"

namespace zephyra::wml {

void Tokenizer::Advance() {
  // This requires pos_ to be inside the source.
  if (source_[pos_] == '\n') ++line_;
  ++pos_;
}

bool Tokenizer::AtComment() const { return source_.substr(pos_, 4) == "<!--"; }

bool Tokenizer::SkipComment() {
  // The search starts after "<!--", so "<!-->" does not close itself.
  const auto close = source_.find("-->", pos_ + 4);
  // An unclosed comment swallows the rest of the source.
  const auto stop = close == std::string_view::npos ? source_.size() : close + 3;
  while (pos_ < stop) Advance();
  return close != std::string_view::npos;
}

bool Tokenizer::Next(Token& token) {
  while (!ended_) {
    while (pos_ < source_.size() && IsWhiteSpace(source_[pos_])) Advance();
    if (pos_ >= source_.size()) break;
    if (AtComment()) {
      if (!SkipComment()) break;
      continue;
    }
    return source_[pos_] == '<' ? ReadTag(token) : ReadText(token);
  }
  ended_ = true;
  return false;
}

// Up to and including the first ">" outside quotes, counting line feeds on
// the way (in one scan: tags make up most of a deck).
bool Tokenizer::ReadTag(Token& token) {
  const std::size_t start = pos_;
  char quote = 0;
  // Line feeds are counted here rather than through Advance. Inside quotes ">" does not end the
  // tag, so <go href="a>b"> is a single tag.
  for (std::size_t i = pos_; i < source_.size(); ++i) {
    const char c = source_[i];
    if (c == '\n') {
      ++line_;
    } else if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      pos_ = i + 1;
      token.is_tag = true;
      token.text = source_.substr(start, pos_ - start);
      return true;
    }
  }
  // An unfinished tag consumes the rest of the source and ends the stream.
  pos_ = source_.size();
  ended_ = true;
  return false;
}

bool Tokenizer::ReadText(Token& token) {
  token.is_tag = false;
  std::string& text = token.buffer;
  text.clear();
  token.text = {};
  // Each run of white space becomes one space, written only when more text or a tag follows: "a \n
  // b<" gives "a b", and "a <" gives "a ".
  bool blank_pending = false;
  while (pos_ < source_.size()) {
    const char c = source_[pos_];
    if (c == '<') {
      // Comments inside text are dropped and the run continues, so "a<!--x-->b" gives "ab".
      if (AtComment()) {
        if (!SkipComment()) break;
        continue;
      }
      if (blank_pending) text.push_back(' ');
      token.text = text;
      return true;
    }
    Advance();
    if (IsWhiteSpace(c)) {
      blank_pending = true;
      continue;
    }
    if (blank_pending) text.push_back(' ');
    blank_pending = false;
    text.push_back(c);
  }
  // Text that reaches the end of the source with no "<" after it is not returned.
  ended_ = true;
  return false;
}

}  // namespace zephyra::wml
