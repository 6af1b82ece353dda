/*
 * Table tests for the WML text helpers: entity decoding with its German error messages, the check
 * of $variable references, cutting a variable name out of text, and URL escaping. Each case builds
 * a fresh EnvironmentServices, so the parse error text of one case cannot carry into the next.
 */
#include "wml/source/wml_text.h"

#include <gtest/gtest.h>

#include "base/cp1252.h"
#include "wml/environment/environment_services.h"

namespace zephyra::wml {
namespace {

// One decode case: ok says whether DecodeEntities must succeed, and result holds either the
// expected text or the expected error message, written as UTF-8.
struct DecodeCase {
  std::string input;
  bool ok;
  std::string result;  // decoded text, or the message on failure
};

TEST(DecodeEntities, Table) {
  const DecodeCase cases[] = {
      {"plain", true, "plain"},
      {"&quot;&amp;&apos;&lt;&gt;", true, "\"&'<>"},
      {"a&nbsp;b&shy;", true, "a\xA0" "b\xAD"},
      {"&#65;&#x41;&#x4a;", true, "AAJ"},
      {"a&#X41;b", true, "a"},  // no leading digits: byte 0, which ends the text
      {"&#255;&#256;&#6a;", true, "\xFF\x00\x06"},  // low 8 bits; digits end at the first other character
      {"&#9;", false, "Ungültige Escape Sequenz &#9!"},
      {"&#1234;", false, "Ungültige Escape Sequenz &#1234!"},
      {"&#;", false, "Ungültige Escape Sequenz &#!"},
      {"&#x4g;", false, "Ungültige Escape Sequenz &#x4g!"},
      {"&#x414;", false, "Ungültige Escape Sequenz #x414!"},
      {"&#x;", false, "Ungültige Escape Sequenz #x!"},
      {"&copy;", false, "Ungültige Escape Sequenz &copy!"},
      {"&;", false, "Ungültige Escape Sequenz &!"},
      {"x &amp y", false, "Ungültige Escape Sequenz &amp y!"},
  };
  for (const DecodeCase& c : cases) {
    EnvironmentServices env;
    std::string text = c.input;
    // DecodeEntities works on text in place and reports a failure through env rather than through
    // its return value alone.
    const bool ok = DecodeEntities(text, env);
    EXPECT_EQ(ok, c.ok) << c.input;
    if (ok) {
      // A decoded zero byte ends the text.
      EXPECT_EQ(text, c.result.substr(0, c.result.find('\0'))) << c.input;
    } else {
      EXPECT_EQ(text, c.input) << "a failed decode leaves the text";
      // The stored message is converted with Cp1252ToUtf8 before it is compared with the UTF-8
      // literal, as in the ü of Ungültige. value_or turns a missing message into an empty string,
      // which matches no failing case in the table.
      EXPECT_EQ(Cp1252ToUtf8(env.ParseErrorText().value_or("")), c.result) << c.input;
    }
  }
}

// Each pair is a text and the fragment its error message must name. An empty fragment means the
// text is accepted: "$user!" fails as a whole, while "$(a b)" fails at "$(a".
TEST(CheckVariableRefs, Table) {
  const std::pair<std::string, std::string> cases[] = {
      {"Hello $user", ""},
      {"$(user)!", ""},
      {"$x", ""},
      {"$$ and $$(x", ""},
      {"$(a:escape)x$(b.c-d_e)", ""},
      {"$a\tb $c\nd", ""},
      {"$user!", "$user!"},
      {"$()", "$("},
      {"$(a b)", "$(a"},
      {"$(abc", "$(abc"},
      {"a $", "$"},
      {"$!", "$!"},
      {"$$$", "$"},
  };
  for (const auto& [text, shown] : cases) {
    EnvironmentServices env;
    // The result must be true exactly when no error is expected; the message is checked only for
    // failures.
    EXPECT_EQ(CheckVariableRefs(text, env), shown.empty()) << text;
    if (!shown.empty()) {
      EXPECT_EQ(env.ParseErrorText().value_or(""), "Nicht erlaubter Variablen Name " + shown + "!") << text;
    }
  }
}

// end is set just past the reference. In "a $(name:escape)b" the reference starts at 2 and ")" is
// at 15, so end is 16. In "$user rest" the name stops at the space, so end is 5. The unclosed
// "$(x" runs to the end of the text, 3.
TEST(CutVariableName, TakesTheNameAsTheWriterDoes) {
  std::size_t end = 0;
  EXPECT_EQ(CutVariableName("a $(name:escape)b", 2, end), "name:escape");
  EXPECT_EQ(end, 16u);
  EXPECT_EQ(CutVariableName("$user rest", 0, end), "user");
  EXPECT_EQ(end, 5u);
  EXPECT_EQ(CutVariableName("$(x", 0, end), "x");
  EXPECT_EQ(end, 3u);
}

TEST(UrlEscape, EncodesReservedControlAndHighBytes) {
  EXPECT_EQ(UrlEscape("a b&c"), "a%20b%26c");
  EXPECT_EQ(UrlEscape("~-_.!*'()\x7F"), "~-_.!*'()\x7F");
  EXPECT_EQ(UrlEscape(";/?:@&=+$,{}|^\\[]`<>#%\""),
            "%3B%2F%3F%3A%40%26%3D%2B%24%2C%7B%7D%7C%5E%5C%5B%5D%60%3C%3E%23%25%22");
  // The explicit length keeps the leading zero byte; control bytes and high bytes become %XX in
  // upper-case hex.
  EXPECT_EQ(UrlEscape(std::string("\x00\x1F\x80\xFF\xE4", 5)), "%00%1F%80%FF%E4");
  EXPECT_EQ(UrlEscape(""), "");
}

}  // namespace
}  // namespace zephyra::wml
