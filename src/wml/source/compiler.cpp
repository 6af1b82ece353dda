/*
 * Checks a WML deck in one pass over its tokens and collects one record per element and text run.
 * CompileDeck cleans the source, then Parse checks the prolog and hands each token to HandleTag or
 * HandleText. These open elements through Start and end them through Close. open_, first_child_
 * and children_ form a stack of the open elements and of the children their content rules will
 * see, and Close runs those rules when an element ends. A failing rule records its message through
 * the environment, and ReportFailure shows it with its line.
 */
#include "wml/source/compiler.h"

#include <algorithm>
#include <iterator>

#include "wml/environment/environment_services.h"
#include "string_table.h"
#include "wml/source/tokenizer.h"
#include "wml/source/wml_text.h"

namespace zephyra::wml {
namespace {

using enum StringId;

// Longer tag names are cut to this many bytes, both for the lookup and in the unknown-tag message.
constexpr std::size_t kMaxTagName = 512;
constexpr std::size_t kRecordsReservedAtMost = std::size_t{1} << 18;

bool IsDropped(char c) { return c >= '\x01' && c <= '\x08'; }

// The source as the compiler reads it: it ends at a zero byte, and the
// control bytes 0x01 to 0x08 are dropped. A source without them is read where
// it stands; otherwise `copy` receives it without them.
std::string_view CleanSource(std::string_view source, std::string& copy) {
  // Everything from the first zero byte on is ignored, wherever that byte stands.
  source = source.substr(0, source.find('\0'));
  auto run = std::find_if(source.begin(), source.end(), IsDropped);
  if (run == source.end()) return source;
  copy.clear();
  copy.reserve(source.size());
  copy.append(source.begin(), run);
  // Each pass skips the dropped byte at `run` and copies up to the next one: "a\x01\x02b" copies
  // "a", then nothing, then "b", giving "ab".
  while (run != source.end()) {
    ++run;
    const auto dropped = std::find_if(run, source.end(), IsDropped);
    copy.append(run, dropped);
    run = dropped;
  }
  // The view refers to `copy`, so `copy` must outlive its use; CompileDeck passes cleaned_ and
  // clears it only after Parse.
  return copy;
}

void SkipWhiteSpace(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && IsWhiteSpace(text[pos])) ++pos;
}

}  // namespace

WmlCompiler::WmlCompiler(EnvironmentServices& env) : env_(env) { env_.ClearParseError(); }

bool WmlCompiler::CompileDeck(std::string_view source, std::size_t& line, std::vector<SourceElement>* records) {
  // The records and stacks of an earlier call are dropped, so a failed run leaves nothing behind
  // for the next.
  records_.clear();
  open_.clear();
  children_.clear();
  first_child_.clear();
  line_ = 1;
  // -1 means no element is open, both before the root starts and again after it closes.
  depth_ = -1;
  unrecorded_.clear();
  env_.ClearParseError();

  const std::string_view clean = CleanSource(source, cleaned_);
  // Every record but a last text run begins at a "<": room for that many is
  // made once instead of growing step by step, up to a bound, so that text
  // full of "<" that makes few records cannot claim much memory.
  const auto starts = static_cast<std::size_t>(std::count(clean.begin(), clean.end(), '<'));
  records_.reserve(std::min(starts + 1, kRecordsReservedAtMost));
  const bool ok = Parse(clean);
  if (!ok) {
    ReportFailure(line);
  } else if (records) {
    *records = std::move(records_);
  }
  // records_ is cleared after the move so that it is empty again, and the stacks are cleared on
  // failure too, so nothing survives between calls.
  records_.clear();
  open_.clear();
  cleaned_.clear();
  return ok;
}

void WmlCompiler::ReportFailure(std::size_t& line) {
  // In any other report mode nothing is shown and `line` keeps the value it was passed.
  if (env_.ErrorReportMode() != 1) return;
  line = line_;
  // The recorded parse error text wins; unrecorded_ is shown only when no rule recorded one.
  const std::string_view detail = env_.ParseErrorText().value_or(std::string_view(unrecorded_));
  // A line number is at most the source's size plus one, well inside long long.
  const FormatArg args[] = {static_cast<long long>(line_), detail};
  env_.ShowErrorMessage(FormatText(LoadString(kErrorInLine), args), LoadString(kErrorCaption));
}

bool WmlCompiler::Parse(std::string_view source) {
  Tokenizer tokenizer(source);
  Token token;
  // Each token moves line_ to the tokenizer's line after that token, so an error found while
  // handling a token carries the line where the token ends.
  auto next = [&] {
    const bool got = tokenizer.Next(token);
    line_ = tokenizer.line();
    return got;
  };

  if (!next()) {
    env_.SetParseError(kXmlExpected);
    return false;
  }
  // The XML declaration is optional, but when the first token is one, a further token must follow.
  if (token.is_tag && token.text.starts_with("<?xml version") && !next()) {
    env_.SetParseError(kXmlExpected);
    return false;
  }
  // The DTD must come first, or directly after the declaration; any other tag or text here fails.
  if (!token.text.starts_with("<!DOCTYPE wml PUBLIC")) {
    env_.SetParseError(kDtdExpected);
    return false;
  }

  while (next()) {
    const Step step = token.is_tag ? HandleTag(token.text) : HandleText(token.text);
    // kFail returns at once and skips the checks below, which would otherwise report the element
    // as an unclosed tag.
    if (step == Step::kFail) return false;
    // kStop only ends the loop; whether it means success is decided below from depth_ and
    // records_.
    if (step == Step::kStop) break;
  }

  // The root has been closed: anything after it is ignored.
  if (depth_ == -1 && !records_.empty()) return true;
  if (records_.empty()) {
    // The input ended before the first element: nothing but white space and
    // comments after the DTD, or a last tag, comment or text left unfinished.
    if (!env_.ParseErrorText()) unrecorded_ = LoadString(kNoWmlElement);
    return false;
  }
  // A mismatched end tag stops without an error text of its own and lands here. In
  // "<wml><card></p>" the open card is reported as unclosed.
  if (!env_.ParseErrorText()) env_.SetParseError(kUnclosedTag, {ElementName(records_[open_.back()].code)});
  return false;
}

WmlCompiler::Step WmlCompiler::HandleText(std::string_view text) {
  if (records_.empty()) {
    env_.SetParseError(kWmlExpected);
    return Step::kStop;
  }
  // Text after the root's end tag is ignored, however it is written.
  if (depth_ == -1) return Step::kStop;
  // Text tokens view the token's own buffer, so the record gets its own string, which is then
  // decoded in place.
  std::string decoded(text);
  if (!DecodeEntities(decoded, env_) || !CheckVariableRefs(decoded, env_)) return Step::kFail;
  const Step step = Start(element::kText, {}, std::move(decoded));
  // A text run is a record that opens and closes at once, so its parent's content rules and
  // has_content see it like an element.
  return step == Step::kContinue ? Close(element::kText) : step;
}

WmlCompiler::Step WmlCompiler::HandleTag(std::string_view view) {
  const bool end_tag = view.size() >= 2 && view[1] == '/';
  const std::size_t name_start = end_tag ? 2 : 1;
  std::size_t name_end = name_start;
  while (name_end < view.size() && !IsWhiteSpace(view[name_end]) && view[name_end] != '>' &&
         view[name_end] != '=')
    ++name_end;
  std::string_view name = view.substr(name_start, std::min(name_end - name_start, kMaxTagName));
  // In "<br/>" the scan stops at ">" and leaves "br/"; the slash is dropped so that "br" is looked
  // up.
  if (!name.empty() && name.back() == '/') name.remove_suffix(1);

  const auto code = FindElement(name);
  // A name that maps to the text code is refused like an unknown one, because text records come
  // only from text tokens.
  if (!code || *code == element::kText) {
    std::string shown(end_tag ? "/" : "");
    shown.append(name);
    env_.SetParseError(kUnknownTag, {shown});
    return Step::kStop;
  }
  if (end_tag) return Close(*code);

  // The attribute text runs from the end of the name to the end of the tag, with ">" or "/>"
  // included; ReadAttributes stops at either.
  const Step step = Start(*code, view.substr(name_end), {});
  const bool self_closing = view.ends_with("/>");
  // A self-closing tag is closed only if it opened, so "<br/>" runs both Start and Close.
  return step == Step::kContinue && self_closing ? Close(*code) : step;
}

WmlCompiler::Step WmlCompiler::Start(ElementCode code, std::string_view attribute_text, std::string text) {
  // Below the root, each element is checked against its parent. With nothing open only wml may
  // start, and that rule also covers any element after the root has closed.
  if (depth_ >= 0) {
    const SourceElement& parent = records_[open_.back()];
    if (!ChildAllowed(parent.code, code)) {
      env_.SetParseError(kChildNotAllowed, {ElementName(code), ElementName(parent.code)});
      return Step::kStop;
    }
  } else if (code != element::kWml) {
    env_.SetParseError(kWmlExpected);
    return Step::kStop;
  }

  SourceElement element;
  element.code = code;
  element.line = line_;
  element.text = std::move(text);
  // An attribute error stops before anything is pushed, so the stacks stay as they were.
  if (code != element::kText && !ReadAttributes(element, attribute_text)) return Step::kStop;

  const bool first = records_.empty();
  element.depth = ++depth_;
  // open_ gets the new record's index, and first_child_ marks where its children will begin in
  // children_.
  open_.push_back(records_.size());
  first_child_.push_back(children_.size());
  records_.push_back(std::move(element));
  // A second wml is pushed before it is refused so that depth_ is no longer -1; otherwise Parse
  // would treat the closed root as success.
  if (code == element::kWml && !first) {
    env_.SetParseError(kDoubleWml);
    return Step::kStop;
  }
  return Step::kContinue;
}

WmlCompiler::Step WmlCompiler::Close(ElementCode code) {
  // This is an end tag that comes before any element.
  if (records_.empty()) {
    env_.SetParseError(kWmlExpected);
    return Step::kStop;
  }
  // End tags after the root has closed are ignored.
  if (depth_ == -1) return Step::kStop;
  const SourceElement& closed = records_[open_.back()];
  if (closed.code != code) return Step::kStop;
  const std::size_t first = first_child_.back();
  // This element's children are the tail of children_ from its mark, since deeper elements have
  // already closed and removed theirs.
  const std::span<const ChildEntry> children(children_.data() + first, children_.size() - first);
  ContentFailure failure;
  if (!CheckContent(closed, children, env_, failure)) {
    // The line reported becomes the offending child's line, or the element's own line, instead of
    // the end tag's line.
    line_ = failure.line;
    unrecorded_ = std::move(failure.unrecorded);
    return Step::kFail;
  }
  children_.resize(first);
  first_child_.pop_back();
  if (depth_ > 0) {
    // open_ still ends with this element, so the entry before it is the parent.
    records_[open_[open_.size() - 2]].has_content = true;
    // The 512th and later children are not kept, so the parent's order and repeat rules never see
    // them.
    if (children_.size() - first_child_.back() < SourceElement::kMaxChildren)
      children_.push_back({closed.code, closed.line});
  }
  open_.pop_back();
  --depth_;
  return Step::kContinue;
}

bool WmlCompiler::ReadAttributes(SourceElement& element, std::string_view text) {
  // attributes_ is scratch space that is reused for every start tag.
  attributes_.clear();
  std::size_t pos = 0;
  for (;;) {
    SkipWhiteSpace(text, pos);
    // Reading ends at the end of the tag or at the first "/" outside a value.
    if (pos >= text.size() || text[pos] == '>' || text[pos] == '/') break;

    const std::size_t name_start = pos;
    while (pos < text.size() && !IsWhiteSpace(text[pos]) && text[pos] != '>' && text[pos] != '=') ++pos;
    const std::string_view name = text.substr(name_start, pos - name_start);
    const auto code = FindAttribute(name);
    if (!code) {
      env_.SetParseError(kUnknownAttribute, {name});
      return false;
    }
    if (!AttributeAllowed(element.code, *code)) {
      env_.SetParseError(kAttributeNotAllowed, {name, ElementName(element.code)});
      return false;
    }

    SkipWhiteSpace(text, pos);
    if (pos >= text.size() || text[pos] != '=') {
      env_.SetParseError(kExpected, {'='});
      return false;
    }
    ++pos;
    SkipWhiteSpace(text, pos);
    if (pos >= text.size() || (text[pos] != '"' && text[pos] != '\'')) {
      env_.SetParseError(kExpected, {'"'});
      return false;
    }
    // Either quote may be used, and the value runs to the next quote of the same kind, so an
    // apostrophe inside double quotes stays part of the value.
    const char quote = text[pos++];
    const auto close = text.find(quote, pos);
    // Unreachable with tags from the tokenizer: a tag ends only outside quotes, so this one closes.
    if (close == std::string_view::npos) {
      env_.SetParseError(kExpected, {quote});
      return false;
    }
    const std::string_view value = text.substr(pos, close - pos);
    pos = close + 1;

    // A repeat is caught only after its value is read, so a malformed second value is reported
    // before the repetition.
    const auto repeated = [&](const SourceAttribute& read) { return read.code == *code; };
    if (std::any_of(attributes_.begin(), attributes_.end(), repeated)) {
      env_.SetParseError(kRepeatedAttribute, {name});
      return false;
    }
    attributes_.push_back({*code, std::string(value)});
  }
  element.attributes.reserve(attributes_.size());
  std::move(attributes_.begin(), attributes_.end(), std::back_inserter(element.attributes));
  // Values are checked before the element's own attribute rules, so a bad value is reported ahead
  // of a missing attribute.
  return CheckValues(element) && CheckAttributes(element, env_);
}

bool WmlCompiler::CheckValues(SourceElement& element) {
  for (SourceAttribute& attribute : element.attributes) {
    // DecodeEntities rewrites the value in place, so the later checks and the stored record see
    // the decoded form.
    const bool ok = DecodeEntities(attribute.value, env_) && CheckVariableRefs(attribute.value, env_) &&
                    ValueFitsKind(KindOf(attribute.code), attribute.value);
    if (ok) continue;
    // The first failing attribute ends the check, and a message already set by one of the steps is
    // kept.
    if (!env_.ParseErrorText()) env_.SetParseError(kBadValue, {attribute.value, AttributeName(attribute.code)});
    return false;
  }
  return true;
}

}  // namespace zephyra::wml
