#include "script/argument_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zephyra::script {
namespace {

using Elements = std::vector<std::string>;

struct SplitCase {
  const char* text;
  std::optional<Elements> expected;  // none: malformed
};

TEST(ArgumentList, SplitsAtCommasOutsideQuotes) {
  const SplitCase cases[] = {
      {"", Elements{}},
      {" \t ", Elements{}},
      {"$a", Elements{"$a"}},
      {"\"a,b\", $x", Elements{"\"a,b\"", "$x"}},
      {"  1 ,\t2,3  ", Elements{"1", "2", "3"}},
      // blanks outside quotes go, but the first one after a '$' ends the name
      {"$a + $b", Elements{"$a +$b"}},
      {"$a   +   1", Elements{"$a +1"}},
      {"1 + 2 * 3", Elements{"1+2*3"}},
      {"$a ", Elements{"$a"}},
      {"$a\t, $b", Elements{"$a", "$b"}},
      // quoted parts inside a plain element are copied whole, blanks and commas too
      {"$s + \" x, y \" + $t", Elements{"$s +\" x, y \"+$t"}},
      {"\"\"", Elements{"\"\""}},
      {"\"quoted\"   ", Elements{"\"quoted\""}},
      // malformed lists
      {",", std::nullopt},
      {",a", std::nullopt},
      {"a,", std::nullopt},
      {"a, ", std::nullopt},
      {"a,,b", std::nullopt},
      {"a, ,b", std::nullopt},
      {"\"open", std::nullopt},
      {"$a + \"open", std::nullopt},
      {"\"a\" b", std::nullopt},
      {"\"a\" + $b, 1", std::nullopt},  // an element that begins quoted ends with its quote
      {"\"a\"b, c", std::nullopt},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(SplitArgumentList(c.text), c.expected) << "[" << c.text << "]";
  }
}

TEST(ArgumentList, EscapesAreReplacedBeforeSplitting) {
  const SplitCase cases[] = {
      // an escaped quote is text: it neither opens nor closes a quoted element
      {R"("say \"hi\", then", 2)", Elements{"\"say \"hi\", then\"", "2"}},
      {R"(a\"b, c)", Elements{"a\"b", "c"}},
      {R"(\"a, b)", Elements{"\"a", "b"}},
      {R"("a\nb\tc\rd")", Elements{"\"a\nb\tc\rd\""}},
      // an escaped comma is still a comma, an escaped blank still a blank
      {R"(a\,b)", Elements{"a", "b"}},
      {R"(\q\\x)", Elements{"q\\x"}},
      {"x\\", Elements{"x"}},
      {R"("a\")", std::nullopt},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(SplitArgumentList(c.text), c.expected) << "[" << c.text << "]";
  }
}

TEST(ArgumentList, ReplaceEscapesKeepsTheTextWhole) {
  EXPECT_EQ(ReplaceEscapes(R"(($a == "x\"y") && \t1\)"), "($a == \"x\"y\") && \t1");
  EXPECT_EQ(ReplaceEscapes(R"(\n\r\\\$)"), "\n\r\\$");
  EXPECT_EQ(ReplaceEscapes("  keep  blanks  "), "  keep  blanks  ");
}

}  // namespace
}  // namespace zephyra::script
