// The expression grammar, value kinds and conversions, as `let` stores them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/expression.h"
#include "script/value.h"
#include "script_run_support.h"

namespace zephyra::script {
namespace {

using testing::Main;
using testing::ScriptRun;

// errors lists the expected error numbers in the order the run reports them.
struct Case {
  const char* setup;       // statements before the let
  const char* expression;  // let $r = EXPRESSION
  const char* stored;      // $r afterwards ("<none>": nothing stored)
  std::vector<int> errors;
};

TEST(Expression, ValuesKindsAndPrecedence) {
  // Integer division truncates toward zero, so -7 / 2 is -3. An integer result past int32 becomes
  // a real, so 2147483647 + 1 gives 2147483648.0. "ab" - "cd" puts the right text first. A quoted
  // "5" + 1 joins the texts as "51", but "5" held in a variable adds as a number to give 6. ^
  // groups left to right, so 2 ^ 3 ^ 2 is 8 ^ 2 = 64. "$a<5" stores "" because the name runs on
  // through "<". Division by zero reports 1017 and keeps the left operand 5.
  const Case cases[] = {
      // integer and real rules
      {"", "7 / 2", "3", {}},
      {"", "7.0 / 2", "3.5", {}},
      {"", "-7 / 2", "-3", {}},
      {"", "2147483647 + 1", "2147483648.0", {}},
      {"", "-2147483647 - 1", "-2147483648", {}},
      {"", "65536 * 65536", "4294967296.0", {}},
      {"", "2 ^ 10", "1024", {}},
      {"", "2 ^ 31", "2147483648.0", {}},
      {"", "2 ^ -1", "0.5", {}},
      {"", "7 % 3", "1", {}},
      {"", "1.0 / 3", "0.333333", {}},
      {"", "0.125 + 0", "0.125", {}},
      {"", "1.5 + 1.5", "3.0", {}},
      {"", "99999999999", "99999999999.0", {}},
      // strings
      {"", "\"ab\" - \"cd\"", "cdab", {}},
      {"", "\"5\" + 1", "51", {}},
      {"let $v = \"5\"", "$v + 1", "6", {}},
      {"", "\"abc\" < \"abd\"", "1", {}},
      {"", "\"B\" == \"b\"", "0", {}},
      {"", "\"x\" && \"\"", "0", {}},
      {"", "\"x\" || \"\"", "1", {}},
      {"", "1.5 + \"x\"", "1.5x", {}},
      // precedence, every level left to right
      {"", "1 + 2 * 3", "7", {}},
      {"", "(1 + 2) * 3", "9", {}},
      {"", "2 * 3 ^ 2", "18", {}},
      {"", "10 - 4 - 3", "3", {}},
      {"", "2 ^ 3 ^ 2", "64", {}},
      {"", "1 < 2 == 1", "1", {}},
      {"", "0 || 1 && 0", "0", {}},
      {"", "1 = 1", "1", {}},
      {"", "3 != 3", "0", {}},
      {"", "((((1))))", "1", {}},
      // signs and !
      {"", "-3 + -2", "-5", {}},
      {"", "!0", "1", {}},
      {"", "!0.0", "1.0", {}},
      {"", "!\"\"", "1", {}},
      {"", "-!0", "-1", {}},
      {"let $m = -2147483648", "-$m", "2147483648.0", {}},
      // variables: names run to + - * / ^ = ( ) or a blank
      {"let $a = 4", "$a<5", "", {}},
      {"let $a = 4", "$a < 5", "1", {}},
      {"let $a = 4", "$a==4", "1", {}},
      // errors that let evaluation go on
      {"", "5 / 0", "5", {1017}},
      {"", "5 % 0", "5", {1017}},
      {"", "5.0 % 2", "5.0", {1016}},
      {"", "5.0 / 0.0", "5.0", {1017}},
      // expressions that cannot be evaluated: the target keeps its value
      {"let $r = 1", "\"a\" * 2", "1", {1033}},
      {"let $r = 1", "-\"a\"", "1", {1033}},
      {"let $r = 1", "1 2", "1", {1033}},
      {"let $r = 1", "1 + * 2", "1", {1033}},
      {"let $r = 1", "1 +", "1", {1033}},
      {"let $r = 1", "(1 + 2", "1", {1033}},
      {"let $r = 1", "1.2.3", "1", {1033}},
      {"let $r = 1", ".", "1", {1033}},
      {"let $r = 1", "--1", "1", {1033}},
      {"let $r = 1", "!!1", "1", {1033}},
      {"let $r = 1", "\"open", "1", {1033}},
      {"let $r = 1", "1 # 2", "1", {1033}},
  };
  // Runs the setup statements, then the let, then checks $r and the error numbers.
  for (const Case& c : cases) {
    testing::ExpectRunStores(c.setup, std::string("let $r = ") + c.expression, c.stored, c.errors);
  }
}

TEST(Expression, EmptyConditionCountsAsTrueWithError) {
  // An if whose condition cannot be evaluated reports 1033 and still runs its block, so $r becomes
  // 1.
  ScriptRun run(Main("let $r = 0\nif (\"a\" / 2)\n{\nlet $r = 1\n}"));
  run.Run();
  EXPECT_EQ(run.Global("$r"), "1");
  EXPECT_EQ(run.ErrorNumbers(), std::vector<int>{1033});
}

// A hostile text nested beyond the limit is refused before any of it is
// evaluated; nesting up to the limit works.
TEST(Expression, DeepNestingIsRefused) {
  ScriptRun run(Main(""));
  // fine is nested exactly kMaxExpressionNesting deep and evaluates to 2; one more pair of
  // parentheses is refused with no value.
  std::string fine(kMaxExpressionNesting, '(');
  fine += "2";
  fine.append(kMaxExpressionNesting, ')');
  EXPECT_EQ(run.engine().Evaluate(fine)->number, 2);
  EXPECT_FALSE(run.engine().Evaluate("(" + fine + ")").has_value());
  // Four mebibytes of parentheses must be refused too, which means the depth is checked without
  // recursing once for each level.
  const std::size_t deep = 4 * 1024 * 1024;
  std::string hostile(deep, '(');
  hostile.append(deep, ')');
  EXPECT_FALSE(run.engine().Evaluate(hostile).has_value());
  // A chain of field references is no nesting either.
  std::string chain = "$a";
  for (int i = 0; i < 1000000; ++i) chain += ":$a";
  // A million ":$a" field references must evaluate to an empty text instead of being refused as
  // too deep.
  EXPECT_EQ(run.engine().Evaluate(chain)->text, "");
}

TEST(Value, KindsOfTexts) {
  struct KindCase {
    const char* text;
    ValueKind kind;
  };
  // Integers are the int32 range, with leading zeros allowed; "+1", ".5" and "1e5" are strings,
  // while "1." is a real.
  const KindCase cases[] = {
      {"0", ValueKind::kInteger},          {"-12", ValueKind::kInteger},
      {"2147483647", ValueKind::kInteger}, {"2147483648", ValueKind::kString},
      {"-2147483648", ValueKind::kInteger}, {"-2147483649", ValueKind::kString},
      {"0002147483647", ValueKind::kInteger}, {"+1", ValueKind::kString},
      {"-", ValueKind::kString},           {"", ValueKind::kString},
      {"1.5", ValueKind::kReal},           {"-0.5", ValueKind::kReal},
      {".5", ValueKind::kString},          {"1.", ValueKind::kReal},
      {"1.2.3", ValueKind::kString},       {"1e5", ValueKind::kString},
  };
  for (const KindCase& c : cases) EXPECT_EQ(KindOfText(c.text), c.kind) << c.text;
}

TEST(Value, RealsAreWrittenWithSixDecimalsAtMost) {
  // A real keeps at least one decimal and at most six, without trailing zeros: 3 gives "3.0",
  // -1.0000004 rounds to "-1.0" and -0.0 loses its sign.
  EXPECT_EQ(FormatReal(2.5), "2.5");
  EXPECT_EQ(FormatReal(3), "3.0");
  EXPECT_EQ(FormatReal(0.125), "0.125");
  EXPECT_EQ(FormatReal(-1.0000004), "-1.0");
  EXPECT_EQ(FormatReal(1e15), "1000000000000000.0");
  EXPECT_EQ(FormatReal(-0.0), "0.0");
}

}  // namespace
}  // namespace zephyra::script
