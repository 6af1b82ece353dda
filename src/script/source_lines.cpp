/*
 * Splits a script's source text into logical lines. NextPhysical walks the borrowed text one
 * physical line at a time, moving position_ past CR, LF or CR LF and counting line_. Next drops
 * blank and '#' lines and joins lines that end in a backslash. The source is held as a
 * string_view, so it must outlive the SourceLines reader. The blank and word helpers here are also
 * used by the statement compiler.
 */
#include "script/source_lines.h"

#include "script/statement_compiler.h"

namespace zephyra::script {
namespace {

// Where the backslash of a continued line stands: the last character other
// than space and tab; none when the line is not continued.
std::optional<std::size_t> ContinuationAt(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && IsBlank(text[end - 1])) --end;
  if (end > 0 && text[end - 1] == '\\') return end - 1;
  return std::nullopt;
}

}  // namespace

bool IsLeadingBlank(char c) { return c == ' ' || c == '\t' || c == '\x1A' || c == '\x0C'; }

std::string_view SkipLeadingBlanks(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && IsLeadingBlank(text[start])) ++start;
  return text.substr(start);
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::pair<std::string_view, std::string_view> SplitFirstWord(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  std::size_t rest = end;
  while (rest < text.size() && IsBlank(text[rest])) ++rest;
  return {text.substr(0, end), text.substr(rest)};
}

std::size_t CountPhysicalLines(std::string_view text) {
  std::size_t lines = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A CR counts only when no LF follows it, so CR LF is one line end: "a\r\nb" gives 2, "a\rb\n"
    // gives 3.
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;
  }
  return lines;
}

std::optional<std::string_view> SourceLines::NextPhysical() {
  if (position_ >= source_.size()) return std::nullopt;
  const std::size_t end = source_.find_first_of("\r\n", position_);
  const std::size_t stop = end == std::string_view::npos ? source_.size() : end;
  const std::string_view text = source_.substr(position_, stop - position_);
  position_ = stop;
  // CR LF is consumed as one end, a lone CR or LF as one byte. After a final line end position_
  // equals the size, so no trailing empty line is returned.
  if (position_ < source_.size()) {
    if (source_[position_] == '\r' && position_ + 1 < source_.size() && source_[position_ + 1] == '\n') ++position_;
    ++position_;
  }
  ++line_;
  return text;
}

CompileResult<std::optional<SourceLine>> SourceLines::Next() {
  while (const std::optional<std::string_view> physical = NextPhysical()) {
    const std::string_view start = SkipLeadingBlanks(*physical);
    if (start.empty() || start.front() == '#') continue;

    // NextPhysical has already counted this line, so line_ is the 1-based number of the logical
    // line's first physical line.
    SourceLine logical{std::string(), line_};
    const std::size_t skipped = physical->size() - start.size();
    std::string_view piece = start;
    // Skipped leading blanks count toward the limit though they are not copied, so a line indented
    // by 10 bytes holds at most 1014 bytes of text.
    std::size_t length = skipped;  // the limit counts the line from its first byte
    for (;;) {
      const std::optional<std::size_t> backslash = ContinuationAt(piece);
      const std::string_view kept = backslash ? piece.substr(0, *backslash) : piece;
      length += kept.size();
      // The check comes before the append, so logical.text never grows past the limit.
      if (length > kMaxLogicalLine) {
        return LoadDiagnostic{LoadDiagnosticCode::kLineTooLong, logical.line, {std::to_string(kMaxLogicalLine)}};
      }
      logical.text.append(kept);
      if (!backslash) break;
      const std::optional<std::string_view> next = NextPhysical();
      // A backslash on the last line of the text simply ends the logical line.
      if (!next) break;
      // Continuation lines are appended whole, leading blanks included, and a '#' at their start
      // is ordinary text.
      piece = *next;
    }
    if (SkipLeadingBlanks(logical.text).empty()) continue;  // a lone backslash before blank lines
    return std::optional<SourceLine>(std::move(logical));
  }
  return std::optional<SourceLine>();
}

}  // namespace zephyra::script
