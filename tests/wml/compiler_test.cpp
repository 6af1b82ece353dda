/*
 * Tests WmlCompiler::CompileDeck against WML source text. They check whether a deck is accepted,
 * which line is reported, and how errors reach EnvironmentServices, both as a message box and as
 * recorded parse error text. Compile() builds a fresh environment on each call, captures box text
 * and caption converted from CP1252 to UTF-8, and reads back the recorded text. A parameterized
 * suite holds the error cases, grouped by rule. Each case expects exactly one box captioned
 * "Fehler!" whose text is "Fehler in Zeile N: " plus the rule's message. Other tests cover valid
 * decks, control bytes and NUL, silent reporting, large inputs, the attribute table bound and
 * tokenizer line counts past 32 bits.
 */
#include "wml/source/compiler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/cp1252.h"
#include "wml/environment/environment_services.h"
#include "wml/source/source_element.h"
#include "wml/source/tokenizer.h"
#include "wml/source/wml_tables.h"

namespace zephyra::wml {
namespace {

// The declaration line is line 1; decks built with Deck() start on line 2.
constexpr std::string_view kDoctype =
    "<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" \"http://www.wapforum.org/DTD/wml_1.1.xml\">\n";

std::string Deck(std::string_view body) { return std::string(kDoctype) + std::string(body); }
// A deck with one card holding `content`, all on line 2.
std::string InCard(std::string_view content) {
  return Deck("<wml><card>" + std::string(content) + "</card></wml>");
}
std::string InP(std::string_view content) { return InCard("<p>" + std::string(content) + "</p>"); }

// Gathers everything one compile reveals, so each test can compare plain fields.
struct Outcome {
  bool ok = false;
  // The line CompileDeck wrote to its out-parameter; 0 if it was never written.
  std::size_t line = 0;
  std::string message;  // the box text in UTF-8, empty when none was shown
  // Counts calls to the box handler. A single compile should show at most one box.
  int boxes = 0;
  std::string caption;
  std::optional<std::string> recorded;  // the parse error text in UTF-8
};

Outcome Compile(std::string_view source, int report_mode = 1) {
  EnvironmentServices env;
  // Report mode 1 makes failures show a box and report their line. The test that sets no mode sees
  // neither.
  env.SetErrorReportMode(report_mode);
  Outcome outcome;
  // Box text and caption arrive in CP1252 (the messages contain ü), so they are converted before
  // comparison.
  env.SetErrorMessageBox([&](std::string_view text, std::string_view caption) {
    outcome.message = Cp1252ToUtf8(text);
    outcome.caption = Cp1252ToUtf8(caption);
    ++outcome.boxes;
  });
  WmlCompiler compiler(env);
  outcome.ok = compiler.CompileDeck(source, outcome.line);
  // ParseErrorText is empty when the failing rule records nothing, which leaves recorded as
  // nullopt.
  if (const auto text = env.ParseErrorText()) outcome.recorded = Cp1252ToUtf8(*text);
  return outcome;
}

// One failing deck with the line and message it must produce.
struct ErrorCase {
  const char* what;
  std::string source;
  std::size_t line;
  const char* message;  // after "Fehler in Zeile N: "
  // Whether the rule records its message as the parse error text; the rules
  // that record none still show a message.
  bool recorded = true;
};

// gtest finds this overload by argument lookup and prints the case name for a failing parameter,
// instead of a raw byte dump of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.what; }

class CompileErrors : public ::testing::TestWithParam<ErrorCase> {};

// A failing case must report its line, the full prefixed message, one box, the caption, and either
// the same message as recorded text or none.
TEST_P(CompileErrors, ReportsLineAndMessage) {
  const ErrorCase& c = GetParam();
  const Outcome outcome = Compile(c.source);
  EXPECT_FALSE(outcome.ok) << c.what;
  EXPECT_EQ(outcome.line, c.line) << c.what;
  EXPECT_EQ(outcome.message, "Fehler in Zeile " + std::to_string(c.line) + ": " + c.message) << c.what;
  EXPECT_EQ(outcome.boxes, 1) << c.what;
  EXPECT_EQ(outcome.caption, "Fehler!");
  if (c.recorded) {
    EXPECT_EQ(outcome.recorded, c.message) << c.what;
  } else {
    EXPECT_EQ(outcome.recorded, std::nullopt) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Prolog, CompileErrors,
    ::testing::Values(
        ErrorCase{"empty input", "", 1, "XML Verarbeitungsbefehl erwartet!"},
        ErrorCase{"only the XML declaration", "<?xml version=\"1.0\"?>\n", 2, "XML Verarbeitungsbefehl erwartet!"},
        ErrorCase{"only a comment", "<!-- nothing -->", 1, "XML Verarbeitungsbefehl erwartet!"},
        ErrorCase{"no DOCTYPE", "<?xml version=\"1.0\"?>\n<wml><card/></wml>", 2,
                  "Document Type Definition (DTD) erwartet!"},
        ErrorCase{"DOCTYPE of another language", "<!DOCTYPE html PUBLIC \"x\">", 1,
                  "Document Type Definition (DTD) erwartet!"}));

INSTANTIATE_TEST_SUITE_P(
    Structure, CompileErrors,
    ::testing::Values(
        ErrorCase{"text before the first element", Deck("hello <wml/>"), 2, "WML-tag erwartet!"},
        ErrorCase{"first element not wml", Deck("<card/>"), 2, "WML-tag erwartet!"},
        ErrorCase{"end tag with nothing open", Deck("</wml>"), 2, "WML-tag erwartet!"},
        ErrorCase{"wml inside wml", Deck("<wml><card/>\n<wml>"), 3,
                  "Ung\u00fcltiger WML-tag wml innerhalb des wml tags!"},
        ErrorCase{"second wml after the first", Deck("<wml><card/></wml>\n\n<wml><card/></wml>"), 4,
                  "Doppelter WML-tag!"},
        ErrorCase{"unknown element", Deck("<wml>\n<cards/>"), 3, "Unbekannter WML-tag cards!"},
        ErrorCase{"element names are case-sensitive", Deck("<WML>"), 2, "Unbekannter WML-tag WML!"},
        ErrorCase{"unknown end tag keeps its slash", Deck("<wml><card>\n</cardx></wml>"), 3,
                  "Unbekannter WML-tag /cardx!"},
        ErrorCase{"input ends inside an element", Deck("<wml><card><p>x</p></card>\n"), 3,
                  "Abschliessenden WML-tag f\u00fcr tag wml nicht gefunden!"},
        ErrorCase{"end tag does not match", Deck("<wml><card><p>x\n</card></wml>"), 3,
                  "Abschliessenden WML-tag f\u00fcr tag p nicht gefunden!"},
        ErrorCase{"tag without its >", Deck("<wml><card><p"), 2,
                  "Abschliessenden WML-tag f\u00fcr tag card nicht gefunden!"},
        ErrorCase{"text directly in a card", InCard("text"), 2,
                  "Ung\u00fcltiger WML-tag PCDATA innerhalb des card tags!"},
        ErrorCase{"card inside a card", InCard("<card/>"), 2, "Ung\u00fcltiger WML-tag card innerhalb des card tags!"},
        ErrorCase{"a inside a", InP("<a href=\"x\"><a href=\"y\">z</a></a>"), 2,
                  "Ung\u00fcltiger WML-tag a innerhalb des a tags!"},
        ErrorCase{"PCDATA is no tag name", InP("<PCDATA/>"), 2, "Unbekannter WML-tag PCDATA!"},
        // Content models that are close to the flow group but not the same.
        ErrorCase{"table inside td", InP("<table columns=\"1\"><tr><td><table columns=\"1\"/></td></tr></table>"), 2,
                  "Ung\u00fcltiger WML-tag table innerhalb des td tags!"},
        ErrorCase{"emphasis inside a", InP("<a href=\"x\"><b>y</b></a>"), 2,
                  "Ung\u00fcltiger WML-tag b innerhalb des a tags!"},
        ErrorCase{"noop inside anchor", InP("<anchor><noop/></anchor>"), 2,
                  "Ung\u00fcltiger WML-tag noop innerhalb des anchor tags!"},
        ErrorCase{"p inside p", InP("<p/>"), 2, "Ung\u00fcltiger WML-tag p innerhalb des p tags!"}));

INSTANTIATE_TEST_SUITE_P(
    Attributes, CompileErrors,
    ::testing::Values(
        ErrorCase{"attribute names are case-sensitive", InCard("<p ALIGN=\"left\"/>"), 2,
                  "Ubekanntes Attribut ALIGN!"},
        ErrorCase{"attribute not allowed", Deck("<wml><card href=\"x\"/></wml>"), 2,
                  "Ung\u00fcltiges Attribut href f\u00fcr WML-tag card!"},
        ErrorCase{"missing =", InCard("<p align \"left\"/>"), 2, "= erwartet!"},
        ErrorCase{"missing opening quote", InCard("<p align=left/>"), 2, "\" erwartet!"},
        ErrorCase{"repeated attribute", InCard("<p align=\"left\" align=\"right\"/>"), 2,
                  "Wiederholtes Attribut align!"},
        ErrorCase{"line of a tag spread over lines",
                  Deck("<wml><card\n  title=\"a\"\n  title=\"b\"></card></wml>"), 4,
                  "Wiederholtes Attribut title!"}));

INSTANTIATE_TEST_SUITE_P(
    Values, CompileErrors,
    ::testing::Values(
        ErrorCase{"plain value with a single $", InP("<input name=\"a$b\"/>"), 2,
                  "Ung\u00fcltiger Wert a$b f\u00fcr Attribut name!"},
        ErrorCase{"bad reference in a value", InP("<input name=\"n\" value=\"$b!\"/>"), 2,
                  "Nicht erlaubter Variablen Name $b!!"},
        ErrorCase{"plain value with a reference", InP("<input name=\"$(b)\"/>"), 2,
                  "Ung\u00fcltiger Wert $(b) f\u00fcr Attribut name!"},
        ErrorCase{"identifier with a blank", Deck("<wml><card id=\"a b\"/></wml>"), 2,
                  "Ung\u00fcltiger Wert a b f\u00fcr Attribut id!"},
        ErrorCase{"empty identifier", Deck("<wml><card id=\"\"/></wml>"), 2,
                  "Ung\u00fcltiger Wert  f\u00fcr Attribut id!"},
        ErrorCase{"empty length", InP("<img src=\"i\" alt=\"\" height=\"\"/>"), 2,
                  "Ung\u00fcltiger Wert  f\u00fcr Attribut height!"},
        ErrorCase{"length with text after %", InP("<img src=\"i\" alt=\"\" width=\"5%5\"/>"), 2,
                  "Ung\u00fcltiger Wert 5%5 f\u00fcr Attribut width!"},
        ErrorCase{"number with a letter", InP("<input name=\"n\" size=\"12a\"/>"), 2,
                  "Ung\u00fcltiger Wert 12a f\u00fcr Attribut size!"},
        ErrorCase{"boolean", Deck("<wml><card newcontext=\"yes\"/></wml>"), 2,
                  "Ung\u00fcltiger Wert yes f\u00fcr Attribut newcontext!"},
        ErrorCase{"mode", InCard("<p mode=\"Wrap\"/>"), 2, "Ung\u00fcltiger Wert Wrap f\u00fcr Attribut mode!"},
        ErrorCase{"method", InCard("<do type=\"x\"><go href=\"a\" method=\"put\"/></do>"), 2,
                  "Ung\u00fcltiger Wert put f\u00fcr Attribut method!"},
        ErrorCase{"name token", Deck("<wml xml:lang=\"de DE\"><card/></wml>"), 2,
                  "Ung\u00fcltiger Wert de DE f\u00fcr Attribut xml:lang!"},
        ErrorCase{"entities are decoded before the check", Deck("<wml><card id=\"a&#32;b\"/></wml>"), 2,
                  "Ung\u00fcltiger Wert a b f\u00fcr Attribut id!"},
        ErrorCase{"bad entity in a value", InCard("<p align=\"&foo;\"/>"), 2,
                  "Ung\u00fcltige Escape Sequenz &foo!"},
        ErrorCase{"first bad value wins", InP("<input name=\"n\" size=\"x\" maxlength=\"y\"/>"), 2,
                  "Ung\u00fcltiger Wert x f\u00fcr Attribut size!"}));

// Required attributes and allowed values that belong to a single element, beyond the generic type
// checks.
INSTANTIATE_TEST_SUITE_P(
    OwnAttributeChecks, CompileErrors,
    ::testing::Values(
        ErrorCase{"a without href", InP("<a>x</a>"), 2, "Attribut href f\u00fcr WML-tag a erwartet!"},
        ErrorCase{"go without href", InCard("<do type=\"x\"><go/></do>"), 2,
                  "Attribut href f\u00fcr WML-tag go erwartet!"},
        ErrorCase{"do without type", InCard("<do><prev/></do>"), 2, "Attribut type f\u00fcr WML-tag do erwartet!"},
        ErrorCase{"do name", InCard("<do type=\"x\" name=\"a$$b\"><prev/></do>"), 2,
                  "Ung\u00fcltiger Wert a$$b f\u00fcr Attribut name!"},
        ErrorCase{"img align", InP("<img src=\"i\" alt=\"\" align=\"left\"/>"), 2,
                  "Ung\u00fcltiger Wert left f\u00fcr Attribut align!"},
        ErrorCase{"img without alt", InP("<img src=\"i\"/>"), 2, "Attribut alt f\u00fcr WML-tag img erwartet!"},
        ErrorCase{"img without src", InP("<img alt=\"i\"/>"), 2, "Attribut src f\u00fcr WML-tag img erwartet!"},
        ErrorCase{"input without name", InP("<input/>"), 2, "Attribut name f\u00fcr WML-tag input erwartet!"},
        ErrorCase{"input name", InP("<input name=\"\"/>"), 2, "Ung\u00fcltiger Wert  f\u00fcr Attribut name!"},
        ErrorCase{"input type", InP("<input name=\"n\" type=\"number\"/>"), 2,
                  "Ung\u00fcltiger Wert number f\u00fcr Attribut type!"},
        ErrorCase{"meta without content", Deck("<wml><head><meta name=\"x\"/></head><card/></wml>"), 2,
                  "Attribut content f\u00fcr WML-tag meta erwartet!"},
        ErrorCase{"onevent without type", InCard("<onevent><noop/></onevent>"), 2,
                  "Attribut type f\u00fcr WML-tag onevent erwartet!"},
        ErrorCase{"p align", InCard("<p align=\"justify\"/>"), 2,
                  "Ung\u00fcltiger Wert justify f\u00fcr Attribut align!"},
        ErrorCase{"postfield without name", InCard("<do type=\"x\"><go href=\"a\"><postfield/></go></do>"), 2,
                  "Attribut name f\u00fcr WML-tag postfield erwartet!"},
        ErrorCase{"setvar without value", InCard("<do type=\"x\"><prev><setvar name=\"v\"/></prev></do>"), 2,
                  "Attribut value f\u00fcr WML-tag setvar erwartet!"},
        ErrorCase{"select name", InP("<select name=\"a b\"><option>x</option></select>"), 2,
                  "Ung\u00fcltiger Wert a b f\u00fcr Attribut name!"},
        ErrorCase{"table without columns", InP("<table><tr><td/></tr></table>"), 2,
                  "Attribut columns f\u00fcr WML-tag table erwartet!"},
        ErrorCase{"timer name", InCard("<timer name=\"t t\" value=\"1\"/>"), 2,
                  "Ung\u00fcltiger Wert t t f\u00fcr Attribut name!"},
        ErrorCase{"timer without value", InCard("<timer/>"), 2, "Attribut value f\u00fcr WML-tag timer erwartet!"}));

INSTANTIATE_TEST_SUITE_P(
    OwnContentChecks, CompileErrors,
    ::testing::Values(
        ErrorCase{"second head", Deck("<wml>\n<head><meta content=\"a\"/></head>\n<head><meta content=\"a\"/></head><card/></wml>"),
                  4, "Wiederholter WML-tag head innerhalb des wml tags!"},
        ErrorCase{"head after template", Deck("<wml><template/>\n<head><meta content=\"a\"/></head><card/></wml>"), 3,
                  "WML-tag template darf tag head nicht voranstehen!"},
        ErrorCase{"head after card", Deck("<wml><card/>\n<head><meta content=\"a\"/></head></wml>"), 3,
                  "WML-tag card darf tag head nicht voranstehen!"},
        ErrorCase{"second template", Deck("<wml><template/>\n<template/><card/></wml>"), 3,
                  "Wiederholter WML-tag template innerhalb des wml tags!"},
        ErrorCase{"template after card", Deck("<wml><card/>\n<template/></wml>"), 3,
                  "WML-tag card darf tag template nicht voranstehen!"},
        ErrorCase{"no card", Deck("<wml>\n<template/>\n</wml>"), 2,
                  "WML-tag card erwartet innerhalb von tag  wml!"},
        ErrorCase{"onevent after timer", InCard("<timer value=\"1\"/>\n<onevent type=\"t\"><noop/></onevent>"), 3,
                  "WML-tag timer darf tag onevent nicht voranstehen!"},
        ErrorCase{"onevent after p", InCard("<p/>\n<onevent type=\"t\"><noop/></onevent>"), 3,
                  "WML-tag do or p darf tag onevent nicht voranstehen!"},
        ErrorCase{"timer after do", InCard("<do type=\"x\"><noop/></do>\n<timer value=\"1\"/>"), 3,
                  "WML-tag do or p darf tag timer nicht voranstehen!"},
        ErrorCase{"second timer", Deck("<wml><card>\n<timer value=\"1\"/>\n<timer value=\"2\"/></card></wml>"), 4,
                  "Wiederholter WML-tag timer innerhalb des card tags!"},
        ErrorCase{"do without task", Deck("<wml><card>\n<do type=\"x\">\n</do></card></wml>"), 3,
                  "WML-tag go, prev, noop or refresh erwartet innerhalb von tag  do!"},
        ErrorCase{"onevent without task", InCard("<onevent type=\"t\"></onevent>"), 2,
                  "WML-tag go, prev, noop or refresh erwartet innerhalb von tag  onevent!"},
        ErrorCase{"empty head", Deck("<wml>\n<head/><card/></wml>"), 3,
                  "WML-tag access or meta erwartet innerhalb von tag  head!"},
        ErrorCase{"empty select", InP("<select/>"), 2, "WML-tag optgroup or option erwartet innerhalb von tag  select!"},
        ErrorCase{"empty optgroup", InP("<select><optgroup/></select>"), 2,
                  "WML-tag optgroup or option erwartet innerhalb von tag  optgroup!"},
        ErrorCase{"empty table", InP("<table columns=\"1\"/>"), 2, "WML-tag tr erwartet innerhalb von tag  table!"},
        ErrorCase{"empty row", InP("<table columns=\"1\"><tr/></table>"), 2,
                  "WML-tag td erwartet innerhalb von tag  tr!"}));

// Rules that record no parse error text (the phones tell these failures by
// that) still show the user what is wrong.
INSTANTIATE_TEST_SUITE_P(
    Unrecorded, CompileErrors,
    ::testing::Values(
        ErrorCase{"input ends after the DTD", Deck(""), 2, "WML-tag wml nicht gefunden!", false},
        ErrorCase{"only comments and white space after the DTD", Deck("<!-- none -->\n\n"), 4,
                  "WML-tag wml nicht gefunden!", false},
        ErrorCase{"comment after the DTD never closed", Deck("<!-- open\n<wml><card/></wml>"), 3,
                  "WML-tag wml nicht gefunden!", false},
        ErrorCase{"first tag without its >", Deck("<wml\n"), 3, "WML-tag wml nicht gefunden!", false},
        ErrorCase{"text without a tag after the DTD", Deck("just\ntext"), 3, "WML-tag wml nicht gefunden!",
                  false},
        ErrorCase{"do with two tasks", Deck("<wml><card><do type=\"x\">\n<prev/>\n<noop/>\n</do></card></wml>"), 4,
                  "Zweite Aufgabe noop innerhalb des do tags!", false},
        ErrorCase{"do with go and prev", InCard("<do type=\"accept\"><go href=\"a\"/><prev/></do>"), 2,
                  "Zweite Aufgabe prev innerhalb des do tags!", false},
        ErrorCase{"three tasks name the second", InCard("<do type=\"x\"><prev/><refresh/>\n<noop/></do>"), 2,
                  "Zweite Aufgabe refresh innerhalb des do tags!", false},
        ErrorCase{"onevent with two tasks", InCard("<onevent type=\"t\"><noop/>\n<go href=\"a\"/></onevent>"), 3,
                  "Zweite Aufgabe go innerhalb des onevent tags!", false},
        ErrorCase{"do of a template with two tasks",
                  Deck("<wml><template><do type=\"x\"><prev/>\n<prev/></do></template><card/></wml>"), 3,
                  "Zweite Aufgabe prev innerhalb des do tags!", false}));

INSTANTIATE_TEST_SUITE_P(
    TextAndVariables, CompileErrors,
    ::testing::Values(
        ErrorCase{"entity without semicolon", InP("a &amp b"), 2, "Ung\u00fcltige Escape Sequenz &amp b!"},
        ErrorCase{"unknown named entity", InP("&copy;"), 2, "Ung\u00fcltige Escape Sequenz &copy!"},
        ErrorCase{"decimal with one digit", InP("&#9;"), 2, "Ung\u00fcltige Escape Sequenz &#9!"},
        ErrorCase{"decimal with four digits", InP("&#1234;"), 2, "Ung\u00fcltige Escape Sequenz &#1234!"},
        ErrorCase{"hex with a bad digit", InP("&#x4g;"), 2, "Ung\u00fcltige Escape Sequenz &#x4g!"},
        ErrorCase{"hex with three digits", InP("&#x414;"), 2, "Ung\u00fcltige Escape Sequenz #x414!"},
        ErrorCase{"reference followed by !", InP("$user!"), 2, "Nicht erlaubter Variablen Name $user!!"},
        ErrorCase{"empty parentheses", InP("$()"), 2, "Nicht erlaubter Variablen Name $(!"},
        ErrorCase{"unclosed parenthesis", InP("$(ab c)"), 2, "Nicht erlaubter Variablen Name $(ab!"},
        ErrorCase{"dollar at the end", InP("cost $"), 2, "Nicht erlaubter Variablen Name $!"},
        ErrorCase{"line of a text is where it ends", Deck("<wml><card><p>\nline three $\n\n</p></card></wml>"), 5,
                  "Nicht erlaubter Variablen Name $ !"}));

TEST(Compile, AcceptsValidDecks) {
  // Decks that must pass: a self-closing br with a blank, a height of just "%", "$$" as a literal
  // dollar, a converter in $(a:escape), an uppercase &#X, single-quoted values holding a double
  // quote, comments inside text, and anything after the closing wml, including unknown tags and
  // entities.
  const std::string decks[] = {
      InP("x"),
      "<?xml version=\"1.0\"?>\n" + InP("x"),
      InP("<br/><br />"),
      InP("<input name=\"pw\" type=\"password\"/>"),
      InP("<img src=\"i\" alt=\"\" height=\"%\" width=\"50%\" vspace=\"3\"/>"),
      InP("Hello $user and $(user)! $$5 $(a:escape) $x"),
      InP("&#65;&#x41;&#x4A;&quot;&amp;&apos;&lt;&gt;&nbsp;&shy;&#X41;&#6x;"),
      InP("<input name=\"n\" format=\"\\$$NN\" value=\"$(v)\"/>"),
      Deck("<wml><card/></wml>\ntrailing text"),
      Deck("<wml><card/></wml><card><p>ignored</p></card></p>"),
      Deck("<wml><card/></wml>&bogus;<x>"),
      Deck("<wml><!-- a comment with <tags> -->\n<card><p>a<!-- inside text -->b</p></card></wml>"),
      Deck("<wml><card><p>x</p></card></wml>   dropped text without a tag after it"),
      InCard("<onevent type=\"a\"><noop/></onevent><timer value=\"1\"/><do type=\"x\"><prev/></do><p/>"),
      // A task's own children do not count as a second task, nor a p's as the card's.
      InCard("<do type=\"x\"><go href=\"a\"><postfield name=\"n\" value=\"v\"/><postfield name=\"m\" value=\"w\"/>"
             "</go></do><p><b>x</b><a href=\"y\">z</a></p><do type=\"y\"><go href=\"b\"><setvar name=\"s\" value=\"1\"/>"
             "</go></do>"),
      InP("<table columns=\"2\"><tr><td>a</td><td><em>b</em></td></tr></table>"),
      InP("<select name=\"s\" multiple=\"true\"><optgroup title=\"g\"><option value=\"1\">one</option></optgroup></select>"),
      InP("<fieldset title=\"f\"><do type=\"x\"><noop/></do><input name=\"i\"/><select><option>o</option></select>"
          "<fieldset/>t</fieldset>"),
      InP("<select><option><onevent type=\"onpick\"><go href=\"#a\"/></onevent>x</option></select>"),
      InP("<anchor>x<prev/></anchor><anchor><refresh/></anchor>"),
      InP("<table columns=\"1\"><tr><td><a href=\"x\">y</a><anchor><go href=\"z\"/></anchor><img src=\"i\" alt=\"\"/>"
          "<em>e</em></td></tr></table>"),
      InP("<a href='x\">y'>single quotes hold a double quote</a>"),
      Deck("<wml><head><access domain=\"d\"/><meta content=\"c\" forua=\"true\"/></head>"
           "<template><do type=\"p\"><prev/></do></template><card/></wml>"),
  };
  for (const std::string& deck : decks) {
    const Outcome outcome = Compile(deck);
    EXPECT_TRUE(outcome.ok) << deck << "\n" << outcome.message;
    // Success must show no box as well as return true.
    EXPECT_EQ(outcome.boxes, 0);
  }
}

TEST(Compile, ControlBytesAreDroppedAndZeroEndsTheSource) {
  // Control bytes are dropped everywhere, even inside a tag name, so "<w\x05ml>" reads as <wml>.
  EXPECT_TRUE(Compile(InP("a\x01\x02\x08z")).ok);
  EXPECT_TRUE(Compile(Deck("<w\x05ml><card/></wml>")).ok);
  // The same deck written out in full. Because it compiles, the failure of with_zero comes from
  // the NUL, which ends the source before </wml>.
  const std::string cut = Deck("<wml><card/></wml>") ;
  std::string with_zero = Deck("<wml><card/>");
  with_zero.push_back('\0');
  with_zero += "</wml>";
  EXPECT_FALSE(Compile(with_zero).ok);
  EXPECT_TRUE(Compile(cut).ok);
}

TEST(Compile, WithoutReportModeShowsNothingAndKeepsTheLine) {
  EnvironmentServices env;
  int boxes = 0;
  env.SetErrorMessageBox([&](std::string_view, std::string_view) { ++boxes; });
  WmlCompiler compiler(env);
  // 77 is a marker value: with no report mode set, CompileDeck must leave the line untouched.
  std::size_t line = 77;
  EXPECT_FALSE(compiler.CompileDeck(Deck("<wml>\n<bad/>"), line));
  EXPECT_EQ(line, 77u);
  EXPECT_EQ(boxes, 0);
  EXPECT_EQ(Cp1252ToUtf8(env.ParseErrorText().value_or("")), "Unbekannter WML-tag bad!");
  // A later compile clears the earlier text.
  EXPECT_TRUE(compiler.CompileDeck(InP("x"), line));
  EXPECT_FALSE(env.ParseErrorText());
}

TEST(Compile, ManyChildrenAndLongTextsWork) {
  std::string many;
  // 2000 sibling elements and a 100000-character text pass, so neither children nor text length
  // has a fixed limit.
  for (int i = 0; i < 2000; ++i) many += "<br/>";
  EXPECT_TRUE(Compile(InP(many)).ok);
  EXPECT_TRUE(Compile(InP(std::string(100000, 'x'))).ok);
}

// The checker keeps no attribute limit of its own: a repeated attribute is
// refused, so an element holds at most the attributes it allows.
TEST(Compile, NoElementAllowsMoreAttributesThanARecordHolds) {
  // Tries all 256 codes and skips those that are not elements. For each element, it counts every
  // named attribute the element allows, and that count must fit in kMaxAttributes.
  for (int element = 0; element < 256; ++element) {
    const auto code = static_cast<ElementCode>(element);
    if (!IsKnownElement(code)) continue;
    std::size_t allowed = 0;
    for (int attribute = 0; attribute < 256; ++attribute) {
      const auto candidate = static_cast<AttributeCode>(attribute);
      if (!AttributeName(candidate).empty() && AttributeAllowed(code, candidate)) ++allowed;
    }
    EXPECT_LE(allowed, SourceElement::kMaxAttributes) << ElementName(code);
  }
}

// Lines are counted past the range of 32-bit numbers (a deck of 2^31 line
// feeds, from a file or from the network, is too big to build here): line
// feeds in white space, tags, comments and text each count.
TEST(Tokenizer, CountsLinesBeyondThirtyTwoBits) {
  constexpr std::size_t kIntMax = std::numeric_limits<int>::max();
  constexpr std::size_t kUint32Max = std::numeric_limits<std::uint32_t>::max();
  // Traced from line `first`: "<a\n>" ends on first+1; the line feed after it makes first+2; the
  // comment ends on first+3 and yields no token. The text "x\ny" comes back as "x y", ending on
  // first+4 with <b>. The two final line feeds bring the count to first+6.
  const std::string_view source = "<a\n>\n<!--\n-->x\ny<b>\n\n";
  // Starting at kUint32Max-1, the final line is 2^32+4, beyond what a 32-bit counter holds. The
  // starts near kIntMax likewise pass the signed 32-bit limit.
  for (const std::size_t first : {std::size_t{1}, kIntMax - 1, kIntMax, kUint32Max - 1}) {
    Tokenizer tokenizer(source, first);
    std::vector<std::pair<std::string, std::size_t>> read;
    Token token;
    while (tokenizer.Next(token)) read.emplace_back(token.text, tokenizer.line());
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"<a\n>", first + 1}, {"x y", first + 4}, {"<b>", first + 4}};
    EXPECT_EQ(read, expected) << first;
    EXPECT_EQ(tokenizer.line(), first + 6) << first;
  }
}

}  // namespace
}  // namespace zephyra::wml
