/*
 * Checks CompileStatement, which turns one logical line and its line number into a Statement with
 * a kind and arguments, or into a diagnostic that carries that line. It also checks the keyword
 * table that maps words to kinds. Refusals and successes are tables checked in a loop. Separate
 * tests cover method calls, the line limit, and that every keyword kind is found again through
 * KeywordOf and FindKeyword.
 */
#include "script/statement_compiler.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "script/keyword_table.h"

namespace zephyra::script {
namespace {

using Code = LoadDiagnosticCode;
using Kind = StatementKind;
using Texts = std::vector<std::string>;

struct RefusedCase {
  const char* text;
  Code code;
  // Codes about a word carry the keyword or the unknown word as their one text.
  Texts texts;  // the diagnostic's further arguments
};

TEST(StatementCompiler, RefusesWithTheDiagnosticAndItsArguments) {
  // Keywords are case-sensitive. "{x" is unknown because a brace must stand alone. A let name is
  // the word up to a blank, so "$a=1" has no operator. Word-count errors name their keyword.
  const RefusedCase cases[] = {
      {"frobnicate $a", Code::kUnknownStatement, {"frobnicate"}},
      {"Let $a = 1", Code::kUnknownStatement, {"Let"}},  // keywords are case-sensitive
      {"messagebox \"x\"", Code::kUnknownStatement, {"messagebox"}},
      {"{x", Code::kUnknownStatement, {"{x"}},
      {"let a = 1", Code::kVariableExpected, {}},
      {"let", Code::kVariableExpected, {}},
      {"let $a := 1", Code::kMalformed, {}},
      {"let $a", Code::kMalformed, {}},
      {"let $a=1", Code::kMalformed, {}},  // the name is the word up to a blank
      {"if $a == 1", Code::kMalformed, {}},
      {"if ($a == 1", Code::kMalformed, {}},
      {"while", Code::kMalformed, {}},
      {"elseif $a)", Code::kMalformed, {}},
      {"extract $s, 1, 2", Code::kArgumentCount, {"extract"}},
      {"extract $s,,1,$r", Code::kMalformed, {}},
      {"extract $s, 1, 2, r", Code::kVariableExpected, {}},
      {"else x", Code::kArgumentCount, {"else"}},
      {"} 1", Code::kArgumentCount, {"}"}},
      {"return 0", Code::kArgumentCount, {"return"}},
      {"ThrowException 1, 2, 3, 4", Code::kArgumentCount, {"ThrowException"}},
      {"MessageBox", Code::kArgumentCount, {"MessageBox"}},
      {"MessageBox \"t\", \"c\", 1, answer", Code::kVariableExpected, {}},
      {"index \"abc\", \"b\", 3", Code::kVariableExpected, {}},
      {"parse $a, b, \",\"", Code::kVariableExpected, {}},
      {"string a, $b", Code::kVariableExpected, {}},
      {"string", Code::kArgumentCount, {"string"}},
      {"call", Code::kArgumentCount, {"call"}},
      {"call f 1,", Code::kMalformed, {}},
      {"new", Code::kArgumentCount, {"new"}},
      {"new Date", Code::kObjectVariableExpected, {}},
      {"new Date d", Code::kObjectVariableExpected, {}},
      {"new Date $d x, 1", Code::kObjectVariableExpected, {}},
      {"new Date \"$d\"", Code::kObjectVariableExpected, {}},
      {"new Date $d,", Code::kMalformed, {}},
      {"$dlg.Show 1,,2", Code::kMalformed, {}},
      {".Show", Code::kMalformed, {}},
      {"$dlg. 1", Code::kMalformed, {}},
  };
  for (const RefusedCase& c : cases) {
    // The line passed in, 7, must come back unchanged in every diagnostic.
    const CompileResult<Statement> compiled = CompileStatement(c.text, 7);
    ASSERT_FALSE(compiled.ok()) << c.text;
    EXPECT_EQ(compiled.diagnostic().code, c.code) << c.text;
    EXPECT_EQ(compiled.diagnostic().line, 7U) << c.text;
    EXPECT_EQ(compiled.diagnostic().texts, c.texts) << c.text;
  }
}

struct CompiledCase {
  const char* text;
  Kind kind;
  Texts arguments;
};

TEST(StatementCompiler, CompilesArgumentsByTheFormOfTheKeyword) {
  // A let value keeps its trailing blanks, while conditions and braces are trimmed. The escapes
  // \", \t and \n are decoded, and commas inside quotes do not split arguments.
  const CompiledCase cases[] = {
      {"let $a = 1", Kind::kLet, {"$a", "=", "1"}},
      {"let $a += \"x,  y\" + $b  ", Kind::kLet, {"$a", "+=", "\"x,  y\" + $b  "}},
      {"let $a -=$b", Kind::kLet, {"$a", "-=", "$b"}},
      {"let $a = \"q\\\"\\t\"", Kind::kLet, {"$a", "=", "\"q\"\t\""}},
      {"let $a =", Kind::kLet, {"$a", "=", ""}},
      {"if ($a == 1)", Kind::kIf, {"($a == 1)"}},
      {"elseif  ( $a < 5 )  ", Kind::kElseIf, {"( $a < 5 )"}},
      {"while ($s != \"a\\nb\")", Kind::kWhile, {"($s != \"a\nb\")"}},
      {"else", Kind::kElse, {}},
      {"{", Kind::kOpenBlock, {}},
      {"}\t ", Kind::kCloseBlock, {}},
      {"break", Kind::kBreak, {}},
      {"call f", Kind::kCall, {"f"}},
      {"call mod.scr:f $a + 1, \"x, y\"", Kind::kCall, {"mod.scr:f", "$a +1", "\"x, y\""}},
      {"new Date $d", Kind::kNew, {"Date", "$d"}},
      {"new Dialog $dlg, \"Titel\", 10", Kind::kNew, {"Dialog", "$dlg", "\"Titel\"", "10"}},
      {"extract $s, 1, 2, $r", Kind::kExtract, {"$s", "1", "2", "$r"}},
      {"MessageBox \"Hallo\"", Kind::kMessageBox, {"\"Hallo\""}},
      {"ThrowException", Kind::kThrowException, {}},
      {"string $a, b, c", Kind::kString, {"$a", "b", "c"}},
      {"index $s, \"b\", $pos, 2", Kind::kIndex, {"$s", "\"b\"", "$pos", "2"}},
      {"ExecuteCommand \"let $a = 1\"", Kind::kExecuteCommand, {"\"let $a = 1\""}},
      {" \t\x1A\x0C" "return", Kind::kReturn, {}},
  };
  for (const CompiledCase& c : cases) {
    const CompileResult<Statement> compiled = CompileStatement(c.text, 3);
    // On failure the diagnostic's number is printed, which names the refusal.
    ASSERT_TRUE(compiled.ok()) << c.text << ": " << compiled.diagnostic().number();
    EXPECT_EQ(compiled->kind, c.kind) << c.text;
    EXPECT_EQ(compiled->arguments, c.arguments) << c.text;
    EXPECT_EQ(compiled->line, 3U);
  }
}

TEST(StatementCompiler, MethodCallSplitsTheWordAtItsFirstDot) {
  // Only the first dot splits: the object is "$dlg" and the rest, "Add.Item", is the method.
  const CompileResult<Statement> call = CompileStatement("$dlg.Add.Item \"a, b\", $x", 1);
  ASSERT_TRUE(call.ok());
  EXPECT_EQ(call->kind, Kind::kMethodCall);
  EXPECT_EQ(call->word, "$dlg.Add.Item");
  EXPECT_EQ(call->object, "$dlg");
  EXPECT_EQ(call->method, "Add.Item");
  EXPECT_EQ(call->arguments, (Texts{"\"a, b\"", "$x"}));

  const CompileResult<Statement> bare = CompileStatement("$d.Today", 1);
  ASSERT_TRUE(bare.ok());
  // A method call with nothing after its word has no arguments.
  EXPECT_EQ(bare->argument_count(), 0U);
}

TEST(StatementCompiler, ExecutedTextsKeepTheLineLimit) {
  std::string text = "let $a = \"";
  // The text is filled to exactly kMaxLogicalLine bytes and compiles. One trailing blank makes it
  // a byte too long, and it is refused even though the blank would be trimmed.
  text += std::string(kMaxLogicalLine - text.size() - 1, 'x');
  text += '"';
  EXPECT_TRUE(CompileStatement(text, 1).ok());
  text += ' ';
  const CompileResult<Statement> too_long = CompileStatement(text, 4);
  ASSERT_FALSE(too_long.ok());
  EXPECT_EQ(too_long.diagnostic().code, Code::kLineTooLong);
  EXPECT_EQ(too_long.diagnostic().texts, Texts{"1024"});
}

TEST(KeywordTable, EveryKeywordIsFoundByItsExactWord) {
  // Walks every kind from kLet up to kMethodCall by its underlying number, so each kind before
  // kMethodCall must have a keyword.
  for (auto kind = Kind::kLet; kind != Kind::kMethodCall; kind = static_cast<Kind>(static_cast<int>(kind) + 1)) {
    const Keyword* keyword = KeywordOf(kind);
    ASSERT_NE(keyword, nullptr);
    EXPECT_EQ(FindKeyword(keyword->word), keyword);
  }
  EXPECT_EQ(KeywordOf(Kind::kMethodCall), nullptr);
  // Lookup is exact and case-sensitive, and the header word "func" is not a statement keyword.
  EXPECT_EQ(FindKeyword("IF"), nullptr);
  EXPECT_EQ(FindKeyword("func"), nullptr);
}

}  // namespace
}  // namespace zephyra::script
