// The string commands and the commands that read the program's environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "script_run_support.h"

namespace zephyra::script {
namespace {

using testing::Main;
using testing::ScriptRun;

// Each statement runs after the setup and writes $r. The expected errors are the error numbers
// reported, in order.
struct Case {
  const char* statement;  // stores into $r
  const char* stored;     // "<none>": nothing stored
  std::vector<int> errors;
};

TEST(StringBuiltins, Table) {
  const char* setup = R"(let $s = "abcdef"
let $b = "banana"
let $t = "an"
let $d = "a-b-c"
let $m = "-"
let $e = ""
let $p = "+"
let $aaa = "aaa"
let $a = "a"
let $aa = "aa"
let $sp = "  x y  "
let $tabs = "	x	")";
  // For "abcdef", extract 2, 3 gives "bcd". A start past the end gives "", and a length past the
  // end is cut, so 5, 9 gives "ef". index is 1-based: "an" in "banana" is at 2, or at 4 from
  // position 3, and -1 when absent. Replacing every "a" in "aaa" with "aa" gives six a's. strip
  // removes blanks but keeps tabs.
  const Case cases[] = {
      {"extract 2, 3, $s, $r", "bcd", {}},
      {"extract -1, 2, $s, $r", "ef", {}},
      {"extract -5, 4, $s, $r", "ab", {}},
      {"extract 1, *, $s, $r", "abcdef", {}},
      {"extract 7, 1, $s, $r", "", {}},
      {"extract -7, 1, $s, $r", "", {}},
      {"extract 5, 9, $s, $r", "ef", {}},
      {"extract 0, 1, $s, $r", "<none>", {1033}},
      {"extract 1, 0, $s, $r", "<none>", {1033}},
      {"extract x, 1, $s, $r", "<none>", {1033}},
      {"extract 1.5, 1, $s, $r", "<none>", {1033}},
      {"index $b, $t, $r", "2", {}},
      {"index $b, $t, $r, 3", "4", {}},
      {"index $b, $t, $r, 9", "-1", {}},
      {"index $b, \"x\", $r", "-1", {}},
      {"index $b, $t, $r, 0", "<none>", {1014}},
      {"index $b, $t, $r, x", "<none>", {1042}},
      {"substitute $d, $m, $e, *, $r", "abc", {}},
      {"substitute $d, $m, $p, 1, $r", "a+b-c", {}},
      {"substitute $d, $m, $p, 0, $r", "a-b-c", {}},
      {"substitute $d, $m, $e, 1, $r", "ab-c", {}},
      {"substitute $aaa, $a, $aa, *, $r", "aaaaaa", {}},
      {"substitute $d, $e, $p, *, $r", "a-b-c", {}},
      {"substitute $d, $m, $p, x, $r", "<none>", {1042}},
      {"len $s, $r", "6", {}},
      {"len $e, $r", "0", {}},
      {"strip $sp, $r", "x y", {}},
      {"strip $tabs, $r", "\tx\t", {}},
      {"eval \"2 * 3 + 1\", $r", "7", {}},
      {"eval \"1 +\", $r", "<none>", {1033}},
      {"GetAppName $r", "q4vix.vlm", {}},
      {"ZPGetLanguage $r", "de", {}},
      {"GetClientEnv \"ZEPHYRA_TEST_VALUE\", $r", "gesetzt", {}},
      {"GetClientEnv \"ZEPHYRA_TEST_MISSING\", $r", "", {}},
      {"ZPOpenURL \"/x.asp\", $r", "<none>", {1006}},
      {"SetMessagePumpCount x", "<none>", {1042}},
      {"PurgeScript \"nix\"", "<none>", {1012}},
  };
  ::setenv("ZEPHYRA_TEST_VALUE", "gesetzt", 1);
  ::unsetenv("ZEPHYRA_TEST_MISSING");
  // Each case runs in a fresh ScriptRun. The environment variables set just above are read by
  // GetClientEnv; the unset one yields "" with no error.
  for (const Case& c : cases) testing::ExpectRunStores(setup, c.statement, c.stored, c.errors);
}

TEST(StringBuiltins, ResultKeepsTheDeclaredType) {
  // len stores 3 into the int $n, and += 1 then gives 4. Writing to $g:1 turns "a;b" into "a;2".
  ScriptRun run(Main("int $n\nlen \"abc\", $n\nlet $n += 1\nlet $f = \"a;b\"\nparse $f, $g, \";\"\nlen \"xy\", $g:1"));
  run.Run();
  EXPECT_EQ(run.Global("$n"), "4");
  EXPECT_EQ(run.Global("$g"), "a;2");
}

TEST(StringBuiltins, SubstituteOfAHugeCountIsBoundedByTheText) {
  // A count of 1000000000 on "ab" only replaces the one "a" that exists, giving "bb".
  ScriptRun run(Main("let $s = \"ab\"\nsubstitute $s, \"a\", \"b\", 1000000000, $r"));
  run.Run();
  EXPECT_EQ(run.Global("$r"), "bb");
}

TEST(HostBuiltins, MessageBoxButtonsAndAnswers) {
  ScriptRun run(Main(R"(MessageBox "Frage?", "Titel", "MB_YESNO|MB_ICONQUESTION", $yes
MessageBox "Frage?", "Titel", "MB_YESNO", $no
MessageBox "Nur OK"
MessageBox "OK?", "", "MB_OKCANCEL", $ok)"));
  // The two queued answers go to the first two boxes. The third box has no result variable. The
  // fourth finds the queue empty and gets the host's default, kAnswerOk, because it is not a
  // yes/no box.
  run.host().answers = {kAnswerYes, kAnswerNo};
  run.Run();
  EXPECT_EQ(run.Global("$yes"), "6");
  EXPECT_EQ(run.Global("$no"), "7");
  EXPECT_EQ(run.Global("$ok"), "1");
  EXPECT_EQ(run.host().boxes, (std::vector<std::string>{"Frage?", "Frage?", "Nur OK", "OK?"}));
}

}  // namespace
}  // namespace zephyra::script
