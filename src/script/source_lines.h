// The source text of a script file as logical lines: physical lines end at
// CR, LF or CR LF; leading blanks are skipped; comment lines and empty lines
// are dropped; a line whose last non-blank character is a backslash is joined
// with the next one.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "script/load_diagnostic.h"

namespace zephyra::script {

// Space, tab, Ctrl-Z and form feed: what is skipped at the start of a line.
bool IsLeadingBlank(char c);
// Space and tab: what separates words within a line.
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// `text` without its leading blanks (IsLeadingBlank).
std::string_view SkipLeadingBlanks(std::string_view text);
// `text` without the spaces and tabs at either end.
std::string_view TrimBlanks(std::string_view text);
// The first word of `text` (up to a space or tab) and the rest after the
// spaces and tabs that follow it.
std::pair<std::string_view, std::string_view> SplitFirstWord(std::string_view text);
// Whether an argument text names a variable: it begins with '$'.
inline bool IsVariableText(std::string_view text) { return !text.empty() && text.front() == '$'; }

// The number of physical lines of `text`: one more than the line ends in it.
std::size_t CountPhysicalLines(std::string_view text);

struct SourceLine {
  std::string text;      // the logical line, leading blanks skipped
  std::size_t line = 0;  // the physical line it begins on, from 1
};

class SourceLines {
 public:
  explicit SourceLines(std::string_view source) : source_(source) {}

  // The next logical line that is neither empty nor a comment; none at the
  // end of the text; kLineTooLong for a logical line of more than
  // kMaxLogicalLine bytes (counted from the start of its first physical
  // line), which is never copied beyond that limit.
  CompileResult<std::optional<SourceLine>> Next();

 private:
  // The next physical line without its line end; none at the end of the text.
  std::optional<std::string_view> NextPhysical();

  std::string_view source_;
  std::size_t position_ = 0;
  std::size_t line_ = 0;  // physical lines read so far
};

}  // namespace zephyra::script
