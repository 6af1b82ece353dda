// The statement words of the language with the argument counts they take and
// which of their arguments must name a variable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "script/script_module.h"

namespace zephyra::script {

// How a keyword's arguments are read.
enum class ArgumentForm : std::uint8_t {
  kCondition,   // one argument, "(...)" whole, blanks kept
  kAssignment,  // $NAME OP EXPRESSION
  kCall,        // FUNCTION, then a list of any length
  kNew,         // CLASS, then a list whose first element is the $object
  kList,        // a list of min_count to max_count elements
};

struct Keyword {
  std::string_view word;
  StatementKind kind;
  ArgumentForm form;
  std::uint8_t min_count;
  std::uint8_t max_count;         // kAnyCount: no upper limit
  std::uint8_t variable_mask;     // bit i set: element i must begin with '$'
};

inline constexpr std::uint8_t kAnyCount = 255;

// The keyword written exactly `word` (case-sensitive), or null.
const Keyword* FindKeyword(std::string_view word);
// The keyword of a statement kind; null for kMethodCall.
const Keyword* KeywordOf(StatementKind kind);

}  // namespace zephyra::script
