/*
 * Checks the module compiler and the file loader. CompileModuleSource turns source text into
 * functions made of statements, or returns one LoadDiagnostic. LoadModule reads a file into a
 * ScriptModule and sets its functions and loaded flag. Two helpers wrap compilation so that an
 * unexpected success or refusal fails the test at once. The tests cover line counting and
 * continuation, function headers, brace partners, each diagnostic with its line and texts, the
 * line, size and line-count limits, and loading fixture scripts.
 */
#include "script/module_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace zephyra::script {
namespace {

using Code = LoadDiagnosticCode;
using Kind = StatementKind;
using testing_support::TempFolder;

// Compiles under module name "test". A refusal records a failure showing the diagnostic text and
// the source, then returns no functions, so later size assertions fail instead of indexing an
// empty vector.
std::vector<ScriptFunction> Compiled(const std::string& source) {
  CompileResult<std::vector<ScriptFunction>> functions = CompileModuleSource(source, "test");
  if (!functions) {
    ADD_FAILURE() << DiagnosticText(functions.diagnostic()) << "\n" << source;
    return {};
  }
  return std::move(functions).value();
}

// Works the other way round from Compiled: a source that loads records a failure and yields a
// default diagnostic; otherwise it returns the refusal's diagnostic.
LoadDiagnostic Refused(const std::string& source) {
  CompileResult<std::vector<ScriptFunction>> functions = CompileModuleSource(source, "test");
  if (functions) {
    ADD_FAILURE() << "loaded:\n" << source;
    return {};
  }
  return functions.diagnostic();
}

// Collects each statement's line in order, so a test can compare every line with one vector.
std::vector<std::size_t> LinesOf(const ScriptFunction& function) {
  std::vector<std::size_t> lines;
  for (const Statement& statement : function.statements) lines.push_back(statement.line);
  return lines;
}

TEST(ModuleLoader, LinesEndAtCrLfOrCrLfAndCountFromOne) {
  const std::string source =
      "# first line\r\n"
      "function main\r"
      "{\n"
      "\n"
      "\t \x1A\x0C let $a = 1\r\n"
      "  # a comment does not end the body\r"
      "   \n"
      "return\n"
      "}";
  const std::vector<ScriptFunction> functions = Compiled(source);
  ASSERT_EQ(functions.size(), 1U);
  EXPECT_EQ(functions[0].name, "main");
  EXPECT_EQ(LinesOf(functions[0]), (std::vector<std::size_t>{5, 8}));
  // The leading tab, blank and control bytes are skipped, and let splits into name, operator and
  // value.
  EXPECT_EQ(functions[0].statements[0].arguments, (std::vector<std::string>{"$a", "=", "1"}));
}

TEST(ModuleLoader, OnlyCommentsAndBlankLinesMakeAModuleWithoutFunctions) {
  // An empty source is a module with no functions, not an error; "#function f" is only a comment.
  EXPECT_TRUE(Compiled("").empty());
  EXPECT_TRUE(Compiled("# nothing\n\n   \t\n#function f\n").empty());
}

TEST(ModuleLoader, ContinuedLinesAreOneStatementOnTheirFirstLine) {
  const std::string source =
      "function f\n"
      "{\n"
      "  MessageBox \"a\", \\  \n"
      "      \"b\",\\\n"
      "3\n"
      "  return\n"
      "}\n";
  const std::vector<ScriptFunction> functions = Compiled(source);
  ASSERT_EQ(functions.size(), 1U);
  EXPECT_EQ(LinesOf(functions[0]), (std::vector<std::size_t>{3, 6}));
  EXPECT_EQ(functions[0].statements[0].arguments, (std::vector<std::string>{"\"a\"", "\"b\"", "3"}));
  // the continued line keeps its leading blanks: they join the text before it
  const std::vector<ScriptFunction> joined = Compiled("function f\n{\nlet $a = \"x\\\n  y\"\n}\n");
  ASSERT_EQ(joined.size(), 1U);
  // The continued line's two leading blanks stay, which gives "x" + "  y".
  EXPECT_EQ(joined[0].statements[0].arguments[2], "\"x  y\"");
  // a line of nothing but a backslash, joined with a blank line, is a blank line
  const std::vector<ScriptFunction> blank = Compiled("function f\n\\\n  \n{\n  \\\n\nreturn\n}\n");
  ASSERT_EQ(blank.size(), 1U);
  EXPECT_EQ(LinesOf(blank[0]), std::vector<std::size_t>{7});
}

TEST(ModuleLoader, HeadersNameTheFunctionAndItsParameters) {
  const std::vector<ScriptFunction> functions = Compiled(
      "function a\n{\n}\n"
      "func b ($x, $y)  \n{\n}\n"
      "f\tc\t()\n{\n}\n"
      "function d(e)\n{\n}\n");  // the name ends at a blank, so this is a function "d(e)"
  ASSERT_EQ(functions.size(), 4U);
  EXPECT_EQ(functions[0].parameter_count(), 0U);
  // "func" and a bare "f" work as header words too; parameters sit in parentheses and are split at
  // commas.
  EXPECT_EQ(functions[1].name, "b");
  EXPECT_EQ(functions[1].parameters, (std::vector<std::string>{"$x", "$y"}));
  // A tab separates the words, and empty parentheses mean no parameters.
  EXPECT_EQ(functions[2].name, "c");
  EXPECT_EQ(functions[2].parameter_count(), 0U);
  EXPECT_EQ(functions[3].name, "d(e)");
}

TEST(ModuleLoader, BlocksKnowTheirPartners) {
  const std::vector<ScriptFunction> functions = Compiled(
      "function f\n{\n"
      "while ($i < 3)\n{\n"   // 0, 1
      "if ($i == 1)\n{\n}\n"  // 2, 3, 4
      "}\n"                   // 5
      "{\n");                 // 6: a body and a block left open at the end are not reported
  ASSERT_EQ(functions.size(), 1U);
  const std::vector<Statement>& s = functions[0].statements;
  ASSERT_EQ(s.size(), 7U);
  // Indices come from the numbering in the source above. The while's brace at 1 pairs with the
  // close at 5, and each brace names the other.
  EXPECT_EQ(s[1].partner, 5U);
  EXPECT_EQ(s[5].partner, 1U);
  EXPECT_EQ(s[3].partner, 4U);
  EXPECT_EQ(s[4].partner, 3U);
  // Only braces get partners; the while itself, and the brace at 6 that is never closed, keep
  // kNoPartner.
  EXPECT_EQ(s[0].partner, kNoPartner);
  EXPECT_EQ(s[6].partner, kNoPartner);
}

// One refused source: the expected code, the line (0 where the diagnostic has none) and the
// diagnostic's texts.
struct ModuleCase {
  const char* name;
  std::string source;
  Code code;
  std::size_t line;
  std::vector<std::string> texts;
};

TEST(ModuleLoader, StopsAtTheFirstDiagnostic) {
  const std::string body = "function f\n{\n";  // statements below start on line 3
  const ModuleCase cases[] = {
      {"statement outside a function", "let $a = 1\n", Code::kOutsideFunction, 1, {}},
      {"longer than the function word", "functions f\n{\n}\n", Code::kOutsideFunction, 1, {}},
      {"brace outside a function", "function f\n{\n}\n}\n", Code::kOutsideFunction, 4, {}},
      {"header without a name", "function\n", Code::kMalformed, 1, {}},
      {"text after the parameters", "function f ($a) x\n", Code::kMalformed, 1, {}},
      {"parameters not in parentheses", "function f $a\n", Code::kMalformed, 1, {}},
      {"unclosed parameters", "function f ($a\n", Code::kMalformed, 1, {}},
      {"malformed parameter list", "function f ($a,)\n", Code::kMalformed, 1, {}},
      {"parameter without $", "function f ($a, b)\n", Code::kVariableExpected, 1, {}},
      {"name too long", "function " + std::string(kMaxNameLength + 1, 'n') + "\n", Code::kMalformed, 1, {}},
      {"statement before the body", "function f\nlet $a = 1\n{\n}\n", Code::kStatementBeforeBody, 2, {}},
      {"header before the body", "function f\nfunction g\n", Code::kStatementBeforeBody, 2, {}},
      {"closing brace before the body", "function f\n}\n", Code::kUnmatchedClose, 2, {}},
      {"opening brace with text", "function f\n{ 1\n", Code::kArgumentCount, 2, {"{"}},
      {"unknown word", body + "let $a = 1\nfrob\n", Code::kUnknownStatement, 4, {"frob"}},
      {"if without its brace", body + "if ($a == 1)\nlet $a = 2\n", Code::kBlockExpected, 4, {"if"}},
      {"while at the end of the body", body + "while (1)\n}\n", Code::kBlockExpected, 4, {"while"}},
      {"else without its brace", body + "if (1)\n{\n}\nelse\nreturn\n", Code::kBlockExpected, 7, {"else"}},
      {"elseif without its brace", body + "if (1)\n{\n}\nelseif (2)\n\n}\n", Code::kBlockExpected, 8, {"elseif"}},
      {"else first", body + "else\n", Code::kElseWithoutIf, 3, {}},
      {"else after a statement", body + "let $a = 1\nelse\n", Code::kElseWithoutIf, 4, {}},
      {"else after a block of no if", body + "{\n}\nelse\n", Code::kElseWithoutIf, 5, {}},
      {"else after else", body + "if (1)\n{\n}\nelse\n{\n}\nelse\n", Code::kElseWithoutIf, 9, {}},
      {"duplicate function", "function f\n{\n}\nfunction g\n{\n}\nfunc f\n", Code::kDuplicateFunction, 0, {"f", "test"}},
      {"malformed line in a continuation", body + "MessageBox 1,\\\n,2\n", Code::kMalformed, 3, {}},
  };
  // Each source is compiled on its own and must give exactly this code, line and texts; the case
  // name labels any mismatch.
  for (const ModuleCase& c : cases) {
    const LoadDiagnostic diagnostic = Refused(c.source);
    EXPECT_EQ(diagnostic.code, c.code) << c.name;
    EXPECT_EQ(diagnostic.line, c.line) << c.name;
    EXPECT_EQ(diagnostic.texts, c.texts) << c.name;
  }
}

TEST(ModuleLoader, ElseFollowsIfOrElseifAcrossWholeBlocks) {
  const std::vector<ScriptFunction> functions = Compiled(
      "function f\n{\n"
      "if ($a)\n{\n  if ($b)\n  {\n  }\n  else\n  {\n  }\n}\n"
      "elseif ($c)\n{\n}\n"
      "else\n{\n}\n"
      "}\n");
  ASSERT_EQ(functions.size(), 1U);
  // The nested if/else inside the first block does not break the outer if, elseif, else chain. The
  // last statement is the else block's brace, because the body's own braces are not statements.
  EXPECT_EQ(functions[0].statements.back().kind, Kind::kCloseBlock);
}

TEST(ModuleLoader, LogicalLinesHoldAtMost1024Bytes) {
  // counted from the first byte of the line, its leading blanks too
  auto with_line = [](std::size_t length) {
    std::string line = "  let $a = \"";
    // For 1024: the prefix is 12 bytes, so 1011 x's plus the closing quote make exactly 1024.
    line += std::string(length - line.size() - 1, 'x');
    line += '"';
    return "function f\n{\n" + line + "\n}\n";
  };
  EXPECT_EQ(Compiled(with_line(1024)).size(), 1U);
  const LoadDiagnostic refused = Refused(with_line(1025));
  EXPECT_EQ(refused.code, Code::kLineTooLong);
  EXPECT_EQ(refused.line, 3U);
  // The texts hold the limit, not the actual length.
  EXPECT_EQ(refused.texts, std::vector<std::string>{"1024"});
  EXPECT_EQ(DiagnosticText(refused), "Zeile 3: Zeile ist l\xE4nger als 1024 Bytes (14367)");

  // the limit holds for the joined line; the backslash and the blanks after it do not count
  const std::string joined = "function f\n{\nlet $a = \"" + std::string(500, 'x') + "\\   \n" +
                             std::string(500, 'y') + "\\\n" + std::string(30, 'z') + "\"\n}\n";
  // 10 + 500 + 500 + 30 + 1 = 1041 joined bytes, over the limit, reported on the statement's first
  // line. Each half alone would fit.
  EXPECT_EQ(Refused(joined).line, 3U);
  // a comment is never compiled, whatever its length
  EXPECT_TRUE(Compiled("#" + std::string(5000, 'c') + "\n").empty());
}

TEST(ModuleLoader, DiagnosticTextsNameTheirArguments) {
  // The text puts the line first and the diagnostic number in parentheses at the end.
  EXPECT_EQ(DiagnosticText({Code::kUnknownStatement, 12, {"frob"}}), "Zeile 12: Unbekannte Anweisung \x84" "frob\x93 (10114)");
  EXPECT_EQ(DiagnosticText({Code::kDuplicateFunction, 0, {"main", "portal"}}),
            "Funktion \x84main\x93 ist im Modul \x84portal\x93 doppelt definiert (14364)");

  // every diagnostic has a wording of its own that shows each of its texts
  const LoadDiagnostic all[] = {
      {Code::kUnknownStatement, 1, {"w1"}},  {Code::kArgumentCount, 1, {"w2"}},     {Code::kBlockExpected, 1, {"w3"}},
      {Code::kOutsideFunction, 1, {}},       {Code::kUnmatchedClose, 1, {}},        {Code::kStatementBeforeBody, 1, {}},
      {Code::kVariableExpected, 1, {}},      {Code::kMalformed, 1, {}},             {Code::kObjectVariableExpected, 1, {}},
      {Code::kElseWithoutIf, 1, {}},         {Code::kDuplicateFunction, 0, {"f", "m"}}, {Code::kLineTooLong, 1, {"1024"}},
  };
  std::vector<std::string> wordings;
  for (const LoadDiagnostic& diagnostic : all) {
    const std::string text = DiagnosticText(diagnostic);
    for (const std::string& argument : diagnostic.texts) {
      EXPECT_NE(text.find(argument), std::string::npos) << text;
    }
    // Cutting at the last " (" drops the number, so the check compares only the wording, and each
    // wording must differ from every one before it.
    std::string wording = text.substr(0, text.rfind(" ("));
    for (const std::string& other : wordings) EXPECT_NE(wording, other);
    wordings.push_back(std::move(wording));
  }
}

TEST(ModuleLoader, LoadsAFileAndDropsItsFunctionsWhenALoadFails) {
  TempFolder folder("script-loader");
  ScriptModule module;
  module.name = "LDSC_3";
  module.path = folder.Write("portal.scr", "function main\n{\n}\nfunction helper ($a)\n{\n}\n");
  // The module's name is "LDSC_3", yet the duplicate below reports the path as the module text.
  ASSERT_TRUE(LoadModule(module).ok());
  EXPECT_TRUE(module.loaded);
  ASSERT_EQ(module.functions.size(), 2U);
  ASSERT_NE(module.FindFunction("helper"), nullptr);
  // Function lookup is case-sensitive.
  EXPECT_EQ(module.FindFunction("Helper"), nullptr);

  // The same file is rewritten with a duplicate and loaded again into the already loaded module.
  folder.Write("portal.scr", "function main\n{\n}\nfunction main\n");
  const LoadStatus duplicate = LoadModule(module);
  ASSERT_NE(duplicate.diagnostic(), nullptr);
  EXPECT_EQ(duplicate.diagnostic()->texts.at(1), module.path);  // a generated module is named by its path
  EXPECT_FALSE(module.loaded);
  // A failed load clears both the loaded flag and the functions from the earlier load.
  EXPECT_TRUE(module.functions.empty());

  // A file that cannot be read gives a file error, not a diagnostic.
  module.path = (folder.path() / "missing.scr").string();
  const LoadStatus missing = LoadModule(module);
  ASSERT_NE(missing.file_error(), nullptr);
  EXPECT_EQ(missing.diagnostic(), nullptr);
  EXPECT_FALSE(module.loaded);
}

TEST(ModuleLoader, RefusesFilesAboveItsLimitsBeforeCompiling) {
  TempFolder folder("script-loader");
  ScriptModule module;
  module.name = "big";
  module.path = folder.Write("big.scr", "");
  // A file one byte over kMaxScriptFileSize is refused as a file error, whatever its content.
  std::filesystem::resize_file(module.path, kMaxScriptFileSize + 1);  // sparse: nothing is written
  ASSERT_NE(LoadModule(module).file_error(), nullptr);
  EXPECT_FALSE(module.loaded);

  std::string braces = "function f\n";  // with the empty line after the last line end: the limit exactly
  for (std::size_t i = 2; i < kMaxScriptLines; ++i) braces += "{\n";
  module.path = folder.Write("braces.scr", braces);
  EXPECT_TRUE(LoadModule(module).ok());
  // "\r\n" counts as one line end, so this adds exactly one line.
  module.path = folder.Write("braces.scr", braces + "{\r\n");  // one line more
  const LoadStatus status = LoadModule(module);
  ASSERT_NE(status.file_error(), nullptr);
  // The file error's reason quotes the count "100000".
  EXPECT_NE(status.file_error()->reason().find("100000"), std::string::npos);
  EXPECT_FALSE(module.loaded);
}

TEST(ModuleLoader, AVeryLongLineStopsTheLoadQuickly) {
  // ten megabytes on one physical line, and as many continued lines
  std::string one_line = "function f\n{\nlet $a = \"";
  // 10 * 1024 * 1024 bytes with no closing quote or line end; the length, not the open string, is
  // what gets reported.
  one_line += std::string(std::size_t{10} * 1024 * 1024, 'x');
  EXPECT_EQ(Refused(one_line).code, Code::kLineTooLong);
  std::string continued = "function f\n{\n";
  // Each "x\" adds one byte to the joined line, since the backslash does not count, so the limit
  // is passed after 1025 lines.
  for (int i = 0; i < 1'000'000; ++i) continued += "x\\\n";
  EXPECT_EQ(Refused(continued).code, Code::kLineTooLong);
}

// The module of a script file in the fixture folder, not yet loaded.
ScriptModule FixtureModule(const std::string& name) {
  ScriptModule module;
  module.name = name;
  // The fixture folder macro is a string literal, so it joins "/" by literal concatenation before
  // name and ".scr" are appended.
  module.path = ZEPHYRA_SCRIPT_FIXTURES "/" + name + ".scr";
  return module;
}

TEST(ModuleLoader, LoadsAPortalScript) {
  ScriptModule module = FixtureModule("publish");
  ASSERT_TRUE(LoadModule(module).ok());
  ASSERT_EQ(module.functions.size(), 3U);
  const ScriptFunction& publish = module.functions[0];
  EXPECT_EQ(publish.parameters, (std::vector<std::string>{"$file", "$size"}));
  const Statement* message = nullptr;
  const Statement* method = nullptr;
  for (const Statement& statement : publish.statements) {
    // Keeps the first MessageBox but the last method call.
    if (statement.kind == Kind::kMessageBox && !message) message = &statement;
    if (statement.kind == Kind::kMethodCall) method = &statement;
  }
  ASSERT_NE(message, nullptr);
  // The message box spans several physical lines and keeps the line where it starts.
  EXPECT_EQ(message->line, 14U);  // the continued statement keeps its first line
  EXPECT_EQ(message->arguments, (std::vector<std::string>{"$text", "\"Ver\xF6" "ffentlichen\"", "4", "$$Answer"}));
  // The pointer difference gives the message box's index; the statement just before it is taken.
  const Statement& text = publish.statements[message - publish.statements.data() - 1];
  // The doubled quotes inside the string stay as written in the argument.
  EXPECT_EQ(text.arguments.at(2), "\"Bitte einen Titel f\xFCr \"\" + $file + \"\" w\xE4hlen\"");
  ASSERT_NE(method, nullptr);
  // The method call's word is split into object and method.
  EXPECT_EQ(method->object, "$today");
  EXPECT_EQ(method->method, "Today");
  EXPECT_EQ(module.functions[1].statements.back().kind, Kind::kExecuteCommand);
}

TEST(ModuleLoader, ABranchWithoutBracesNamesTheBranch) {
  ScriptModule module = FixtureModule("branch_without_braces");
  const LoadStatus status = LoadModule(module);
  ASSERT_NE(status.diagnostic(), nullptr);
  EXPECT_EQ(DiagnosticText(*status.diagnostic()), "Zeile 9: Nach \x84" "elseif\x93 muss \x84{\x93 folgen (10117)");
}

}  // namespace
}  // namespace zephyra::script
