// Checks WML 1.1 source against the element, attribute and content rules and,
// for a valid deck, hands out its element records (the binary writer's input).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "wml/source/source_element.h"

namespace zephyra {
class EnvironmentServices;
}

namespace zephyra::wml {

class WmlCompiler {
 public:
  explicit WmlCompiler(EnvironmentServices& env);

  // Checks `source`. On failure the parse error text names the first
  // violation, except where a rule records none (no `wml` element, a second
  // task in `do` or `onevent`); when the error report mode is 1, `line`
  // receives its line and the message "Fehler in Zeile N: ..." is shown
  // through the environment, always with a text that says what is wrong.
  // With `records`, a valid deck's element records replace its content, in
  // document order.
  bool CompileDeck(std::string_view source, std::size_t& line, std::vector<SourceElement>* records = nullptr);

 private:
  enum class Step { kContinue, kStop, kFail };

  bool Parse(std::string_view source);
  Step HandleTag(std::string_view tag);
  Step HandleText(std::string_view text);
  Step Start(ElementCode code, std::string_view attribute_text, std::string text);
  Step Close(ElementCode code);
  bool ReadAttributes(SourceElement& element, std::string_view text);
  bool CheckValues(SourceElement& element);
  void ReportFailure(std::size_t& line);

  EnvironmentServices& env_;
  std::size_t line_ = 1;
  // What the message box says when the failing rule recorded no parse error text.
  std::string unrecorded_;
  int depth_ = -1;
  std::vector<SourceElement> records_;  // document order
  std::vector<std::size_t> open_;       // records of the open elements, root first
  // The children of the open elements as the content rules see them: each
  // element's after its parent's, from first_child_ (one per open element)
  // on; an element's go when it closes.
  std::vector<ChildEntry> children_;
  std::vector<std::size_t> first_child_;
  // The attributes of the start tag being read; its record takes a copy of
  // just their number, so that a deck's many records do not grow one by one.
  std::vector<SourceAttribute> attributes_;
  // The source without the bytes the compiler drops, when it has any.
  std::string cleaned_;
};

}  // namespace zephyra::wml
